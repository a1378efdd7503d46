// The class toolbar's polls: beginning one from the start button or by type,
// the start and stop confirmations with the server's numbering, the stop
// slot's gate, closing stopped questions with and without the confidence
// grace period, the quiz stop, the instructor-remote keys, the groups labels
// and a poll taken over from a live event.

#include "PollingToolbarProbe.h"

#include "api/clsQuestionV8.h"
#include "api/clsVellClassInfo.h"
#include "ui/quiz/PreAuthoredQuizDialog.h"
#include "ui/quiz/QuickStartQuizDialog.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QSignalSpy>
#include <QTest>

namespace {

using MODE = IMainToolbarWindow::MODE_t;

// The header font size at the default display scale.
constexpr int kPollingHeaderFontPx = 9;

// Builds the expected header from the toolbar's own format and type names, so the tests check
// which type and font size were used, not the wording. A group type is first mapped to its plain
// type, so POLL_QUESTION_GROUP_MC and POLL_QUESTION_MC give the same text.
QString pollingHeaderText(int fontSize, int type)
{
    return clsMainToolbarWindow::POLLING_LABEL_HEADER_STYLE_FORMAT.arg(fontSize).arg(
        clsQuestionV8::getQuestionTypeDisplay(clsQuestionTypes::groupQuestionTypeToNormalQuestionType(type)));
}

TEST(PollingBegin, StartButtonBeginsAPollOfTheSelectedTypeWithTheMenuSettings)
{
    PollingToolbarProbe toolbar;
    toolbar.m_displayMode = IMainToolbarWindow::MODE_POLLING;
    toolbar.m_combo->handleSetCurrent(
        clsQuestionTypes::pollQuestionTypeToKey(clsQuestionTypes::POLL_QUESTION_GROUP_MC));
    toolbar.m_menu->selectItem(clsMainToolbarWindow::SETTINGS_MENU_KEY_ANONYMOUS,
                               clsMainToolbarWindow::SETTINGS_MENU_VALUE_ON);
    // The menu's countdown row switched to counting down.
    toolbar.handleMenuSettingChanged(clsMainToolbarWindow::SETTINGS_MENU_KEY_COUNTDOWN, QStringLiteral("DOWN"));
    // Changing the menu row may itself record a countdown mode. The list is emptied so that the
    // check after the capture sees just what the start adds.
    toolbar.countdownModes.clear();
    QSignalSpy started(&toolbar, &IMainToolbarWindow::on_StartPolling);

    // The start runs in two halves. This call prepares the question and asks for a screen capture;
    // handleContinuePollingByType further down stands for the finished capture and completes the
    // start.
    toolbar.handleStartSession();

    EXPECT_EQ(toolbar.respondentCounts, (QList<QPair<int, int>>{{0, clsQuestionTypes::POLL_QUESTION_GROUP_MC}}));
    EXPECT_EQ(toolbar.modes, QList<MODE>{IMainToolbarWindow::MODE_POLLACT});
    EXPECT_EQ(toolbar.captures, 1);
    // The record list is empty at this point, so the new question gets number 1. The same number
    // must come back in the start signal.
    EXPECT_EQ(toolbar.m_currentQuestionNumber, 1);
    EXPECT_TRUE(toolbar.m_pollAnonymous);
    EXPECT_FALSE(toolbar.m_pollConfidence);
    EXPECT_EQ(toolbar.m_pollQuestionType, int(clsQuestionTypes::POLL_QUESTION_GROUP_MC));
    EXPECT_EQ(toolbar.m_pollImageId, QStringLiteral("img-1"));
    // Buttons 1 and 3 are locked while the poll is on, but button 0 has to stay usable.
    EXPECT_FALSE(toolbar.m_svgButton[1]->isButtonEnabled());
    EXPECT_FALSE(toolbar.m_svgButton[3]->isButtonEnabled());
    EXPECT_TRUE(toolbar.m_svgButton[0]->isButtonEnabled());
    // A group multiple-choice poll is headed like a multiple-choice poll.
    EXPECT_EQ(toolbar.m_pollHeaderLabel->text(),
              pollingHeaderText(kPollingHeaderFontPx, clsQuestionTypes::POLL_QUESTION_MC));
    EXPECT_TRUE(toolbar.m_pollGroupsIconLabel->isVisibleTo(&toolbar));

    // The capture continues; without class information there is no countdown.
    LogCapture log(LogCapture::Typed);
    toolbar.handleContinuePollingByType();
    // The menu was set to count down, but the probe has no class information, so the countdown
    // falls back to off with 0 seconds. The signal must carry that result and not the menu's wish.
    EXPECT_EQ(toolbar.countdownModes, (QList<QPair<bool, int>>{{false, 0}}));
    ASSERT_EQ(started.size(), 1);
    // The order of the arguments matters to every receiver: type, countdown on, seconds,
    // anonymous, confidence, question number, image id. The true and the false after the 0 are the
    // anonymous setting switched on above and the confidence setting left off.
    EXPECT_EQ(started.at(0), (QVariantList{int(clsQuestionTypes::POLL_QUESTION_GROUP_MC), false, 0, true, false, 1,
                                           QStringLiteral("img-1")}));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("No class info")));
}

