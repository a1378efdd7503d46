// The application state machine driven by the signals it follows: start-up
// windows, base connection and frequency scan, sessions and polls, the chart
// and the E key, the minimise toggle, the menu actions and quitting.

#include "StateMachineRig.h"

#include "support/LogCapture.h"

#include <QGuiApplication>
#include <QSignalSpy>

#include <tuple>

namespace {

using StateMachineStart = StateMachineRig;

TEST_F(StateMachineStart, WithoutActionTableOrBaseAdapterTheMachineStaysEmpty)
{
    // Each round leaves out one of the two, so either one missing must be enough to keep the
    // machine empty.
    for (const bool missingAdapter : {true, false}) {
        StateMachine empty(&quitRecorder, missingAdapter ? &actions : nullptr, &controller,
                           missingAdapter ? nullptr : &adapter, nullptr, &noConnection, &updater, &window, &keys,
                           nullptr, &variables, &appSettings);
        // Attaching the spy after construction is early enough, because a started QStateMachine
        // begins to run once control returns to the event loop. The wait is expected to use up its
        // 300 ms.
        QSignalSpy started(empty.engine(), &QStateMachine::started);
        EXPECT_FALSE(started.wait(300));
        EXPECT_FALSE(empty.engine()->isRunning());
        EXPECT_TRUE(empty.engine()->configuration().isEmpty());
        EXPECT_TRUE(window.scanStatuses.isEmpty());
    }
}

// Results that let start-up pass: neither window shows, nothing held back runs.
TEST_F(StateMachineStart, OrdinaryStartPassesBothWindowsAndEntersEveryInitialState)
{
    // Each pair is an update state and whether the page is loaded. -1 passes here just because the
    // page is loaded; with the page not loaded, the same -1 leads to the no-connection window in
    // the next test.
    const std::tuple<int, bool> cases[] = {{4, false}, {0, false}, {-1, true}};
    for (const auto &[result, pageLoaded] : cases) {
        SCOPED_TRACE(testing::Message() << "result " << result << " page loaded " << pageLoaded);
        window.m_updateState = result;
        window.webPageLoaded = pageLoaded;
        // The window outlives the rounds, so the list is emptied for the comparison with a single
        // 0 to cover this start alone.
        window.scanStatuses.clear();
        // Disabled beforehand to show that entering the searching state does not enable it, unlike
        // the return to idle after a scan.
        action(ActionList::loanClicker)->setEnabled(false);
        LogCapture log;
        buildAndSettle();
        ASSERT_TRUE(waitUntil([&] { return log.has("State machine started!"); }));

        for (const char *state : {"eKeyAddSecondsState", "chartHiddenState", "searchingBaseState", "mainWinShownState",
                                  "toolbarRestoredState"})
            EXPECT_TRUE(active(state)) << state;
        EXPECT_EQ(window.scanStatuses, QList<unsigned int>{0});
        EXPECT_FALSE(action(ActionList::loanClicker)->isEnabled()) << "no scan yet: left as it was";
        EXPECT_FALSE(noConnection.isVisible());
        EXPECT_FALSE(updater.isVisible());
        EXPECT_EQ(fakeController.openConnectionsCalls, 0);
        EXPECT_FALSE(window.calls.contains("mainWindowInit"));
        // build() creates the new machine before the assignment destroys the old one, so without
        // this reset two machines would for a moment be attached to the same actions and
        // controller.
        machine.reset();
    }
}

TEST_F(StateMachineStart, UnreachableUpdateServiceWaitsForRetryThenCompletesTheHeldBackStart)
{
    // webPageLoaded keeps its default of false, which together with -1 selects the no-connection
    // window. The flags below start as true so that the later checks can see them cleared.
    window.m_updateState = -1;
    window.m_updateCheckFailed = true;
    window.m_updaterShowing = true;
    fakeController.m_updateCheckFailed = true;
    fakeController.m_updatePending = true;
    build();
    ASSERT_TRUE(waitUntil([&] { return noConnection.isVisible(); }));
    // One more pass lets transitions already queued run, so the next check shows that the machine
    // rests in this state and is not just passing through.
    QCoreApplication::processEvents();
    EXPECT_TRUE(active("noConnectionState"));
    EXPECT_TRUE(window.calls.isEmpty());

    // A successful Try Again reports itself so.
    noConnection.sendClosedSignal();
    ASSERT_TRUE(becomes("mainWinShownState"));
    // The whole list is compared, so order counts and an extra call fails. It holds no "show"
    // although the window is visible below, so the window was shown through QWidget and not
    // through the recording override.
    EXPECT_EQ(window.calls, QStringList({"closeSplash(1)", "mainWindowInit", "loadWebViewWithInitialUrl"}));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.m_updateCheckFailed);
    EXPECT_FALSE(window.m_updaterShowing);
    EXPECT_EQ(fakeController.openConnectionsCalls, 1);
    // Both controller flags were set to true above; the pair checks that they are already cleared
    // when the connections are opened, not merely some time later.
    EXPECT_EQ(fakeController.flagsAtOpen, std::make_pair(false, false));
    EXPECT_FALSE(updater.isVisible());
}

