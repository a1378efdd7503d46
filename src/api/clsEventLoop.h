#pragma once

#include <QEventLoop>

// An event loop in which a worker thread waits for its own network replies.
// The live-channel thread owns one per connection attempt; its
// on_endPusherRun() is connected to handleEndEventLoop(), which ends the
// live channel's I/O run.
class clsEventLoop : public QEventLoop
{
    Q_OBJECT

public:
    explicit clsEventLoop(QObject *parent = nullptr);

    void emitEndPusherRun();

signals:
    void on_endPusherRun();

public slots:
    // Stops the live channel's I/O service when it exists and is not already
    // stopped; safe from any thread. The loop itself keeps running.
    void handleEndEventLoop();
};