TEST(PollingBegin, EachStartSlotBeginsItsTypeAfterShowingThePollRunningMode)
{
    const struct
    {
        // A pointer to member lets one loop run all five slots. The types are written as plain
        // numbers, so a renumbered constant would fail here instead of changing both sides
        // together.
        void (clsMainToolbarWindow::*slot)();
        int type;
    } cases[] = {
        {&clsMainToolbarWindow::handlePollingStartMC, 1}, {&clsMainToolbarWindow::handlePollingStartNumeric, 2},
        {&clsMainToolbarWindow::handlePollingStartSA, 3}, {&clsMainToolbarWindow::handlePollingStartTarget, 5},
        {&clsMainToolbarWindow::handlePollingStartMA, 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // Each row gets a new toolbar, because a begin leaves a mode, a capture and a question
        // number behind that would spoil the exact list comparisons of the next row.
        PollingToolbarProbe toolbar;
        toolbar.m_displayMode = IMainToolbarWindow::MODE_POLLING;
        (toolbar.*c.slot)();
        EXPECT_EQ(toolbar.modes, QList<MODE>{IMainToolbarWindow::MODE_POLLACT});
        EXPECT_EQ(toolbar.captures, 1);
        EXPECT_EQ(toolbar.m_pollQuestionType, c.type);
        EXPECT_EQ(toolbar.m_pollHeaderLabel->text(), pollingHeaderText(kPollingHeaderFontPx, c.type));
    }
}

TEST(PollingBegin, AnUnknownComboKeyBeginsTypeZero)
{
    PollingToolbarProbe toolbar;
    // The key is added to the combo before it is selected, so the case is about turning a key into
    // a type. That yields 0 for a key it does not know, and the capture is requested all the same.
    toolbar.m_combo->handleAddItem(QStringLiteral("no-such-type"));
    toolbar.m_combo->handleSetCurrent(QStringLiteral("no-such-type"));
    toolbar.handleBeginPolling();
    EXPECT_EQ(toolbar.captures, 1);
    EXPECT_EQ(toolbar.m_pollQuestionType, 0);
}

TEST(PollingBegin, ABeginWhileACaptureIsPendingChangesNothingOfTheFirst)
{
    PollingToolbarProbe toolbar;
    // Confidence is on for the first begin and off for the second, and the types differ too.
    // Anything the second begin wrote over the first would therefore show in the checks below.
    toolbar.m_menu->selectItem(clsMainToolbarWindow::SETTINGS_MENU_KEY_CONFIDENCE,
                               clsMainToolbarWindow::SETTINGS_MENU_VALUE_ON);
    toolbar.handlePollingStartMC();
    ASSERT_EQ(toolbar.m_currentQuestionNumber, 1);

    toolbar.m_menu->selectItem(clsMainToolbarWindow::SETTINGS_MENU_KEY_CONFIDENCE,
                               clsMainToolbarWindow::SETTINGS_MENU_VALUE_OFF);
    toolbar.nextCaptureId.clear(); // the capture sequence refuses a second capture
    toolbar.handleBeginPollingByType(clsQuestionTypes::POLL_QUESTION_NUMERIC);

    // The second begin does get as far as asking for a capture, hence 2. Since no image id comes
    // back, the number, settings, type and image must still be those of the first: a begin may
    // store its values only once its capture was accepted.
    EXPECT_EQ(toolbar.captures, 2);
    EXPECT_EQ(toolbar.m_currentQuestionNumber, 1);
    EXPECT_TRUE(toolbar.m_pollConfidence);
    EXPECT_EQ(toolbar.m_pollQuestionType, int(clsQuestionTypes::POLL_QUESTION_MC));
    EXPECT_EQ(toolbar.m_pollImageId, QStringLiteral("img-1"));
}

TEST(PollingStop, StopSlotActsOnlyOnAConfirmedPollInThePollRunningMode)
{
    // Both conditions must hold for a stop. Row two has the right mode without the confirmation,
    // row three the confirmation without the right mode, and row four neither.
    const struct
    {
        MODE mode;
        bool confirmed;
        bool stops;
    } cases[] = {
        {IMainToolbarWindow::MODE_POLLACT, true, true},
        {IMainToolbarWindow::MODE_POLLACT, false, false},
        {IMainToolbarWindow::MODE_POLLING, true, false},
        {IMainToolbarWindow::MODE_MAIN, false, false},
    };
    for (const auto &c : cases) {
        // Packs the row into one number for the failure message: the last digit is 1 for a
        // confirmed poll, the digits before it are the mode.
        SCOPED_TRACE(int(c.mode) * 10 + int(c.confirmed));
        PollingToolbarProbe toolbar;
        toolbar.m_displayMode = c.mode;
        toolbar.m_pollStartConfirmed = c.confirmed;
        // Both signals write to the same list, so one comparison shows that the stop was sent once
        // and that no close came with it.
        QStringList emitted;
        QObject::connect(&toolbar, &IMainToolbarWindow::on_StopPolling, [&] { emitted << "stop"; });
        QObject::connect(&toolbar, &IMainToolbarWindow::on_closePollingQuestion, [&] { emitted << "close"; });
        LogCapture log(LogCapture::Typed);

        toolbar.handlePollingStop();

        // The poll shows as running, and the base votes, until the cloud has
        // stopped the question.
        EXPECT_EQ(emitted, c.stops ? QStringList({"stop"}) : QStringList());
        EXPECT_EQ(toolbar.modes, QList<MODE>{});
        // The same warning is expected for every refused stop, also in the polling-mode row, where
        // the poll is confirmed and the mode is what refuses it.
        EXPECT_EQ(
            log.contains(QtWarningMsg, QStringLiteral("Ignoring stop because course has not yet confirmed as started")),
            !c.stops);
    }
}

// A poll the cloud runs goes on showing until the cloud has stopped it; an
// unconfirmed one returns at once.
TEST(PollingStop, StopSessionEndsOnlyAConfirmedPollButAlwaysReturnsToPolling)
{
    for (bool confirmed : {false, true}) {
        PollingToolbarProbe toolbar;
        toolbar.m_displayMode = IMainToolbarWindow::MODE_POLLACT;
        toolbar.m_pollStartConfirmed = confirmed;
        QSignalSpy stops(&toolbar, &IMainToolbarWindow::on_StopPolling);
        toolbar.handleStopSession();
        // An unconfirmed poll sends no stop, so there is no cloud answer to wait for and the mode
        // changes within the call. A confirmed one sends one stop and keeps its mode until the
        // answer comes.
        EXPECT_EQ(stops.size(), confirmed ? 1 : 0);
        EXPECT_EQ(toolbar.m_displayMode,
                  confirmed ? IMainToolbarWindow::MODE_POLLACT : IMainToolbarWindow::MODE_POLLING);

        // Only the poll-running mode returns.
        toolbar.m_displayMode = IMainToolbarWindow::MODE_QUIZOPEN;
        // A deferred return can run after the toolbar has moved on. With a quiz open it must do
        // nothing, or it would replace the quiz display with the polling buttons.
        toolbar.handleDeferredReturnToPolling();
        EXPECT_EQ(toolbar.m_displayMode, IMainToolbarWindow::MODE_QUIZOPEN);
    }
}

// The server named the new record (local number 5, image "img-5") with
// name; five records in the list.
struct PollingRenumberCase
{
    // Sent as the server's question name and expected back unchanged as the record's caption, also
    // when no number can be read from it.
    const char *name;
    QList<int> numbersAfter; // the list's record numbers after the confirmation
    int questionNumber;      // m_currentQuestionNumber after
    // True when a number was read from the name and it differs from the local 5. A name without a
    // readable number gives no mismatch.
    bool mismatchWarning;
};

TEST(PollingStartConfirmation, RecordFollowsTheServersNumbering)
{
    // For "Question 3" the new record takes position 3, so the old records 3 and 4 are released
    // and {1, 2, 3} remains. For "Question 7" nothing is released and the record just takes number
    // 7. In each row m_currentQuestionNumber ends as the number of records in the list, which is
    // why 7 still gives 5.
    const PollingRenumberCase cases[] = {
        {"Question 3", {1, 2, 3}, 3, true},
        {"Question 7", {1, 2, 3, 4, 7}, 5, true},
        {"Question 5", {1, 2, 3, 4, 5}, 5, false},
        // A number below 1 names no position: nothing is released.
        {"Question 0", {1, 2, 3, 4, 0}, 5, true},
        {"Question -1", {1, 2, 3, 4, -1}, 5, true},
        {"question 3", {1, 2, 3, 4, 5}, 5, false},
        {"Question five", {1, 2, 3, 4, 5}, 5, false},
    };
    for (const PollingRenumberCase &c : cases) {
        SCOPED_TRACE(c.name);
        PollingToolbarProbe toolbar;
        // Four earlier records with their own question and image ids. Only the fifth shares
        // "img-5" with the confirmation, so a change to one of these would mean that the wrong
        // record was picked.
        for (int n = 1; n <= 4; ++n)
            toolbar.addRecord(QStringLiteral("q%1").arg(n), n, false, QStringLiteral("img-%1").arg(n));
        // The new record has no question id yet, since that comes with the server's answer. Its
        // image id is what it has in common with the confirmation.
        clsQuestionResults *record = toolbar.addRecord(QString(), 5, false, QStringLiteral("img-5"));
        toolbar.m_currentQuestionNumber = 5;
        LogCapture log(LogCapture::Typed);

        PollingToolbarProbe::PollingStartedQuestion started;
        started.questionId = QStringLiteral("server-q");
        started.questionType = 3;
        started.imageId = QStringLiteral("img-5");
        started.activityId = QStringLiteral("act");
        started.sessionId = QStringLiteral("sess");
        started.classSectionId = QStringLiteral("meeting");
        started.name = QString::fromLatin1(c.name);
        started.hasName = true;
        // The course number equals the local number, so a mismatch warning in this table can come
        // only from the number in the name.
        started.courseQuestionNumber = 5;
        toolbar.pollingCompleteStartedRecord(started);

        QList<int> numbers;
        for (clsQuestionResults *r : toolbar.m_questions)
            numbers << r->m_questionIndex;
        EXPECT_EQ(numbers, c.numbersAfter);
        // The same object must still be the last entry. Renumbering changes the record in place
        // and releases the older ones, so pointers to the new record stay valid.
        EXPECT_EQ(toolbar.m_questions.last(), record);
        EXPECT_EQ(toolbar.m_currentQuestionNumber, c.questionNumber);
        // The ids, the type and the caption are taken over in every row, whatever the name says;
        // the numbering rules do not hold them back.
        EXPECT_EQ(record->m_questionUuid, QStringLiteral("server-q"));
        EXPECT_EQ(record->m_questionType, 3);
        EXPECT_EQ(record->m_activityId, QStringLiteral("act"));
        EXPECT_EQ(record->m_sessionId, QStringLiteral("sess"));
        EXPECT_EQ(record->m_classSessionId, QStringLiteral("meeting"));
        EXPECT_EQ(record->m_caption, QString::fromLatin1(c.name));
        EXPECT_EQ(log.contains(QtWarningMsg, QStringLiteral("Question number mismatch; local:")), c.mismatchWarning);
        // One change notice for the new record, even in the "Question 3" row where two others
        // leave the list.
        EXPECT_EQ(toolbar.changedRecords, QList<clsQuestionResults *>{record});
        // Released records go on a later turn; they must go then.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(PollingStartConfirmation, NoNameKeepsTheNumbersAndWarns)
{
    PollingToolbarProbe toolbar;
    clsQuestionResults *record = toolbar.addRecord(QString(), 1, false, QStringLiteral("img-1"));
    LogCapture log(LogCapture::Typed);
    // hasName and name are left unset. The course number 2 differs from the local 1, but it is
    // only reported: the record keeps 1, and both the missing name and the mismatch are logged.
    PollingToolbarProbe::PollingStartedQuestion started;
    started.imageId = QStringLiteral("img-1");
    started.questionId = QStringLiteral("q");
    started.courseQuestionNumber = 2;
    toolbar.pollingCompleteStartedRecord(started);
    EXPECT_EQ(record->m_questionIndex, 1);
    EXPECT_TRUE(log.contains(QtWarningMsg,
                             QStringLiteral("Warning - Server did not supply Question name; question: 1 course: 2")));
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Question number mismatch; question: 1 course: 2")));
}

TEST(PollingStartConfirmation, FailureReturnsToPollingWithTheButtonsBack)
{
    PollingToolbarProbe toolbar;
    // Sets by hand what a begun poll leaves behind: the poll-running mode, with the two main
    // buttons and the stop button off. The failed start has to undo each of them.
    toolbar.m_displayMode = IMainToolbarWindow::MODE_POLLACT;
    toolbar.m_svgButton[1]->setEnabled(false);
    toolbar.m_svgButton[3]->setEnabled(false);
    toolbar.m_actionButtons.value(QStringLiteral("POLLACT.stop"))->setEnabled(false);
    QSignalSpy stops(&toolbar, &IMainToolbarWindow::on_StopPolling);

    toolbar.handlePollQuestionStartConfirmation(false);

    EXPECT_FALSE(toolbar.m_pollStartConfirmed);
    EXPECT_TRUE(toolbar.m_actionButtons.value(QStringLiteral("POLLACT.stop"))->isEnabled());
    EXPECT_TRUE(toolbar.m_svgButton[1]->isButtonEnabled());
    EXPECT_TRUE(toolbar.m_svgButton[3]->isButtonEnabled());
    // The question never started in the cloud, so the way back must not send a stop for it.
    EXPECT_EQ(stops.size(), 0);
    EXPECT_EQ(toolbar.m_displayMode, IMainToolbarWindow::MODE_POLLING);
}

TEST(PollingStopConfirmation, StartButtonWaitsForTheGracePeriodOnlyAfterAConfidenceStop)
{
    const struct
    {
        bool stopped;
        bool confidence;
        bool startEnabled;
    } cases[] = {{true, true, false}, {true, false, true}, {false, true, true}, {false, false, true}};
    // Only the first row keeps the start button off: the question was stopped and has confidence
    // votes still to come. In that case the end of the grace period enables the button, as the
    // countdown test below shows. A failed stop enables it whatever the confidence setting.
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.stopped) * 10 + int(c.confidence));
        PollingToolbarProbe toolbar;
        toolbar.m_displayMode = IMainToolbarWindow::MODE_POLLING;
        toolbar.m_pollStartConfirmed = true;
        toolbar.m_pollConfidence = c.confidence;
        toolbar.m_svgButton[1]->setEnabled(false);
        toolbar.m_actionButtons.value(QStringLiteral("POLLING.start"))->setEnabled(false);

        toolbar.handlePollQuestionStopConfirmation(c.stopped);

        EXPECT_EQ(toolbar.m_actionButtons.value(QStringLiteral("POLLING.start"))->isEnabled(), c.startEnabled);
        // After a failed stop the poll must still count as confirmed. The stop slot refuses an
        // unconfirmed poll, so clearing the flag here would leave a running poll that cannot be
        // stopped.
        EXPECT_EQ(toolbar.m_pollStartConfirmed, !c.stopped);
        // Button 1 comes back only when the question has really stopped; after a failure the poll
        // is still running and the button stays locked.
        EXPECT_EQ(toolbar.m_svgButton[1]->isButtonEnabled(), c.stopped);
        // A failed stop goes back to the running poll so it can be stopped again.
        EXPECT_EQ(toolbar.m_displayMode,
                  c.stopped ? IMainToolbarWindow::MODE_POLLING : IMainToolbarWindow::MODE_POLLACT);
        // Read as the vote collection reads it.
        bool networkError = false;
        bool pusherError = false;
        bool quizzing = false;
        QString questionId;
        // The call fills all four variables, but only the network flag matters here: it must be
        // raised by a failed stop and be down after a successful one.
        toolbar.getAnswerEventCount(networkError, pusherError, quizzing, questionId);
        EXPECT_EQ(networkError, !c.stopped);
    }
}

