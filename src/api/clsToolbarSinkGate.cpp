#include "api/clsToolbarSinkGate.h"

#include "api/IToolbarEventSink.h"
#include "api/ICloudMainWindow.h"
#include "util/IMainWindow.h"
#include "util/postGatedCall.h"
#include "util/qxlog.h"

#include <QCoreApplication>

#include <shared_mutex>

namespace {
// Shared by the calls in flight, held alone by the GUI thread while it
// changes what getToolbar() answers.
std::shared_mutex g_toolbarGate;

IToolbarEventSink *activeToolbar()
{
    return ICloudMainWindow::registeredToolbar();
}

bool postToGuiThread(std::function<void()> call)
{
    return postGatedCall(QCoreApplication::instance(), std::move(call));
}
} // namespace

bool clsToolbarSinkGate::call(const Call &call)
{
    std::shared_lock<std::shared_mutex> open(g_toolbarGate);
    IToolbarEventSink *toolbar = activeToolbar();
    if (!toolbar)
        return false;
    call(*toolbar);
    return true;
}

bool clsToolbarSinkGate::post(Call call)
{
    return postToGuiThread([call = std::move(call)] {
        if (IToolbarEventSink *toolbar = activeToolbar())
            call(*toolbar);
    });
}

bool clsToolbarSinkGate::postForClassSession(const QString &meetingId, Call call)
{
    return postToGuiThread([meetingId, call = std::move(call)] {
        IToolbarEventSink *toolbar = activeToolbar();
        if (!toolbar)
            return;
        const QString running = toolbar->meetingId();
        if (running != meetingId) {
            qCWarning(qxCategory).noquote()
                << "Dropping a hand-over of class session" << meetingId << "; the toolbar runs"
                << (running.isEmpty() ? QStringLiteral("none") : running);
            return;
        }
        call(*toolbar);
    });
}

clsToolbarSinkGate::Closed::Closed()
{
    g_toolbarGate.lock();
}

clsToolbarSinkGate::Closed::~Closed()
{
    g_toolbarGate.unlock();
}
