// The desktop timer and reactions windows as the toolbars reach them through
// the main window: harmless before they exist, the shown-event per show, the
// resumed-class restore on the toolbar of the course kind, the capture pair,
// and reactions batches handed to the GUI thread.

#include "ui/mainwindow/course/CourseFixture.h"

#include "ui/reactions/MovingReactionDialog.h"
#include "ui/reactions/StudentReactionsProcessor.h"
#include "ui/timer/DesktopTimerSettingState.h"
#include "ui/timer/timerDisplayDialog.h"

#include "support/testcloud/TestCloudAnalytics.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

using testcloud::TestCloudAnalytics;

// Adds an analytics endpoint to the rig's cloud and points the connection manager's static event
// address at it, so a test can count the events the main window posts when it shows the timer.
class TimerAndReactions : public CourseFixture
{
protected:
    void SetUp() override
    {
        // Goes in before the base set-up, so the route already exists for whatever that set-up
        // starts.
        TestCloudAnalytics::install(rig.cloud.router(), rig.cloud.auth());
        CourseFixture::SetUp();
        // The address is a static shared by all tests of the process, so the old value is saved
        // here and put back in TearDown(). Without that, a later test would go on posting to this
        // rig's address.
        m_savedAmplitudeUrl = clsVellConnectionManager::g_eventAmplitudeUrl;
        clsVellConnectionManager::g_eventAmplitudeUrl = rig.baseUrl();
    }

    void TearDown() override
    {
        clsVellConnectionManager::g_eventAmplitudeUrl = m_savedAmplitudeUrl;
        CourseFixture::TearDown();
    }

    QString m_savedAmplitudeUrl;

    // Counts every post on the meeting-events route, whatever its eventType, so an event of
    // another kind would raise the number too.
    std::size_t shownEvents() const
    {
        return rig.cloud.requests("POST", TestCloudAnalytics::MEETING_EVENTS_POST).size();
    }
};

TEST_F(TimerAndReactions, EveryOperationIsHarmlessBeforeTheWindowsExist)
{
    ASSERT_EQ(w->m_timerDisplayDlg, nullptr);
    ASSERT_EQ(w->m_reactionsWindow, nullptr);
    // Both values must still read true through the two BeforeCapture getters below, after the hide
    // and show calls in between and with no window to act on.
    w->setReactionsVisibleDuringCapture(true);
    w->setTimerVisibleDuringCapture(true);
    w->hideReactionsWindowDuringCapture();
    w->showReactionsWindowDuringCapture();
    w->hideTimerWindowDuringCapture();
    w->showTimerWindowDuringCapture();
    w->setReactionsSubscriptionAsSucceded();
    w->resetReactionQMLValues();
    w->processStudentReactions({QStringLiteral("1F600")}, {QStringLiteral("1")});
    w->handleShowReactionWindow();
    w->handleHideReactionWindow();
    w->handleReactionsReceivngState(true);
    w->handleClearAllReceivedReactions();
    w->handleReactionsConfigRequestParameters({{QStringLiteral("1F600"), QStringLiteral("smile")}});
    w->handleShowTimerWindow();
    w->handleHideTimerWindow();
    w->handleReadyToPoll();

    EXPECT_FALSE(w->checkIfReactionsVisible());
    EXPECT_FALSE(w->checkIfTimerVisible());
    EXPECT_FALSE(w->getTimerUIShowState());
    EXPECT_TRUE(w->ifReactionsVisibleBeforeCapture());
    EXPECT_TRUE(w->ifTimerVisibleBeforeCapture());
    EXPECT_EQ(w->m_timerDisplayDlg, nullptr);
    EXPECT_EQ(w->m_reactionsWindow, nullptr);
    EXPECT_EQ(shownEvents(), 0u);
}