// Records the state and countdown of one record at each change.
struct PollingRecordTrace : QObject
{
    // The trace is the context object of the connection, so the connection ends when the trace is
    // destroyed and the lambda cannot run on a dead object. A step reads "state/countdown": "3/5"
    // is state 3 with 5 left.
    PollingRecordTrace(IMainToolbarWindow *toolbar, clsQuestionResults *record)
    {
        connect(toolbar, &IMainToolbarWindow::on_changedQuestionData, this, [this, record](clsQuestionResults *r) {
            // Notices for other records are skipped by comparing pointers, so two traces can watch
            // the same toolbar without mixing their steps.
            if (r == record)
                steps << QStringLiteral("%1/%2").arg(r->m_questionState).arg(r->m_confidenceCountdown);
        });
    }
    QStringList steps;
};

TEST(PollingStopRequested, QuestionWithoutConfidenceClosesAfterTheDelay)
{
    PollingToolbarProbe toolbar;
    clsQuestionResults *record = toolbar.addRecord(QStringLiteral("q1"), 1);
    PollingRecordTrace trace(&toolbar, record);

    toolbar.handlePollQuestionStopRequested(QStringLiteral("q1"));
    // The request only schedules the close, so the record is still running when the call returns.
    // The wait then lets the event loop run until the delayed step has closed it.
    EXPECT_EQ(record->m_questionState, clsQuestionResults::STATE_RUNNING);
    ASSERT_TRUE(waitUntil([&] { return record->m_questionState == clsQuestionResults::STATE_CLOSED; }));
    // One change in all: closed, with the countdown still at 0 because a question without
    // confidence never enters the grace period.
    EXPECT_EQ(trace.steps, QStringList{"4/0"});
    // The pending id belongs to confidence questions in their grace period, so it has to stay
    // empty here.
    EXPECT_TRUE(toolbar.m_confidencePendingQuestionId.isEmpty());
}

