/*
 * Carries a request to end the live channel's run, by signal, to a slot that stops the shared I/O
 * service.
 */
#include "api/clsEventLoop.h"

#include "api/clsVellClassInfoLiveState.h"
#include "util/qxlog.h"

#include <boost/asio/io_context.hpp>

#include <exception>
#include <mutex>

clsEventLoop::clsEventLoop(QObject *parent)
    : QEventLoop(parent)
{
}

void clsEventLoop::emitEndPusherRun()
{
    emit on_endPusherRun();
}

void clsEventLoop::handleEndEventLoop()
{
    try {
        // Held across both the test and the stop, so code that replaces ios under this mutex
        // cannot come between them.
        std::lock_guard<std::mutex> lock(ClassInfoLive::stateMutex());
        if (ClassInfoLive::ios && !ClassInfoLive::ios->stopped())
            ClassInfoLive::ios->stop();
    } catch (const std::exception &e) {
        qCDebug(qxCategory).noquote() << "Pusher:(exception) " << e.what();
    } catch (...) {
        qCDebug(qxCategory).noquote() << "Pusher:(exception) catch(...)";
    }
}