// The first resume finds the saved show state false, so it creates the window and stops there:
// nothing is shown, m_ifSessionResume stays false and neither toolbar is told.
TEST_F(TimerAndReactions, ResumingAHiddenTimerCreatesItOnlyAndEachShowSendsOneShownEvent)
{
    // The event's actorId is compared with userId further down, so the instructor has to be signed
    // in before the timer is shown.
    ASSERT_TRUE(signIn());
    w->handleResumeDesktopTimer();
    ASSERT_NE(w->m_timerDisplayDlg, nullptr);
    timerDisplayDialog *timer = w->m_timerDisplayDlg;
    EXPECT_FALSE(timer->isVisible());
    EXPECT_FALSE(timer->m_ifSessionResume);
    EXPECT_EQ(classToolbar.callCount(QStringLiteral("changeToolsMenuTimerSettingToShow")), 0);
    EXPECT_EQ(eventToolbar.callCount(QStringLiteral("changeToolsMenuTimerSettingToShow")), 0);

    // The class toolbar's meeting and course go with the event, also during an event.
    clsMainToolbarWindowStatics::g_singleton = &classToolbar;
    classToolbar.setResult(QStringLiteral("meetingId"), QStringLiteral("M-1"));
    classToolbar.m_courseId = QStringLiteral("C-9");
    clsVellClassInfo::isCourseTypeEventStatic = true;

    w->handleShowTimerWindow();
    EXPECT_TRUE(timer->isVisible());
    EXPECT_TRUE(w->getTimerUIShowState());
    // The post arrives through the event loop, so it is waited for. The assertion also guards the
    // front() below, which must not be called on an empty list.
    ASSERT_TRUE(waitUntil([&] { return shownEvents() == 1; }));
    const QJsonObject event =
        QJsonDocument::fromJson(
            QByteArray::fromStdString(rig.cloud.requests("POST", TestCloudAnalytics::MEETING_EVENTS_POST).front().body))
            .object();
    EXPECT_EQ(event.value(QStringLiteral("eventType")).toString(), QStringLiteral("DESKTOP_TIMER_SHOWN"));
    EXPECT_EQ(event.value(QStringLiteral("meetingId")).toString(), QStringLiteral("M-1"));
    EXPECT_EQ(event.value(QStringLiteral("courseId")).toString(), QStringLiteral("C-9"));
    EXPECT_EQ(event.value(QStringLiteral("actorId")).toString(), userId);
    // With the course kind set to event, the ids could have been taken from this toolbar; zero
    // calls show that it was not asked.
    EXPECT_EQ(eventToolbar.callCount(QStringLiteral("meetingId")), 0);

    // Already visible: nothing is sent.
    w->handleShowTimerWindow();
    w->handleHideTimerWindow();
    EXPECT_FALSE(timer->isVisible());
    EXPECT_FALSE(w->getTimerUIShowState());
    w->handleShowTimerWindow();
    // The first show sends one event, the show while visible none, and the show after hiding one
    // more, which makes two.
    ASSERT_TRUE(waitUntil([&] { return shownEvents() == 2; }));
    // One more turn of the event loop lets a surplus third post come in before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownEvents(), 2u);
    EXPECT_EQ(w->m_timerDisplayDlg, timer);
}

TEST_F(TimerAndReactions, ResumingAShownTimerRestoresItAndTicksTheToolbarOfTheCourseKind)
{
    w->handleResumeDesktopTimer();
    timerDisplayDialog *timer = w->m_timerDisplayDlg;
    ASSERT_NE(timer, nullptr);
    // This saved state is what makes the next resume differ from the first: with true it marks the
    // session as resumed and ticks a toolbar, with false it does neither.
    timer->settingState()->setShowState(true);

    for (const bool isEvent : {true, false}) {
        SCOPED_TRACE(isEvent ? "event course" : "class course");
        classToolbar.clearCalls();
        eventToolbar.clearCalls();
        // The first round leaves this true. Unless it is reset, the second round would pass even
        // if its resume never set it; the toolbars' call counts are cleared for the same reason.
        timer->m_ifSessionResume = false;
        clsVellClassInfo::isCourseTypeEventStatic = isEvent;
        w->handleResumeDesktopTimer();
        EXPECT_EQ(w->m_timerDisplayDlg, timer) << "a second timer window was created";
        EXPECT_TRUE(timer->m_ifSessionResume);
        EXPECT_EQ(eventToolbar.callCount(QStringLiteral("changeToolsMenuTimerSettingToShow")), isEvent ? 1 : 0);
        EXPECT_EQ(classToolbar.callCount(QStringLiteral("changeToolsMenuTimerSettingToShow")), isEvent ? 0 : 1);
    }
}