TEST(PollingStopRequested, ConfidenceQuestionCountsDownFiveToOneThenCloses)
{
    PollingToolbarProbe toolbar;
    clsQuestionResults *record = toolbar.addRecord(QStringLiteral("q1"), 1, true);
    // Switched off by hand, as the stop confirmation leaves it for a confidence question, so that
    // the last check can show the countdown switching it on again.
    toolbar.m_actionButtons.value(QStringLiteral("POLLING.start"))->setEnabled(false);
    PollingRecordTrace trace(&toolbar, record);

    toolbar.handlePollQuestionStopRequested(QStringLiteral("q1"));
    // The id is stored by the request itself, before the first tick, so that a start coming right
    // afterwards can find the question and close it.
    EXPECT_EQ(toolbar.m_confidencePendingQuestionId, QStringLiteral("q1"));
    ASSERT_TRUE(waitUntil([&] { return record->m_questionState == clsQuestionResults::STATE_CLOSED; }));
    // Five ticks in state 3 and then the close. The close does not count down once more, so the
    // last step keeps the 1 and reads "4/1", not "4/0".
    EXPECT_EQ(trace.steps, (QStringList{"3/5", "3/4", "3/3", "3/2", "3/1", "4/1"}));
    EXPECT_TRUE(toolbar.m_actionButtons.value(QStringLiteral("POLLING.start"))->isEnabled());
}

