// Both toolbars of the real main window while other threads deliver to them:
// the keyboard mode of the instructor's profile rebuilds each in place (its
// menus, the tools menu whose reactions row the live channel asks about,
// its selector), and the window's end retires them. The live channel's
// calls, the binary listener's check-ins and the clicker uploader's accepted
// batches go on throughout; once the window has let its toolbars go, none
// reaches one. Run under the thread sanitizer too, where a toolbar read or
// deleted under a delivering thread fails the suite.

#include "ui/mainwindow/MainWindowRig.h"

#include "QuorixUSB/gateway/UploaderServices.h"
#include "api/IToolbarEventSink.h"
#include "api/clsToolbarSinkGate.h"
#include "api/clsVellClassInfo.h"
#include "ui/toolbar/EventToolbar.h"
#include "ui/toolbar/ToolbarCourseSessionSignals.h"
#include "ui/toolbar/clsMainToolbarWindow.h"
#include "util/globalAccessibility.h"

#include "support/DeferredDeletes.h"
#include "support/RecordingGlobalKeyTracker.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Paces the delivering threads, so that the GUI thread's queue is not only their posts.
constexpr std::chrono::milliseconds kLivePace{1};
constexpr std::chrono::milliseconds kQueuePace{4};

QJsonDocument profileWithShortcuts(bool on)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("enableKeyboardShortcuts"), on}});
}

// The threads that reach the active toolbar from below the GUI, each through
// the road it takes in the product.
class Deliverers
{
public:
    Deliverers()
        : m_listener(m_courseSessionMutex, m_noSession)
        , m_uploader(quorixApplicationUploaderServices(nullptr))
    {
        // The live channel: the reactions row at each subscription, the error flag.
        m_threads.emplace_back([this] {
            while (!m_stop) {
                const bool windowGone = m_windowGone;
                QString meetingId;
                const bool reached = clsToolbarSinkGate::call([&](IToolbarEventSink &toolbar) {
                    toolbar.isToolsMenuReactionSettingOn(meetingId);
                    toolbar.setPusherError();
                    toolbar.getCourseId();
                });
                if (reached)
                    ++(windowGone ? m_reachedAfterEnd : m_liveCalls);
                std::this_thread::sleep_for(kLivePace);
            }
        });
        // The binary listener's check-ins, into the attendance queue.
        m_threads.emplace_back([this] {
            while (!m_stop) {
                m_listener.attendanceCheckInReceived(
                    QJsonDocument(QJsonObject{{QStringLiteral("attendanceId"), QStringLiteral("A-1")}}));
                std::this_thread::sleep_for(kQueuePace);
            }
        });
        // The uploader's accepted batches of a class session neither toolbar runs.
        m_threads.emplace_back([this] {
            while (!m_stop) {
                m_uploader.takeAnswers(QJsonObject{{QStringLiteral("meetingId"), QStringLiteral("M-stopped")}},
                                       QStringLiteral("M-stopped"));
                ++m_batches;
                std::this_thread::sleep_for(kQueuePace);
            }
        });
    }

    ~Deliverers() { stop(); }

    void stop()
    {
        m_stop = true;
        for (std::thread &thread : m_threads) {
            if (thread.joinable())
                thread.join();
        }
    }

    // The live channel's calls that found a toolbar, so far.
    int liveCalls() const { return m_liveCalls; }
    int batches() const { return m_batches; }
    // Calls that began after the window was gone and still found a toolbar.
    int reachedAfterEnd() const { return m_reachedAfterEnd; }
    void windowGone() { m_windowGone = true; }

private:
    QMutex m_courseSessionMutex;
    clsVellCourseSession *m_noSession = nullptr;
    ToolbarCourseSessionSignals m_listener;
    API_UploaderServices m_uploader;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_windowGone{false};
    std::atomic<int> m_liveCalls{0};
    std::atomic<int> m_batches{0};
    std::atomic<int> m_reachedAfterEnd{0};
    std::vector<std::thread> m_threads;
};

class ToolbarRetirement : public MainWindowRigTest
{
protected:
    void TearDown() override
    {
        clsVellClassInfo::isCourseTypeEventStatic = false;
        globalAccessibility = m_accessibility;
        flushDeferredDeletes();
    }

    // Runs the GUI thread until the live channel has reached the active toolbar again.
    bool liveChannelReaches(const Deliverers &threads)
    {
        const int before = threads.liveCalls();
        return waitUntil([&] { return threads.liveCalls() > before + 20; });
    }

    RecordingGlobalKeyTracker keyTracker;
    const bool m_accessibility = globalAccessibility;
};

TEST_F(ToolbarRetirement, KeyboardModeRebuildsAndTheWindowsEndRetireBothToolbarsWhileThreadsDeliver)
{
    MainWindow *window = rig.window.get();
    window->initToolbar();
    QPointer<clsMainToolbarWindow> classBar = qobject_cast<clsMainToolbarWindow *>(window->mainToolbar());
    QPointer<EventToolbar> eventBar = qobject_cast<EventToolbar *>(window->eventToolbar());
    ASSERT_TRUE(classBar);
    ASSERT_TRUE(eventBar);
    const bool mode = globalAccessibility;

    Deliverers threads;
    // Each toolbar is the active one in turn, as a class course and an event course make it.
    for (const bool event : {false, true}) {
        SCOPED_TRACE(event ? "event toolbar" : "class toolbar");
        clsVellClassInfo::isCourseTypeEventStatic = event;
        IMainToolbarWindow *active = event ? static_cast<IMainToolbarWindow *>(eventBar.data()) : classBar.data();
        ASSERT_TRUE(liveChannelReaches(threads));
        for (const bool on : {!mode, mode}) {
            window->handleReceivedUserProfile(profileWithShortcuts(on));
            ASSERT_TRUE(liveChannelReaches(threads));
            flushDeferredDeletes();
            EXPECT_EQ(window->getToolbar(), active) << "the toolbar was replaced";
            EXPECT_EQ(active->isUIBuiltForAccessibility(), on);
        }
    }
    ASSERT_TRUE(waitUntil([&] { return threads.batches() > 20; }));
    // The stopped session's batches were handed over and dropped: neither toolbar counts them.
    QCoreApplication::sendPostedEvents();
    for (IMainToolbarWindow *toolbar :
         {static_cast<IMainToolbarWindow *>(classBar.data()), static_cast<IMainToolbarWindow *>(eventBar.data())}) {
        bool networkError = false;
        bool pusherError = false;
        bool quizzing = false;
        QString questionId;
        EXPECT_EQ(toolbar->getAnswerEventCount(networkError, pusherError, quizzing, questionId), 0);
    }

    // The window ends while the threads go on: its toolbars go with it.
    rig.window.reset();
    threads.windowGone();
    flushDeferredDeletes();
    EXPECT_FALSE(classBar);
    EXPECT_FALSE(eventBar);
    const int batchesAtEnd = threads.batches();
    // What the uploader posts from now on runs on the GUI thread and finds no toolbar.
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents();
        return threads.batches() > batchesAtEnd + 20;
    }));
    threads.stop();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(threads.reachedAfterEnd(), 0);
}

} // namespace
