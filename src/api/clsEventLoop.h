#pragma once

#include <QEventLoop>

// A plain event loop that a worker thread runs while it waits for its own
// network replies; the live channel also ends it through a signal.
class clsEventLoop : public QEventLoop
{
    Q_OBJECT

public:
    explicit clsEventLoop(QObject *parent = nullptr);

signals:
    void on_endPusherRun();

public slots:
    // Ends the loop with code 0; safe to call from any thread.
    void handleEndEventLoop();
};