TEST(PollingStopRequested, ASecondStopWithinTheGracePeriodLeavesTheFirstToFinish)
{
    PollingToolbarProbe toolbar;
    clsQuestionResults *first = toolbar.addRecord(QStringLiteral("q1"), 1, true);
    clsQuestionResults *second = toolbar.addRecord(QStringLiteral("q2"), 2, true);
    PollingRecordTrace firstTrace(&toolbar, first);
    PollingRecordTrace secondTrace(&toolbar, second);

    toolbar.handlePollQuestionStopRequested(QStringLiteral("q1"));
    ASSERT_TRUE(waitUntil([&] { return first->m_confidenceCountdown <= 3; }));
    toolbar.handlePollQuestionStopRequested(QStringLiteral("q2"));

    ASSERT_TRUE(waitUntil([&] {
        return first->m_questionState == clsQuestionResults::STATE_CLOSED
               && second->m_questionState == clsQuestionResults::STATE_CLOSED;
    }));
    // Each question gets the whole sequence of its own. A shared countdown would show up as
    // missing or repeated steps in one of the two lists.
    const QStringList full{"3/5", "3/4", "3/3", "3/2", "3/1", "4/1"};
    EXPECT_EQ(firstTrace.steps, full);
    EXPECT_EQ(secondTrace.steps, full);
}

TEST(PollingStopRequested, UnknownQuestionChangesNothing)
{
    PollingToolbarProbe toolbar;
    clsQuestionResults *record = toolbar.addRecord(QStringLiteral("q1"), 1, true);
    toolbar.handlePollQuestionStopRequested(QStringLiteral("elsewhere"));
    // The two later steps are called directly, as their timers would call them, while no question
    // is pending. They have to cope with finding nothing to work on.
    toolbar.handleContinuePollQuestionStopRequested();
    toolbar.handleConfidenceCountdownTimedout();
    // Waits three close delays, so that a close wrongly scheduled by the unknown id has had time
    // to run before the checks.
    QTest::qWait(3 * PollingToolbarProbe::kCloseDelayMs);
    EXPECT_TRUE(toolbar.changedRecords.isEmpty());
    EXPECT_EQ(record->m_questionState, clsQuestionResults::STATE_RUNNING);
}

TEST(PollingStopRequested, NextStartClosesTheQuestionLeftInItsGracePeriod)
{
    PollingToolbarProbe toolbar;
    clsQuestionResults *record = toolbar.addRecord(QStringLiteral("q1"), 1, true);
    // The grace period is set up by hand and no timer is started, so nothing but the next call can
    // close the record.
    toolbar.m_confidencePendingQuestionId = QStringLiteral("q1");
    record->setQuestionState(clsQuestionResults::STATE_STOP_REQUESTED);
    toolbar.makePreviousQuestionInCloseState();
    EXPECT_EQ(record->m_questionState, clsQuestionResults::STATE_CLOSED);
}

TEST(PollingQuizStop, EveryQuizRecordClosesAndTheQuizEndedModeShows)
{
    PollingToolbarProbe toolbar;
    toolbar.m_isQuizzing = true;
    toolbar.m_displayMode = IMainToolbarWindow::MODE_QUIZOPEN;
    for (int n = 1; n <= 3; ++n) {
        auto *record = new clsQuestionResults(clsUPixmap(), n, true, QString());
        record->setQuestionState(clsQuestionResults::STATE_RUNNING);
        toolbar.m_quizQuestions.append(record);
    }
    toolbar.m_svgButton[0]->setEnabled(false);
    QSignalSpy closed(&toolbar, &IMainToolbarWindow::on_closeQuizzingQuestion);

    // The id matches nothing in the list, and still all three records must close: a quiz stops as
    // a whole and the id does not select records.
    toolbar.handleQuizQuestionStopRequested(QStringLiteral("another-quiz"));

    // One close signal stands for the whole quiz, while the change notice is sent for each record,
    // in list order.
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(toolbar.changedRecords, toolbar.m_quizQuestions);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(toolbar.m_quizQuestions.at(i)->m_questionState, clsQuestionResults::STATE_CLOSED);
    }
    EXPECT_FALSE(toolbar.m_isQuizzing);
    EXPECT_TRUE(toolbar.m_svgButton[0]->isButtonEnabled());
    EXPECT_EQ(toolbar.m_displayMode, IMainToolbarWindow::MODE_QUIZENDED);
}

