// The toolbar base with the real main window and its timer and reactions
// windows, against the loopback cloud's reactions service: the Timer row,
// switching reactions on and off with the error dialog's Cancel and Retry,
// a resumed class, live reactions from the live channel's thread, and the
// companion windows hidden around a dialog and brought back.

#include "ui/mainwindow/MainWindowRig.h"

#include "ui/toolbarbase/ToolbarBaseProbe.h"

#include "api/clsVellClassInfo.h"
#include "api/reactions/clsVellReactions.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/reactions/MovingReactionDialog.h"
#include "ui/reactions/ReactionsErrorDialog.h"
#include "ui/reactions/StudentReactionsProcessor.h"
#include "ui/results/clsResultsCompare.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/timer/timerDisplayDialog.h"

#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudReactions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QThread>

#include <memory>
#include <thread>

namespace {

using testcloud::TestCloudFault;
using testcloud::TestCloudReactions;

using namespace toolbarbasetest;

// Signs a real main window in to the test cloud and puts a ToolbarBaseProbe in as its toolbar. The
// fixture owns the probe, while the window belongs to the rig and keeps only a plain pointer to
// it, so SetUp and TearDown must keep that pointer valid.
class ToolbarBaseCompanions : public MainWindowRigTest
{
protected:
    void SetUp() override
    {
        // A static value outlives a test, so it is set here and does not depend on what ran
        // before.
        clsVellClassInfo::isCourseTypeEventStatic = false;
        reactions.install(rig.cloud);
        MainWindowRigTest::SetUp();
        // A failed ASSERT in the base SetUp ends only that function. Without this check the code
        // below would go on with a window that may not exist.
        if (HasFatalFailure())
            return;
        w = rig.window.get();
        const auto instructor = rig.cloud.auth().instructor();
        w->m_userId = QString::fromStdString(instructor.userId);
        // The capture starts before the sign-in, so the log line awaited below cannot pass unseen.
        LogCapture signInLog;
        w->m_connectionManager->advanceToAuthState(w->m_userId, QString::fromStdString(instructor.secretKey));
        // The sign-in reads the access token from the web page, which has none
        // here; the cloud's token is set once that read has landed, or the
        // answer, coming whenever the page runs the script, would empty it
        // between two switches.
        ASSERT_TRUE(waitUntil([&] {
            return w->m_connectionManager->state() == clsVellConnectionManager::STATE_AUTHENTICATED
                   && signInLog.anyContains(QStringLiteral("getWebLoginAccessToken() - runJavaScript()"));
        }));
        w->m_webLoginAccessToken = QString::fromStdString(rig.cloud.auth().issueBearerToken(instructor.userId));

        toolbar = std::make_unique<ToolbarBaseProbe>(w);
        w->m_mainToolbar = toolbar.get();
        w->handleResumeDesktopTimer();
        w->m_reactionsWindow = new MovingReactionDialog(w->m_settings);
        ASSERT_NE(w->m_timerDisplayDlg, nullptr);
        toolbar->addMainToolbarToolsActionButton();
        toolbar->addToolsMenuOnMainToolbar();
        toolbar->resetToolsMenuSettings();
        toolbar->show();
        // The processor is shared by the whole process. It is emptied here and again in TearDown,
        // so that no test counts reactions of another.
        StudentReactionsProcessor::instance()->clearReactions();
    }

    void TearDown() override
    {
        // deleteLater is used because the loop still holds pointers to the remaining windows; the
        // deletions run in sendPostedEvents below. That call comes after toolbar.reset(), so
        // deletions posted while the toolbar is destroyed are run as well.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (qobject_cast<ReactionsErrorDialog *>(window))
                window->deleteLater();
        }
        // The window outlives the toolbar, so its pointer is cleared first. The check is needed
        // because TearDown also runs after a SetUp that failed before w was set.
        if (w)
            w->m_mainToolbar = nullptr;
        toolbar.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StudentReactionsProcessor::instance()->clearReactions();
    }

    std::string meeting() const { return toolbar->meeting.toStdString(); }
    std::size_t switchRequests(const char *route) const { return rig.cloud.requests("POST", route).size(); }
    bool rowEnabled() const { return toolbar->toolsMenu()->getItemEnabled(kReactions); }
    bool reactionsWindowShown() const { return w->checkIfReactionsVisible(); }

    // The user's click on the Reactions row.
    void clickReactionsRow(const QString &value) { toolbar->toolsMenu()->selectItem(kReactions, value); }

    // Only a visible dialog counts. One that was answered and is merely waiting for deletion is
    // passed over, and null means that no dialog is open.
    ReactionsErrorDialog *errorDialog() const
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<ReactionsErrorDialog *>(window); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    TestCloudReactions reactions;
    MainWindow *w = nullptr;
    std::unique_ptr<ToolbarBaseProbe> toolbar;
};

