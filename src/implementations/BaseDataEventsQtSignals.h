#pragma once
// The Qt signals of decoded base data.

#include <QObject>

class BaseDataEventsQtSignals : public QObject
{
    Q_OBJECT
public:
    explicit BaseDataEventsQtSignals(QObject *parent = nullptr);

signals:
    void inputReportReceivedSignal();
    void errorReadingSignal();
};