TEST(PollingResultsButtons, EnableSetsExactlyTheirGroupsButtons)
{
    PollingToolbarProbe toolbar;
    // Both groups are switched off first and then only the poll group on again, so a call that
    // reached into the other group would show either way.
    toolbar.handleQuizzingResultsButtonEnable(false);
    toolbar.handleResultsButtonEnable(false);
    toolbar.handleResultsButtonEnable(true);
    for (const QString &key : PollingToolbarProbe::kActionKeys) {
        SCOPED_TRACE(key.toStdString());
        // Only results buttons outside the poll group stay off. "POLLACT.results" is expected on,
        // "QUIZOPEN.results" off, and "POLLACT.stop" on because neither call may touch it.
        const bool expected = !key.endsWith(QStringLiteral(".results")) || key.startsWith(QStringLiteral("POLL"));
        EXPECT_EQ(toolbar.m_actionButtons.value(key)->isEnabled(), expected);
    }
}

TEST(PollingKeys, StartStopKeyActsOnlyWhereTheModeAgrees)
{
    // From the expanded main mode the key opens polling whatever the polling flag says; collapsed
    // it does nothing. In the other two modes the flag must fit: a running poll stops only with it
    // set, and a poll starts only with it clear. An open quiz ignores the key.
    const struct
    {
        MODE mode;
        bool expanded;
        bool polling;
        bool keyboard;
        const char *action; // empty: none
    } cases[] = {
        {IMainToolbarWindow::MODE_MAIN, true, true, false, "polling"},
        {IMainToolbarWindow::MODE_MAIN, true, false, false, "polling"},
        {IMainToolbarWindow::MODE_MAIN, false, false, false, ""},
        {IMainToolbarWindow::MODE_POLLACT, true, true, false, "stop"},
        {IMainToolbarWindow::MODE_POLLACT, true, false, false, ""},
        {IMainToolbarWindow::MODE_POLLING, true, false, true, "start"},
        {IMainToolbarWindow::MODE_POLLING, true, false, false, "start"},
        {IMainToolbarWindow::MODE_POLLING, true, true, false, ""},
        {IMainToolbarWindow::MODE_QUIZOPEN, true, false, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(int(c.mode)) + (c.expanded ? " expanded" : "") + (c.polling ? " polling" : "")
                     + (c.keyboard ? " keyboard" : ""));
        PollingToolbarProbe toolbar;
        toolbar.show();
        toolbar.m_displayMode = c.mode;
        toolbar.m_expanded = c.expanded;
        // Set before the call so that clearing it can be seen. Of all the rows, only the keyboard
        // start may clear it.
        toolbar.m_showScreenShotSelectionDialogPollStart = true;
        toolbar.handleToggleStartStopPolling(c.polling, c.keyboard);
        EXPECT_EQ(toolbar.actions, *c.action ? QStringList{QString::fromLatin1(c.action)} : QStringList{});
        // Only a keyboard start skips the capture chooser.
        EXPECT_EQ(toolbar.m_showScreenShotSelectionDialogPollStart, !(c.keyboard && *c.action));
    }
}

TEST(PollingKeys, ResultsAndQuestionTypeKeysNeedTheirMode)
{
    PollingToolbarProbe toolbar;
    toolbar.m_combo->handleSetCurrent(clsQuestionTypes::pollQuestionTypeToKey(clsQuestionTypes::POLL_QUESTION_MC));
    const QString first = toolbar.m_combo->getCurrentKey();

    toolbar.m_displayMode = IMainToolbarWindow::MODE_POLLACT;
    toolbar.handleSelectNextQuestionType();
    EXPECT_EQ(toolbar.m_combo->getCurrentKey(), first);
    // The running poll's results button is off, so the key must be ignored. Further down the same
    // key works in the polling mode although this button is still off: the button of the current
    // mode counts.
    toolbar.m_actionButtons.value(QStringLiteral("POLLACT.results"))->setEnabled(false);
    toolbar.handleToggleResultsChart();
    EXPECT_TRUE(toolbar.actions.isEmpty());

    toolbar.m_displayMode = IMainToolbarWindow::MODE_POLLING;
    toolbar.handleSelectNextQuestionType();
    EXPECT_NE(toolbar.m_combo->getCurrentKey(), first);
    // One step forward and one back must end on the same key, so both directions walk the same
    // list.
    toolbar.handleSelectPreviousQuestionType();
    EXPECT_EQ(toolbar.m_combo->getCurrentKey(), first);
    toolbar.handleToggleResultsChart();
    EXPECT_EQ(toolbar.actions, QStringList{"results"});
}