TEST_F(TimerAndReactions, CaptureHidesAndShowsBothWindowsWithoutTouchingTheSavedTimerState)
{
    w->handleResumeDesktopTimer();
    w->m_reactionsWindow = new MovingReactionDialog(w->m_settings);
    // The saved state has to start as false, so that a capture's show which wrote to it would be
    // noticed below. handleShowTimerWindow(), unlike the capture pair, does change it.
    ASSERT_FALSE(w->getTimerUIShowState());

    w->showTimerWindowDuringCapture();
    w->showReactionsWindowDuringCapture();
    EXPECT_TRUE(w->checkIfTimerVisible());
    EXPECT_TRUE(w->checkIfReactionsVisible());
    EXPECT_FALSE(w->getTimerUIShowState()) << "a capture's show changed the saved state";

    w->hideTimerWindowDuringCapture();
    w->hideReactionsWindowDuringCapture();
    EXPECT_FALSE(w->checkIfTimerVisible());
    EXPECT_FALSE(w->checkIfReactionsVisible());
    EXPECT_FALSE(w->getTimerUIShowState());

    // Outside a course the reactions window still shows and hides.
    ASSERT_EQ(w->m_classInfo, nullptr);
    w->handleShowReactionWindow();
    EXPECT_TRUE(w->checkIfReactionsVisible());
    w->handleHideReactionWindow();
    EXPECT_FALSE(w->checkIfReactionsVisible());
}

TEST_F(TimerAndReactions, ReactionsFromAnotherThreadReachTheWindowOnTheGuiThread)
{
    w->m_reactionsWindow = new MovingReactionDialog(w->m_settings);
    StudentReactionsProcessor *processor = StudentReactionsProcessor::instance();
    std::atomic<QThread *> seenOn{nullptr};
    // A direct connection runs the probe in whichever thread emits addEmoji, so seenOn tells where
    // the emission happened. A queued one would run in the processor's own thread and hide an
    // emission from the wrong thread.
    const QMetaObject::Connection probe = QObject::connect(
        processor, &StudentReactionsProcessor::addEmoji, processor, [&] { seenOn = QThread::currentThread(); },
        Qt::DirectConnection);
    const QString code = QStringLiteral("1F9ED");

    std::unique_ptr<QThread> liveChannel(
        QThread::create([&] { w->processStudentReactions({code}, {QStringLiteral("4")}); }));
    liveChannel->start();
    // The GUI thread is blocked here, so processStudentReactions() must return without waiting for
    // it. The batch itself is handled only afterwards, while waitUntil() runs the event loop.
    ASSERT_TRUE(liveChannel->wait(kWaitMs));
    ASSERT_TRUE(waitUntil([&] { return processor->studentReactionsUnicodeList().contains(code); }));
    EXPECT_EQ(seenOn.load(), QCoreApplication::instance()->thread());
    // The two lists run in parallel, so the code's index finds its count. The processor is a
    // shared instance and the index need not be 0; value() gives an empty string for an index out
    // of range.
    const int index = static_cast<int>(processor->studentReactionsUnicodeList().indexOf(code));
    EXPECT_EQ(processor->studentReactionsUnicodeCountList().value(index), QStringLiteral("4"));
    // The probe refers to a local variable while the processor outlives the test, so a connection
    // left in place would write to a dead variable at the next emission.
    QObject::disconnect(probe);
}

} // namespace