TEST_F(ToolbarBaseCompanions, TheTimerRowShowsAndHidesTheTimerWindowAndACourseStartHidesIt)
{
    toolbar->toolsMenu()->selectItem(kTimer, kShow);
    EXPECT_TRUE(w->checkIfTimerVisible());
    toolbar->toolsMenu()->selectItem(kTimer, kHide);
    EXPECT_FALSE(w->checkIfTimerVisible());

    toolbar->changeToolsMenuTimerSettingToShow();
    ASSERT_TRUE(w->checkIfTimerVisible());
    // This reset is the step of a course start that matters here: it sets the row to hide, and the
    // change of the row hides the window.
    toolbar->resetToolsMenuSettings();
    EXPECT_FALSE(w->checkIfTimerVisible());
    EXPECT_EQ(toolbar->rowValue(kTimer), kHide);

    // A row already on "HIDE" sends nothing to the timer.
    LogCapture log;
    toolbar->resetToolsMenuSettings();
    EXPECT_FALSE(log.anyContains(QStringLiteral("handleHideTimerWindow")));
}

TEST_F(ToolbarBaseCompanions, SwitchingReactionsOnAndOffHoldsTheRowUntilTheCloudAnswers)
{
    clickReactionsRow(kOn);
    // The row is already disabled when the click returns, before the event loop has run. That
    // closes the gap in which a second click could start another switch.
    EXPECT_FALSE(rowEnabled()) << "the row waits for the switch";
    ASSERT_TRUE(waitUntil([&] { return rowEnabled(); }));
    EXPECT_TRUE(reactions.isActive(meeting()));
    EXPECT_TRUE(reactionsWindowShown());
    EXPECT_EQ(toolbar->m_reactions->meetingId(), toolbar->meeting);

    clickReactionsRow(kOff);
    EXPECT_FALSE(rowEnabled());
    ASSERT_TRUE(waitUntil([&] { return rowEnabled(); }));
    EXPECT_FALSE(reactions.isActive(meeting()));
    EXPECT_FALSE(reactionsWindowShown());
}