TEST(PollingGroupsLabels, GroupQuestionShowsBothIconsAndShiftsTheLabels)
{
    PollingToolbarProbe toolbar;
    // The four widgets get different positions, so each coordinate checked below can be traced to
    // the widget it was taken from.
    toolbar.m_pollCountdownWidget->move(40, 10);
    toolbar.m_pollHeaderLabel->move(0, 7);
    toolbar.m_respondentCountLabel->move(200, 30);
    toolbar.m_responsesLabel->move(0, 33);

    toolbar.m_pollQuestionType = clsQuestionTypes::POLL_QUESTION_GROUP_MC;
    toolbar.adjustPollingActiveLabelsForGroupsQuestion();
    EXPECT_EQ(toolbar.m_pollCountdownWidget->size(), QSize(95, 32));
    // The icon takes over the countdown's x of 40 and pushes the header 22 to the right, to 62. On
    // the other side the icon stands at 145, 55 left of the count at 200, and its label again 22
    // further, at 167. The responses label also moves from y 33 to the header's 7.
    EXPECT_EQ(toolbar.m_pollGroupsIconLabel->x(), 40);
    EXPECT_TRUE(toolbar.m_pollGroupsIconLabel->isVisibleTo(&toolbar));
    EXPECT_EQ(toolbar.m_pollHeaderLabel->pos(), QPoint(62, 7));
    EXPECT_EQ(toolbar.m_responsesGroupsIconLabel->x(), 145);
    EXPECT_TRUE(toolbar.m_responsesGroupsIconLabel->isVisibleTo(&toolbar));
    EXPECT_EQ(toolbar.m_responsesLabel->pos(), QPoint(167, 7));

    toolbar.m_pollQuestionType = clsQuestionTypes::POLL_QUESTION_MC;
    toolbar.adjustPollingActiveLabelsForGroupsQuestion();
    // Going back to a plain type must undo the shift completely: the width returns from 95 to 80,
    // the icons go, and the labels stand at 40 and 200, with no offset left over from the group
    // layout.
    EXPECT_EQ(toolbar.m_pollCountdownWidget->size(), QSize(80, 32));
    EXPECT_FALSE(toolbar.m_pollGroupsIconLabel->isVisibleTo(&toolbar));
    EXPECT_FALSE(toolbar.m_responsesGroupsIconLabel->isVisibleTo(&toolbar));
    EXPECT_EQ(toolbar.m_pollHeaderLabel->pos(), QPoint(40, 7));
    EXPECT_EQ(toolbar.m_responsesLabel->pos(), QPoint(200, 7));
}

// Stands in for the toolbar's course reader. It answers yes to the attendance-only query for any
// class information and no to every other query, so the tests need no real course data.
bool pollingAttendanceOnlyReader(const QPointer<clsVellClassInfo> &, IMainToolbarWindow::CourseKindQuery query)
{
    return query == IMainToolbarWindow::CourseKindQuery::AttendanceOnly;
}

TEST(PollingMainButtons, EnablingLeavesAnAttendanceOnlyCourseAlone)
{
    // The reader is static and shared by all toolbars in the process, so it is put back at the
    // end. The checks in the loop are EXPECT and not ASSERT, which would return early and leave
    // the replacement in place for later tests.
    const auto savedReader = IMainToolbarWindow::g_courseKindReader;
    for (bool attendanceOnly : {false, true}) {
        SCOPED_TRACE(attendanceOnly);
        clsVellClassInfo classInfo;
        IMainToolbarWindow::g_courseKindReader = &pollingAttendanceOnlyReader;
        PollingToolbarProbe toolbar;
        // The reader is the same in both rounds; what differs is whether there is a class at all.
        // Without one the buttons must be enabled.
        toolbar.m_classInfo = attendanceOnly ? &classInfo : nullptr;
        for (int i : {0, 1, 3})
            toolbar.m_svgButton[i]->setEnabled(false);
        toolbar.enableMainPollingButton();
        toolbar.enableMainQuizButton();
        toolbar.enableMainGroupsButton();
        for (int i : {0, 1, 3})
            EXPECT_EQ(toolbar.m_svgButton[i]->isButtonEnabled(), !attendanceOnly) << i;
        // classInfo lives on the stack of this round, so the toolbar gives up its pointer before
        // the two are destroyed.
        toolbar.m_classInfo = nullptr;
    }
    IMainToolbarWindow::g_courseKindReader = savedReader;
}

TEST(PollingGroupsModal, NotReadyOnlyShowsTheToolbar)
{
    PollingToolbarProbe toolbar;
    toolbar.m_displayMode = IMainToolbarWindow::MODE_MAIN;
    // Closed without being ready, the dialog only brings the toolbar back and no mode is set. The
    // second call, with true, moves on to the polling mode.
    toolbar.handleGroupsModalClosed(false);
    EXPECT_TRUE(toolbar.isVisible());
    EXPECT_TRUE(toolbar.modes.isEmpty());
    toolbar.handleGroupsModalClosed(true);
    EXPECT_EQ(toolbar.modes, QList<MODE>{IMainToolbarWindow::MODE_POLLING});
}