TEST_F(StateMachineStart, RequiredUpdateShowsTheOfferAndWaitsForItToClose)
{
    // 1 selects the update offer, where 0 and 4 go straight through to the main window.
    window.m_updateState = 1;
    build();
    ASSERT_TRUE(waitUntil([&] { return updater.isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(active("updaterState"));
    EXPECT_FALSE(noConnection.isVisible());
    EXPECT_FALSE(window.calls.contains("mainWindowInit"));

    updater.sendClosedSignal();
    ASSERT_TRUE(becomes("mainWinShownState"));
    EXPECT_FALSE(updater.isVisible());
    // Unlike a successful retry, which opens the connections once, closing the offer leaves them
    // unopened.
    EXPECT_EQ(fakeController.openConnectionsCalls, 0);
}

using StateMachineBase = StateMachineRig;

// A frequency result is passed on to the page (4 or 5), then idle again.
TEST_F(StateMachineBase, FrequencyScanDisablesActionsUntilTheResultThenReturnsToIdle)
{
    const int locked[] = {ActionList::loanClicker, ActionList::showSettings, ActionList::showCourseWidget};
    for (const bool free : {true, false}) {
        SCOPED_TRACE(free ? "free" : "occupied");
        window.scanStatuses.clear();
        buildAndSettle();
        connectBase();
        // Switched on first, so that finding it off in the listening state proves the scan stopped
        // it.
        controller.setPolling(true);

        emit window.scanNeededSignal();
        ASSERT_TRUE(becomes("listenBaseState"));
        for (int index : locked)
            EXPECT_FALSE(action(index)->isEnabled()) << index;
        // Asserted because the next line dereferences the pointer.
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_FALSE(controller.polling());

        if (free)
            emit controller.oneBaseFrequenciesFree();
        else
            emit controller.oneBaseFrequenciesOccupied();
        // Waiting for the sixth status first makes sure the result has been passed on and idle
        // entered a second time, not just the idle before the scan.
        ASSERT_TRUE(waitUntil([&] { return window.scanStatuses.size() == 6; }));
        ASSERT_TRUE(becomes("idleState"));
        // Traced: 0 on searching, 1 on connecting, 3 on idle, 2 on listening, then 4 for free or 5
        // for occupied. Writing 4 or 5 makes the window emit riskRefusedSignal(), which sends the
        // machine back to idle and adds the last 3.
        EXPECT_EQ(window.scanStatuses, (QList<unsigned int>{0, 1, 3, 2, free ? 4u : 5u, 3}));
        for (int index : locked)
            EXPECT_TRUE(action(index)->isEnabled()) << index;
        // Override cursors form a stack, so null means that each one set has also been restored.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        machine.reset();
    }
}

TEST_F(StateMachineBase, BaseLostWhileListeningRestoresTheCursorAndSearchesAgain)
{
    buildAndSettle();
    connectBase();
    emit window.scanNeededSignal();
    ASSERT_TRUE(becomes("listenBaseState"));

    // This leaves the listening state without a scan result, so the cursor must be restored on
    // this way out as well.
    emit controller.oneBaseDisconnected();
    ASSERT_TRUE(becomes("searchingBaseState"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(window.scanStatuses.last(), 0u);
}

TEST_F(StateMachineBase, UpAndDownChooseTheQuestionTypeOnlyBetweenPolls)
{
    QSignalSpy nextType(&controller, &Controller::on_selectedNextQuestionType);
    QSignalSpy previousType(&controller, &Controller::on_selectedPreviousQuestionType);
    buildAndSettle();
    connectBase();

    emit controller.on_receivedStartSession();
    ASSERT_TRUE(becomes("pollingStoppedState"));
    // Entered and left several times: still one binding.
    for (int round = 0; round < 2; ++round) {
        emit controller.on_receivedStartPolling();
        ASSERT_TRUE(becomes("pollingVotesState"));
        action(ActionList::downArrow)->trigger();
        action(ActionList::upArrow)->trigger();
        emit controller.on_receivedStopPolling();
        ASSERT_TRUE(becomes("pollingStoppedState"));
    }
    EXPECT_EQ(nextType.count(), 0) << "no binding while polling";
    action(ActionList::downArrow)->trigger();
    action(ActionList::upArrow)->trigger();
    // pollingStoppedState has been entered three times by now, once by the session start and twice
    // by the poll stops; bindings left over from earlier entries would make this 3.
    EXPECT_EQ(nextType.count(), 1);
    EXPECT_EQ(previousType.count(), 1);

    // A base lost during the session drops the bindings with it.
    emit controller.oneBaseDisconnected();
    ASSERT_TRUE(becomes("searchingBaseState"));
    action(ActionList::downArrow)->trigger();
    // Still 1 from before: the trigger above reached no binding.
    EXPECT_EQ(nextType.count(), 1);

    // Session stop returns to idle.
    connectBase();
    emit controller.on_receivedStartSession();
    ASSERT_TRUE(becomes("pollingStoppedState"));
    emit controller.on_receivedStopSession();
    ASSERT_TRUE(becomes("idleState"));
}

TEST_F(StateMachineBase, StartStopPollingWithOnlyTheFrequencyKnownRaisesTheAlertAndScanRestarts)
{
    // A scan result the page has not been told of yet (no riskRefused), so
    // the machine stays with the result.
    auto scanWithResultKept = [&](bool free) {
        connectBase();
        emit window.scanNeededSignal();
        ASSERT_TRUE(becomes("listenBaseState"));
        // Swallows the riskRefusedSignal() that setScanStatus emits for 4 and 5, which would
        // otherwise take the machine on to idle. It must come after scanNeededSignal() has been
        // sent, as that signal would be blocked too.
        window.blockSignals(true);
        if (free)
            emit controller.oneBaseFrequenciesFree();
        else
            emit controller.oneBaseFrequenciesOccupied();
        ASSERT_TRUE(becomes(free ? "freqFreeState" : "freqOccupiedState"));
        // Has to be lifted again, or the next scan request from the window would go nowhere.
        window.blockSignals(false);
    };
    buildAndSettle();

    scanWithResultKept(true);
    action(ActionList::startStopPolling)->trigger();
    ASSERT_TRUE(becomes("frequencyAlertState"));
    // Brings the machine back to searching, from where the second scanWithResultKept can connect
    // the base again.
    emit controller.oneBaseDisconnected();
    ASSERT_TRUE(becomes("searchingBaseState"));

    scanWithResultKept(false);
    // Sent while the occupied result is held; the action alone restarts the scan, without
    // scanNeededSignal().
    action(ActionList::scanFrequency)->trigger();
    ASSERT_TRUE(becomes("listenBaseState"));
}

using StateMachineChart = StateMachineRig;

TEST_F(StateMachineChart, ChartHiddenMovesSlidesAndChartShownWalksTheResults)
{
    QSignalSpy expand(&controller, &Controller::on_selectedExpandToolbar);
    QSignalSpy highlightNext(&controller, &Controller::on_highlightNextReponseOnResultsChart);
    QSignalSpy nextQuestion(&controller, &Controller::on_selectedNextQuestionOnResultsChart);
    buildAndSettle();

    // Running total of page-down keys through this test: 1 for next, 2 with presentationNext,
    // unchanged by next while the chart is shown, 3 with presentationNext again, and 4 for next
    // once the chart is hidden.
    action(ActionList::next)->trigger();
    EXPECT_EQ(keys.pageDown, 1);
    action(ActionList::presentationNext)->trigger();
    EXPECT_EQ(keys.pageDown, 2);
    action(ActionList::rightArrow)->trigger();
    EXPECT_EQ(expand.count(), 1);

    // A wrong text set on purpose, so that the check below proves that entering the shown state
    // writes the label.
    action(ActionList::showHideChart)->setText("something else");
    emit classToolbar.on_resultsWindowShown();
    ASSERT_TRUE(becomes("chartShownState"));
    EXPECT_EQ(action(ActionList::showHideChart)->text(), "Show/Hide &Chart");
    action(ActionList::next)->trigger();
    action(ActionList::rightArrow)->trigger();
    EXPECT_EQ(keys.pageDown, 2) << "next no longer posts a key";
    EXPECT_EQ(highlightNext.count(), 1);
    EXPECT_EQ(nextQuestion.count(), 1);
    EXPECT_EQ(expand.count(), 1);
    action(ActionList::presentationNext)->trigger();
    EXPECT_EQ(keys.pageDown, 3) << "the presentation keys work whatever the chart";

    // Hidden by the other toolbar: hidden again, with one binding each.
    emit eventToolbar.on_resultsWindowHidden();
    ASSERT_TRUE(becomes("chartHiddenState"));
    action(ActionList::rightArrow)->trigger();
    action(ActionList::next)->trigger();
    // One more than before the chart was shown. A binding kept from the first hidden period would
    // have added two.
    EXPECT_EQ(expand.count(), 2);
    EXPECT_EQ(keys.pageDown, 4);
    EXPECT_EQ(highlightNext.count(), 1);
}

TEST_F(StateMachineChart, EKeySelectsAnswersOnlyWhileTheChartIsShownAndNoPollRuns)
{
    // Watches the action itself, while the next spy watches the controller, so the test follows
    // the key press from adapter to action to controller.
    QSignalSpy selectAnswer(action(ActionList::selectNextAnswer), &QAction::triggered);
    QSignalSpy correctAnswer(&controller, &Controller::on_selectNextCorrectAnswer);
    auto pressE = [&] {
        emit adapter.instructorRemoteCommandSelectAnswerSignal();
        QCoreApplication::processEvents();
    };
    buildAndSettle();
    connectBase();
    emit controller.on_receivedStartSession();
    ASSERT_TRUE(becomes("pollingStoppedState"));
    EXPECT_TRUE(active("eKeyAddSecondsState"));
    pressE();
    EXPECT_EQ(selectAnswer.count(), 0);

    emit eventToolbar.on_resultsWindowShown();
    // Two conditions hold at this point, no poll running and the chart shown; the steps below take
    // away first one and then the other.
    ASSERT_TRUE(becomes("eKeySelectAnswerState"));
    pressE();
    ASSERT_EQ(selectAnswer.count(), 1);
    EXPECT_EQ(correctAnswer.count(), 1);

    // Polling starts: add seconds; polling stops with the chart shown: select again.
    emit controller.on_receivedStartPolling();
    ASSERT_TRUE(becomes("eKeyAddSecondsState"));
    pressE();
    EXPECT_EQ(selectAnswer.count(), 1);
    emit controller.on_receivedStopPolling();
    ASSERT_TRUE(becomes("eKeySelectAnswerState"));

    // Chart hidden: add seconds, and a later stop of polling no longer switches.
    emit classToolbar.on_resultsWindowHidden();
    ASSERT_TRUE(becomes("eKeyAddSecondsState"));
    emit controller.on_receivedStartPolling();
    ASSERT_TRUE(becomes("pollingVotesState"));
    emit controller.on_receivedStopPolling();
    ASSERT_TRUE(becomes("pollingStoppedState"));
    // The E key follows its own region of the machine, so reaching pollingStoppedState does not
    // prove that region has settled. Pending events run first, to give an unwanted switch the
    // chance to show.
    QCoreApplication::processEvents();
    EXPECT_TRUE(active("eKeyAddSecondsState"));
    pressE();
    EXPECT_EQ(selectAnswer.count(), 1);
}

TEST_F(StateMachineChart, WithoutToolbarsTheChartStaysHidden)
{
    // buildAndSettle() would hand over the toolbars. Here the window's toolbar pointers stay as
    // they were, so the signal emitted below comes from a toolbar the machine was not given.
    build(false);
    ASSERT_TRUE(becomes("mainWinShownState"));
    emit classToolbar.on_resultsWindowShown();
    QCoreApplication::processEvents();
    EXPECT_TRUE(active("chartHiddenState"));
}

using StateMachineActions = StateMachineRig;

TEST_F(StateMachineActions, MinimiseTogglesAndMenuActionsReachTheMainWindow)
{
    buildAndSettle();
    action(ActionList::minimizeApplication)->trigger();
    // The same action works both ways depending on the active state, so the test waits for the
    // minimised state before triggering it again.
    ASSERT_TRUE(becomes("toolbarMinimizedState"));
    action(ActionList::minimizeApplication)->trigger();
    ASSERT_TRUE(becomes("toolbarRestoredState"));

    // Action index and the slot it must reach. The names need not agree: miniMaximizeMainWindow
    // leads to toggleMiniMaximizeMainWindow.
    const std::pair<int, const char *> menu[] = {
        {ActionList::newCourse, "newCourse"},
        {ActionList::archivedCourses, "archivedCourses"},
        {ActionList::closeMainWindow, "closeMainWindow"},
        {ActionList::miniMaximizeMainWindow, "toggleMiniMaximizeMainWindow"},
        {ActionList::whatsNew, "whatsNew"},
        {ActionList::checkForUpdate, "checkForUpdate"},
        {ActionList::QuorixHelp, "QuorixHelp"},
        {ActionList::debugLogging, "debugLogging"},
        {ActionList::visitQuorixDotCom, "visitQuorixDotCom"},
        {ActionList::sendQuorixFeedback, "sendQuorixFeedback"},
        {ActionList::aboutApplication, "aboutApplication"},
    };
    for (const auto &[index, slot] : menu) {
        window.calls.clear();
        action(index)->trigger();
        // Comparing the whole list shows that the slot ran exactly once and that no other recorded
        // call came with it.
        EXPECT_EQ(window.calls, QStringList{slot}) << slot;
    }
}

TEST_F(StateMachineActions, QuitEndsTheMachineAndQuitsOnceFromAnyConfiguration)
{
    for (const bool waitingAtStart : {true, false}) {
        SCOPED_TRACE(waitingAtStart ? "no-connection window up" : "session running");
        // The recorder belongs to the fixture and is shared by both rounds, so its count starts
        // again here.
        quitRecorder.quits = 0;
        window.m_updateState = waitingAtStart ? -1 : 0;
        LogCapture log;
        build();
        if (waitingAtStart) {
            ASSERT_TRUE(becomes("noConnectionState"));
        } else {
            ASSERT_TRUE(becomes("mainWinShownState"));
            connectBase();
            emit controller.on_receivedStartSession();
            ASSERT_TRUE(becomes("pollingStoppedState"));
        }
        QSignalSpy finished(machine->engine(), &QStateMachine::finished);
        action(ActionList::quitApplication)->trigger();
        // The count is tested first because wait() looks for a further emission: had the machine
        // finished during the trigger, waiting would time out.
        ASSERT_TRUE(finished.count() == 1 || finished.wait(kWaitMs));
        // Triggered again on a finished machine, to show that the count below stays at 1.
        action(ActionList::quitApplication)->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(quitRecorder.quits, 1);
        EXPECT_FALSE(machine->engine()->isRunning());
        EXPECT_TRUE(log.anyContains("virtual void StateFinal::onEntry(QEvent *) ended"));
        machine.reset();
        // The first round quits with this window still up, and the window outlives the machine, so
        // it is hidden before the next start.
        noConnection.hide();
    }
}

} // namespace

#include "moc_StateMachineTestWindow.cpp"