TEST_F(ToolbarBaseCompanions, AFailedSwitchAsksAndCancelPutsTheRowBackWithoutAnotherRequest)
{
    // The fault is used up by one request: the next switch-on gets status 500, and a later one
    // would be answered normally.
    rig.cloud.queueFault("POST", TestCloudReactions::TURN_ON_POST, TestCloudFault::withStatus(500));
    clickReactionsRow(kOn);
    ASSERT_TRUE(waitUntil([&] { return errorDialog() != nullptr; }));
    EXPECT_FALSE(toolbar->isVisible()) << "the dialog hides the toolbar";
    EXPECT_FALSE(rowEnabled());

    ReactionsErrorDialog *dialog = errorDialog();
    dialog->handleCancelClicked();
    QCoreApplication::processEvents();
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_EQ(toolbar->rowValue(kReactions), kOff);
    EXPECT_TRUE(rowEnabled());
    // The pause and the second round of events give an unwanted request time to reach the cloud
    // before the counts are read. The one switch-on is the failed one; no switch-off shows that
    // putting the row back to off was not taken for a user's click.
    QThread::msleep(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(switchRequests(TestCloudReactions::TURN_ON_POST), 1u);
    EXPECT_EQ(switchRequests(TestCloudReactions::TURN_OFF_POST), 0u);
    EXPECT_FALSE(reactions.isActive(meeting()));
}

TEST_F(ToolbarBaseCompanions, RetryAfterAFailedSwitchSendsTheSameSwitchAgain)
{
    rig.cloud.queueFault("POST", TestCloudReactions::TURN_ON_POST, TestCloudFault::withStatus(503));
    clickReactionsRow(kOn);
    ASSERT_TRUE(waitUntil([&] { return errorDialog() != nullptr; }));
    errorDialog()->handleRetryClicked();
    EXPECT_FALSE(rowEnabled()) << "the row waits for the retried switch";
    ASSERT_TRUE(waitUntil([&] { return rowEnabled(); }));
    // One request failed with 503 and one came from the retry, which makes two.
    EXPECT_EQ(switchRequests(TestCloudReactions::TURN_ON_POST), 2u);
    EXPECT_TRUE(reactions.isActive(meeting()));
    EXPECT_EQ(toolbar->rowValue(kReactions), kOn);
    EXPECT_TRUE(reactionsWindowShown());
}

TEST_F(ToolbarBaseCompanions, AResumedClassWithReactionsOnShowsThemAndCanSwitchThemOffLater)
{
    reactions.setActive(meeting(), true);
    toolbar->constructReactions();
    // The string form of connect finds the slot by name at run time, so it needs no C++ access to
    // it. A wrong signature would only give a warning, and the wait below would then time out.
    QObject::connect(toolbar->m_reactions, SIGNAL(on_reactionsStatusRequestComplete(bool)), toolbar.get(),
                     SLOT(handleReactionsStatusReceivedForResume(bool)));
    toolbar->m_reactions->getReactionsStatus();
    ASSERT_TRUE(waitUntil([&] { return toolbar->rowValue(kReactions) == kOn; }));
    EXPECT_TRUE(rowEnabled());
    EXPECT_TRUE(reactionsWindowShown());
    EXPECT_EQ(switchRequests(TestCloudReactions::TURN_ON_POST), 0u) << "no switch for a state the cloud has";

    clickReactionsRow(kOff);
    ASSERT_TRUE(waitUntil([&] { return rowEnabled(); }));
    EXPECT_FALSE(reactions.isActive(meeting())) << "the switch off after a resume was dropped";

    // The status connection is gone: a later status answer changes nothing.
    reactions.setActive(meeting(), true);
    // The spy proves that the second answer has arrived. Without it, an unchanged row could just
    // mean that the answer was still on its way.
    QSignalSpy status(toolbar->m_reactions, &clsVellReactions::on_reactionsStatusRequestComplete);
    toolbar->m_reactions->getReactionsStatus();
    ASSERT_TRUE(waitUntil([&] { return status.count() == 1; }));
    EXPECT_TRUE(status.at(0).at(0).toBool());
    EXPECT_EQ(toolbar->rowValue(kReactions), kOff);

    // A resumed class with reactions off keeps the row as it is.
    toolbar->reactionsStatusForResume(false);
    EXPECT_EQ(toolbar->rowValue(kReactions), kOff);
}

TEST_F(ToolbarBaseCompanions, ASwitchTheClientDeclinesLeavesTheRowUsable)
{
    // The client already holds "on" (a switch made elsewhere): a click on ON
    // is refused as a repeat and no completion will come.
    toolbar->constructReactions();
    toolbar->m_reactions->adoptReactionsState(true);
    clickReactionsRow(kOn);
    EXPECT_TRUE(rowEnabled());
    EXPECT_EQ(toolbar->rowValue(kReactions), kOn);

    // A switch while another is in flight: the row goes back to the one in
    // flight and waits for it.
    toolbar->m_reactions->reset();
    // The row still stands on "on" from the first part, and selecting the same value is no change.
    // Going to off first makes the next click a real one; the client has just been reset, and the
    // final count of switch-off requests shows that this step sends none.
    clickReactionsRow(kOff);
    clickReactionsRow(kOn);
    ASSERT_TRUE(toolbar->m_reactions->isSwitchInProgress());
    // The toolbar itself asks for off while the switch to on is still running. The row must show
    // the state that the running request will bring, so it returns to on and stays disabled.
    toolbar->changeToolsMenuReactionSettingToOff();
    EXPECT_EQ(toolbar->rowValue(kReactions), kOn);
    EXPECT_FALSE(rowEnabled());
    ASSERT_TRUE(waitUntil([&] { return rowEnabled(); }));
    EXPECT_TRUE(reactions.isActive(meeting()));
    EXPECT_EQ(switchRequests(TestCloudReactions::TURN_OFF_POST), 0u);
}

TEST_F(ToolbarBaseCompanions, LiveReactionsReachTheWindowOnlyWhileTheRowIsOn)
{
    const QJsonDocument event = QJsonDocument::fromJson(R"({"emojiCounts": {"a": 2, "b": 7}})");
    auto fromLiveChannel = [&](const QJsonDocument &document) {
        // A std::thread: its join is one the thread sanitizer sees (QThread's
        // wait happens inside Qt, which is not instrumented).
        std::thread thread([&] { toolbar->processReactionsEvent(document, true); });
        thread.join();
    };
    StudentReactionsProcessor *processor = StudentReactionsProcessor::instance();

    LogCapture log;
    fromLiveChannel(event);
    ASSERT_TRUE(waitUntil([&] { return log.has("Reactions are turned off. Ignoring pusher event"); }));
    EXPECT_TRUE(processor->studentReactionsUnicodeList().isEmpty());

    // With its signals blocked the row changes its value without starting a switch, so no request
    // to the cloud takes part in this test.
    toolbar->toolsMenu()->blockSignals(true);
    toolbar->toolsMenu()->selectItem(kReactions, kOn);
    toolbar->toolsMenu()->blockSignals(false);
    fromLiveChannel(event);
    ASSERT_TRUE(waitUntil([&] { return processor->studentReactionsUnicodeList().size() == 2; }));
    // The two lists belong together by index: "a" with "2" and "b" with "7".
    EXPECT_EQ(processor->studentReactionsUnicodeList(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(processor->studentReactionsUnicodeCountList(), (QStringList{QStringLiteral("2"), QStringLiteral("7")}));

    // No counts: the window is still called, with two empty lists.
    fromLiveChannel(QJsonDocument::fromJson(R"({"other": 1})"));
    ASSERT_TRUE(waitUntil([&] { return log.has("'emojiCounts' key is missing or not a valid JSON object."); }));
    ASSERT_TRUE(waitUntil([&] {
        // The log has been captured since the first event. The ignored event adds no line, the one
        // with counts adds one and the one without counts adds the second.
        return log.lines().filter(QStringLiteral("MovingReactionDialog::processStudentReactions")).size() == 2;
    }));
}

TEST_F(ToolbarBaseCompanions, WindowsHiddenForADialogComeBackAsTheyWereOrAsTheSettingsSay)
{
    struct Case
    {
        const char *name;
        bool timerShown;
        bool reactionsShown;
        bool timerSavedShown; // the timer's saved show state while it is hidden
        bool reactionsRowOn;
        bool timerBack;
        bool reactionsBack;
    };
    // In these rows a window comes back if it was shown before or if its setting says so. In the
    // last row the timer is hidden but saved as shown, so it returns; the reactions window was
    // hidden with its row off, so it does not.
    const Case cases[] = {
        {"both shown", true, true, true, false, true, true},
        {"both hidden, settings off", false, false, false, false, false, false},
        {"both hidden, reactions row on", false, false, false, true, false, true},
        {"both hidden, timer saved as shown", false, false, true, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The saved state is set first, through the normal show or hide. The capture variant then
        // hides the window without touching that state, which is how the last case gets a hidden
        // timer saved as shown.
        if (c.timerSavedShown)
            w->handleShowTimerWindow();
        else
            w->handleHideTimerWindow();
        if (!c.timerShown)
            w->hideTimerWindowDuringCapture();
        if (c.reactionsShown)
            w->showReactionsWindowDuringCapture();
        else
            w->hideReactionsWindowDuringCapture();
        toolbar->toolsMenu()->blockSignals(true);
        toolbar->toolsMenu()->selectItem(kReactions, c.reactionsRowOn ? kOn : kOff);
        toolbar->toolsMenu()->blockSignals(false);
        toolbar->show();
        // These two checks confirm the starting point, so that a wrong setup is not mistaken for a
        // wrong restore.
        ASSERT_EQ(w->checkIfTimerVisible(), c.timerShown);
        ASSERT_EQ(w->getTimerUIShowState(), c.timerSavedShown);

        toolbar->hideAllWindowsOnDialogOpen();
        EXPECT_FALSE(toolbar->isVisible());
        EXPECT_FALSE(w->checkIfTimerVisible());
        EXPECT_FALSE(w->checkIfReactionsVisible());

        toolbar->restoreAllWindowsOnDialogClose();
        EXPECT_TRUE(toolbar->isVisible());
        EXPECT_EQ(w->checkIfTimerVisible(), c.timerBack);
        EXPECT_EQ(w->checkIfReactionsVisible(), c.reactionsBack);
    }
}

TEST_F(ToolbarBaseCompanions, AnExistingCompareWindowIsHiddenForACaptureAndShownAgainAfterwards)
{
    EXPECT_FALSE(toolbar->isCompareWindowVisible());
    // With no compare window set, the call has to do nothing and must not use the null pointer.
    toolbar->showCompareWindow(true);

    clsResultsWindow results(nullptr, 0, nullptr, nullptr);
    // compare is given a pointer to results and is declared after it, so it is destroyed first and
    // that pointer stays valid.
    clsResultsCompare compare(1, false, &results);
    toolbar->m_compareWindow = &compare;
    toolbar->showCompareWindow(true);
    EXPECT_TRUE(toolbar->isCompareWindowVisible());
    toolbar->showCompareWindow(true);
    EXPECT_TRUE(compare.isVisible());

    toolbar->hideWindowsBeforeCapture();
    EXPECT_FALSE(compare.isVisible());
    toolbar->showWindowsAfterCapture();
    EXPECT_TRUE(compare.isVisible());

    // Hidden before the dialog, it is shown again all the same.
    toolbar->showCompareWindow(false);
    EXPECT_FALSE(toolbar->isCompareWindowVisible());
    toolbar->showCompareWindow(false);
    toolbar->hideAllWindowsOnDialogOpen();
    toolbar->restoreAllWindowsOnDialogClose();
    EXPECT_TRUE(compare.isVisible());
    // compare lives on the stack and is gone when the test returns, while the toolbar lives until
    // TearDown. The checks above are EXPECTs, which do not leave the test early, so this line is
    // reached even when one fails.
    toolbar->m_compareWindow = nullptr;
}

} // namespace