TEST(PollingTakeOver, APollStartedElsewhereShowsItsTypeAndCount)
{
    const struct
    {
        int type;
        // The multiple-answer row must show 0 although its record holds 3 responses; the other two
        // rows show the 3.
        bool respondentsShown; // false: 0 whatever the record holds
    } cases[] = {{clsQuestionTypes::POLL_QUESTION_MA, false},
                 {clsQuestionTypes::POLL_QUESTION_NUMERIC, true},
                 {clsQuestionTypes::POLL_QUESTION_GROUP_MC, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        PollingToolbarProbe toolbar;
        QDialog groups;
        groups.show();
        // The toolbar points to a dialog on the stack. The dialog is declared after the toolbar
        // and so is destroyed first, which is why the pointer is cleared at the end of the round
        // while both still exist.
        toolbar.m_groupsModal = &groups;
        clsQuestionResults *record = toolbar.addRecord(QStringLiteral("elsewhere"), 4);
        record->m_questionType = c.type;
        AnswerBody body;
        body.questionAnswerBuckets.insert(QStringLiteral("A"), QuestionAnswerBucket{QStringLiteral("A"), 3});
        record->saveAnswers(body, {{QStringLiteral("A"), 3}}, {}, {});
        // A precondition, not a result: with an empty record the row that expects 0 would pass
        // without proving anything.
        ASSERT_EQ(record->getResponseCount(), 3);

        toolbar.startPollingForPusherQuestionStartEvent();

        // A poll seen in a live event is already running in the cloud, so it counts as confirmed
        // at once. Without this the stop slot would refuse to end it.
        EXPECT_TRUE(toolbar.m_pollStartConfirmed);
        EXPECT_EQ(toolbar.m_pollQuestionType, c.type);
        EXPECT_FALSE(groups.isVisible());
        EXPECT_EQ(toolbar.modes, QList<MODE>{IMainToolbarWindow::MODE_POLLACT});
        // There is no countdown length for a poll taken over, so it is off with 0 seconds, but the
        // widget must be ticking nevertheless.
        EXPECT_EQ(toolbar.countdownModes, (QList<QPair<bool, int>>{{false, 0}}));
        EXPECT_TRUE(toolbar.m_pollCountdownWidget->isTicking());
        EXPECT_EQ(toolbar.m_combo->getCurrentKey(), clsQuestionTypes::pollQuestionTypeToKey(c.type));
        EXPECT_EQ(toolbar.m_pollHeaderLabel->text(), pollingHeaderText(kPollingHeaderFontPx, c.type));
        EXPECT_EQ(toolbar.respondentCounts,
                  (QList<QPair<int, int>>{{c.respondentsShown ? record->getResponseCount() : 0, c.type}}));
        toolbar.m_groupsModal = nullptr;
    }
}

TEST(PollingTakeOver, OnlyARunningLastRecordIsTakenOver)
{
    PollingToolbarProbe toolbar;
    // Called first with no record at all, then with a closed one as the last. Neither may switch
    // the mode or confirm a poll.
    toolbar.startPollingForPusherQuestionStartEvent();
    clsQuestionResults *record = toolbar.addRecord(QStringLiteral("q1"), 1);
    record->setQuestionState(clsQuestionResults::STATE_CLOSED);
    toolbar.startPollingForPusherQuestionStartEvent();
    EXPECT_TRUE(toolbar.modes.isEmpty());
    EXPECT_FALSE(toolbar.m_pollStartConfirmed);
}

TEST(PollingQuizOpen, ANewQuizHoldsItsStopButtonAResumedOneDoesNot)
{
    for (bool resumed : {false, true}) {
        SCOPED_TRACE(resumed);
        PollingToolbarProbe toolbar;
        toolbar.handleStartQuizzingQuestions(resumed);
        // The stop button follows the argument: off after a new start, on at once for a resumed
        // quiz.
        EXPECT_EQ(toolbar.m_actionButtons.value(QStringLiteral("QUIZOPEN.stop"))->isEnabled(), resumed);
        EXPECT_EQ(toolbar.modes, QList<MODE>{IMainToolbarWindow::MODE_QUIZOPEN});

        // A failed question start goes back to the main buttons.
        toolbar.m_svgButton[0]->setEnabled(false);
        toolbar.handleQuizzingQuestionStartFailure();
        EXPECT_EQ(toolbar.m_displayMode, IMainToolbarWindow::MODE_MAIN);
        EXPECT_TRUE(toolbar.m_svgButton[0]->isButtonEnabled());
    }
}

} // namespace

namespace {

TEST(PollingQuizPicker, APreAuthoredQuizStartShowsZeroSubmissionsAndAQuickStartNeedsItsDialog)
{
    PollingToolbarProbe toolbar;
    QSignalSpy created(&toolbar, &IMainToolbarWindow::on_CreateQuiz);
    // Switched on by hand so that the start has something to switch off; the results button must
    // not stay usable while there are no submissions.
    toolbar.m_actionButtons.value(QStringLiteral("QUIZOPEN.results"))->setEnabled(true);

    toolbar.handlePreAuthoredQuizStarted(4, QStringLiteral("quiz-activity"));
    EXPECT_TRUE(toolbar.isVisible());
    // The 4 passed in must not appear as the number of submissions, which begins at 0.
    EXPECT_EQ(toolbar.submittedCounts, QList<int>{0});
    EXPECT_FALSE(toolbar.m_actionButtons.value(QStringLiteral("QUIZOPEN.results"))->isEnabled());

    // A quick start sends the values its dialog holds; the quizzing button
    // builds the picker that holds it.
    EXPECT_EQ(toolbar.m_qmlQuizSelectionDialog, nullptr) << "built before the first quizzing click";
    toolbar.showQuizzingSetup();
    // The picker may be null and the cast may fail; both end in a null pointer, and the ASSERT
    // below stops the test before it is used.
    auto *quickStart = dynamic_cast<QuickStartQuizCore *>(
        toolbar.m_qmlQuizSelectionDialog ? toolbar.m_qmlQuizSelectionDialog->quickStartQuizDialog() : nullptr);
    ASSERT_NE(quickStart, nullptr);
    // The values all differ, so two arguments swapped in the signal, such as the 2.0 for a correct
    // response and the 0.5 per question, would be noticed.
    quickStart->m_quizName = QStringLiteral("Week 3");
    quickStart->m_numberOfQuestions = 5;
    quickStart->m_pointsForCorrectResp = 2.0;
    quickStart->m_pointsPerQuestion = 0.5;
    quickStart->m_isShareResults = true;
    toolbar.handleCreateQuiz();
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created.at(0), (QVariantList{1, QStringLiteral("Week 3"), 5, 2.0, 0.5, true}));

    // Without the quick-start dialog there are no quiz values to send.
    PreAuthoredQuizDialog *picker = toolbar.m_qmlQuizSelectionDialog;
    // The picker is only taken away for this one call and put back afterwards, so the toolbar is
    // torn down with the pointer it had. The signal count must stay at 1.
    toolbar.m_qmlQuizSelectionDialog = nullptr;
    toolbar.handleCreateQuiz();
    toolbar.m_qmlQuizSelectionDialog = picker;
    EXPECT_EQ(created.size(), 1);
}

} // namespace
