#pragma once

#include <QThread>

// Base of the gateway's worker threads; a plain QThread.
class GatewayThread : public QThread
{
    Q_OBJECT

public:
    using QThread::QThread;
};
