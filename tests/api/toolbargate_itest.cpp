// The active toolbar as other threads reach it: retired on the GUI thread, as
// the main window retires its toolbars, while the live channel, the binary
// listener and the uploader deliver to it.
#include "QuorixUSB/gateway/UploaderServices.h"
#include "api/clsToolbarSinkGate.h"
#include "support/FakeMainWindow.h"
#include "support/RecordingToolbarSink.h"
#include "ui/toolbar/ToolbarCourseSessionSignals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonObject>
#include <QMutex>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {
constexpr int kGateWaitMs = 20000;

// The recorder keeps every call: a producer that never pauses fills memory
// (under the thread sanitizer, gigabytes before the waiter gets a look).
void pauseBetweenCalls()
{
    std::this_thread::sleep_for(std::chrono::microseconds(500));
}
} // namespace

TEST(ToolbarSinkGate, NoCallReachesARetiredToolbar)
{
    FakeMainWindow window;
    IMainWindow::g_singleton = &window;
    RecordingToolbarSink classToolbar;
    classToolbar.setResult(QStringLiteral("meetingId"), QStringLiteral("M-1"));
    {
        clsToolbarSinkGate::Closed closed;
        window.toolbar = &classToolbar;
    }

    QMutex courseSessionMutex;
    clsVellCourseSession *noSession = nullptr;
    ToolbarCourseSessionSignals listener(courseSessionMutex, noSession);
    const API_UploaderServices uploader = quorixApplicationUploaderServices(nullptr);
    std::atomic<bool> stop{false};
    std::vector<std::thread> deliverers;
    deliverers.emplace_back([&] { // the live channel's error flag
        while (!stop) {
            clsToolbarSinkGate::call([](IToolbarEventSink &toolbar) { toolbar.setPusherError(); });
            pauseBetweenCalls();
        }
    });
    deliverers.emplace_back([&] { // the binary listener's check-ins
        while (!stop) {
            listener.attendanceCheckInReceived(QJsonDocument(QJsonObject{{QStringLiteral("attendanceId"), 1}}));
            pauseBetweenCalls();
        }
    });
    deliverers.emplace_back([&] { // the uploader's accepted batches
        while (!stop) {
            uploader.takeAnswers(QJsonObject{{QStringLiteral("meetingId"), QStringLiteral("M-1")}},
                                 QStringLiteral("M-1"));
            pauseBetweenCalls();
        }
    });

    // Every road reaches the active toolbar ...
    const auto everyRoadDelivered = [&] {
        for (const char *name : {"setPusherError", "addAttendanceEventIntoQueue", "addAnswerEventIntoQueue"}) {
            if (classToolbar.callCount(QLatin1String(name)) == 0)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(QTest::qWaitFor(everyRoadDelivered, kGateWaitMs));

    // ... until the GUI thread retires it; what was posted before still finds none.
    {
        clsToolbarSinkGate::Closed closed;
        window.toolbar = nullptr;
    }
    const QStringList atRetire = classToolbar.callNames();
    QTest::qWait(200);
    QCoreApplication::sendPostedEvents();
    stop = true;
    for (std::thread &deliverer : deliverers)
        deliverer.join();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(classToolbar.callNames().size(), atRetire.size());
    IMainWindow::g_singleton = nullptr;
}
