#pragma once
// The slide-key sender: moves the slides of whatever presentation program
// has the focus. These implementations only log; SendKeysMacOSX posts keys.

#include <QObject>

class ISendKeys : public QObject
{
    Q_OBJECT
public:
    explicit ISendKeys(QObject *parent = nullptr);

public slots:
    virtual void sendLeft();
    virtual void sendRight();
    virtual void sendPageUp();
    virtual void sendPageDown();
};
