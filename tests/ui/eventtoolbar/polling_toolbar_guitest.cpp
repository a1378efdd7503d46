// The event toolbar's polls: never anonymous, the polling button that is
// second of its four main buttons, the server's "Question N" numbering with
// numbers below 1, the stop and its confidence grace period, the remote's
// keys, and the quiz starts with their zero-valued quick quiz.

#include "polling_eventprobe.h"

#include "api/clsQuestionV8.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using MODE = IMainToolbarWindow::MODE_t;

// The anonymous menu row is switched on in both rounds to show that it has no effect, while the
// confidence argument has to follow its own row.
TEST(EventPollingBegin, PollsAreNeverAnonymousAndConfidenceFollowsTheMenu)
{
    for (bool confidence : {false, true}) {
        SCOPED_TRACE(confidence);
        PollingEventProbe toolbar;
        toolbar.selectMenu(QStringLiteral("anonymous"), true);
        toolbar.selectMenu(QStringLiteral("confidence"), confidence);
        // Arguments checked below by position: 0 is the question type, 3 anonymous, 4 confidence,
        // 5 the question number and 6 the image id.
        QSignalSpy started(&toolbar, &IMainToolbarWindow::on_StartPolling);

        toolbar.handlePollingStartNumeric();
        EXPECT_EQ(toolbar.modes, QList<MODE>{IMainToolbarWindow::MODE_POLLACT});
        // The start waits for the captured screen.
        EXPECT_EQ(started.size(), 0);
        // Stands in for the arrival of the captured screen; this second step is what emits the
        // start signal.
        toolbar.handleContinuePollingByType();

        ASSERT_EQ(started.size(), 1);
        const QList<QVariant> args = started.at(0);
        EXPECT_EQ(args.at(0).toInt(), int(clsQuestionTypes::POLL_QUESTION_NUMERIC));
        EXPECT_FALSE(args.at(3).toBool()) << "an event poll went out anonymous";
        EXPECT_EQ(args.at(4).toBool(), confidence);
        EXPECT_EQ(args.at(5).toInt(), 1);
        EXPECT_EQ(args.at(6).toString(), QStringLiteral("img-1"));
        EXPECT_FALSE(toolbar.m_pollAnonymous);
        EXPECT_TRUE(toolbar.m_pollHeaderLabel->text().contains(
            clsQuestionV8::getQuestionTypeDisplay(clsQuestionTypes::POLL_QUESTION_NUMERIC)));
    }
}

TEST(EventPollingBegin, StartSessionClearsTheCountThenBeginsTheComboType)
{
    PollingEventProbe toolbar;
    // The combo is set through the type's key, and the session start has to read the type back
    // from it.
    toolbar.m_combo->handleSetCurrent(clsQuestionTypes::pollQuestionTypeToKey(clsQuestionTypes::POLL_QUESTION_SA));
    toolbar.m_displayMode = IMainToolbarWindow::MODE_POLLING;

    toolbar.handleStartSession();

    // The one entry pairs the cleared count 0 with the chosen type.
    EXPECT_EQ(toolbar.respondentCounts, (QList<QPair<int, int>>{{0, clsQuestionTypes::POLL_QUESTION_SA}}));
    EXPECT_EQ(toolbar.m_displayMode, IMainToolbarWindow::MODE_POLLACT);
    EXPECT_EQ(toolbar.m_pollQuestionType, int(clsQuestionTypes::POLL_QUESTION_SA));
    EXPECT_EQ(toolbar.m_pollImageId, QStringLiteral("img-1"));
    EXPECT_EQ(toolbar.m_currentQuestionNumber, 1);
}

TEST(EventPollingBegin, OnlyThePollingButtonCountsAndARefusedCaptureTakesNoNumber)
{
    PollingEventProbe toolbar;
    // Enabled beforehand, so that a button disabled by a poll would show up in the loop below.
    for (clsMainToolbarSvgButton *button : toolbar.m_svgButtonEvent)
        button->setEnabled(true);

    toolbar.handleBeginPollingByType(clsQuestionTypes::POLL_QUESTION_MC);
    toolbar.handleBeginPollingByType(clsQuestionTypes::POLL_QUESTION_SA);
    EXPECT_EQ(toolbar.m_currentQuestionNumber, 2);
    // The event toolbar has no quiz or groups button for a poll to disable.
    for (clsMainToolbarSvgButton *button : toolbar.m_svgButtonEvent)
        EXPECT_TRUE(button->isButtonEnabled());

    // A capture still running refuses the next one: no number is used up.
    toolbar.nextCaptureId.clear();
    toolbar.handleBeginPollingByType(clsQuestionTypes::POLL_QUESTION_TARGET);
    EXPECT_EQ(toolbar.m_currentQuestionNumber, 2);
    // The type stays at the last accepted poll, so the refused target question leaves neither a
    // number nor a type behind.
    EXPECT_EQ(toolbar.m_pollQuestionType, int(clsQuestionTypes::POLL_QUESTION_SA));
}

struct EventRenumberCase
{
    const char *name;
    // The numbers left in the list, in order, with the confirmed record last.
    QList<int> numbersAfter;
    // The toolbar's counter afterwards. It follows the server down to 3 but stays at 5 for
    // "Question 7", although the record itself becomes 7.
    int questionNumber;
};

// Four earlier records and a fifth, just started one meet a name from the server. "Question 3"
// drops the earlier 3 and 4, and the new record becomes 3. Names with 0 or -4 set the record's
// number but drop nothing. A lower-case "question 3" and a number too large for an int leave the
// number at 5.
TEST(EventPollingStartConfirmation, ServerNumberRenumbersButNumbersBelowOneRemoveNothing)
{
    const EventRenumberCase cases[] = {
        {"Question 3", {1, 2, 3}, 3},       {"Question 7", {1, 2, 3, 4, 7}, 5},
        {"Question 0", {1, 2, 3, 4, 0}, 5}, {"Question -4", {1, 2, 3, 4, -4}, 5},
        {"question 3", {1, 2, 3, 4, 5}, 5}, {"Question 99999999999", {1, 2, 3, 4, 5}, 5},
    };
    for (const EventRenumberCase &c : cases) {
        SCOPED_TRACE(c.name);
        PollingEventProbe toolbar;
        // A QPointer turns null when its object is destroyed, which lets the test count the
        // survivors without touching freed records.
        QList<QPointer<clsQuestionResults>> earlier;
        for (int n = 1; n <= 4; ++n)
            earlier << toolbar.addRecord(QStringLiteral("q%1").arg(n), n, false, QStringLiteral("img-%1").arg(n));
        // The started record has no question id yet; the image id img-5 is what links it to the
        // confirmation below.
        clsQuestionResults *record = toolbar.addRecord(QString(), 5, false, QStringLiteral("img-5"));
        toolbar.m_currentQuestionNumber = 5;

        PollingEventProbe::PollingStartedQuestion started;
        started.questionId = QStringLiteral("server-q");
        started.imageId = QStringLiteral("img-5");
        started.name = QString::fromLatin1(c.name);
        started.hasName = true;
        started.courseQuestionNumber = 5;
        toolbar.pollingCompleteStartedRecord(started);
        // Objects released with deleteLater go when the event loop handles them. No loop runs
        // here, so the pending deletions are carried out by hand before the count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QList<int> numbers;
        for (clsQuestionResults *r : toolbar.m_questions)
            numbers << r->m_questionIndex;
        EXPECT_EQ(numbers, c.numbersAfter);
        EXPECT_EQ(toolbar.m_questions.last(), record);
        EXPECT_EQ(record->m_caption, QString::fromLatin1(c.name));
        EXPECT_EQ(toolbar.m_currentQuestionNumber, c.questionNumber);
        // Records dropped from the list are released, the others kept.
        int alive = 0;
        for (const QPointer<clsQuestionResults> &r : earlier)
            alive += r ? 1 : 0;
        // numbersAfter includes the new record, hence the 1 taken off: "Question 3" leaves three
        // numbers and two living earlier records.
        EXPECT_EQ(alive, c.numbersAfter.size() - 1);
    }
}

TEST(EventPollingStopConfirmation, RefusedStartAndStopLeaveTheToolbarConsistent)
{
    PollingEventProbe toolbar;
    clsSvgActionButton *stop = toolbar.m_actionButtons.value(QStringLiteral("POLLACT.stop"));
    // Disabled first, so that the refused start has something to release.
    stop->setEnabled(false);
    toolbar.m_displayMode = IMainToolbarWindow::MODE_POLLACT;

    toolbar.handlePollQuestionStartConfirmation(false);
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_FALSE(toolbar.m_pollStartConfirmed);
    // A refused start falls back from the running-poll mode to the ready one.
    EXPECT_EQ(toolbar.m_displayMode, IMainToolbarWindow::MODE_POLLING);

    // A refused stop: the poll still runs in the cloud.
    toolbar.m_pollStartConfirmed = true;
    // The mode is still the ready one from the refused start, so this call has to bring the
    // running-poll mode back itself.
    toolbar.handlePollQuestionStopConfirmation(false);
    EXPECT_EQ(toolbar.m_displayMode, IMainToolbarWindow::MODE_POLLACT);
    EXPECT_TRUE(toolbar.m_pollStartConfirmed);
}

TEST(EventPollingStop, ConfidenceQuestionCountsDownThenClosesAndReleasesTheStartButton)
{
    PollingEventProbe toolbar;
    clsQuestionResults *record = toolbar.addRecord(QStringLiteral("q1"), 1, true, QStringLiteral("img-1"));
    toolbar.m_pollConfidence = true;
    clsSvgActionButton *start = toolbar.m_actionButtons.value(QStringLiteral("POLLING.start"));
    start->setEnabled(false);
    QStringList steps;
    QObject::connect(&toolbar, &IMainToolbarWindow::on_changedQuestionData, &toolbar, [&](clsQuestionResults *r) {
        // Each step is written as state/countdown.
        steps << QStringLiteral("%1/%2").arg(r->m_questionState).arg(r->m_confidenceCountdown);
    });

    // The confirmed stop of a confidence poll keeps the start button for
    // the grace period.
    toolbar.m_pollStartConfirmed = true;
    toolbar.handlePollQuestionStopConfirmation(true);
    EXPECT_FALSE(start->isEnabled());
    // The confirmation alone starts no countdown in this test; the stop request for question q1
    // does, and it finds the record by that id.
    toolbar.handlePollQuestionStopRequested(QStringLiteral("q1"));

    // The countdown runs on timers, so the wait has to keep events flowing until the record is
    // closed.
    ASSERT_TRUE(waitUntil([&] { return record->m_questionState == clsQuestionResults::STATE_CLOSED; }));
    // State 3 counts from 5 down to 1. Closing changes the state to 4 and leaves the countdown at
    // 1, so "4/1" is the last step and "3/0" does not occur.
    EXPECT_EQ(steps, (QStringList{"3/5", "3/4", "3/3", "3/2", "3/1", "4/1"}));
    EXPECT_TRUE(start->isEnabled());
}

// In the main mode the key opens polling if that button is enabled. In the running-poll mode it
// stops just when polling is true, and in the ready mode it starts just when polling is false.
TEST(EventPollingKeys, StartStopKeyUsesTheSecondMainButtonAndTheMode)
{
    struct Case
    {
        MODE mode;
        bool polling;
        bool keyboard;
        bool pollingButtonEnabled;
        QStringList actions;
    };
    const Case cases[] = {
        {IMainToolbarWindow::MODE_MAIN, true, false, true, {"polling"}},
        {IMainToolbarWindow::MODE_MAIN, true, false, false, {}},
        {IMainToolbarWindow::MODE_POLLACT, true, false, true, {"stop"}},
        {IMainToolbarWindow::MODE_POLLACT, false, false, true, {}},
        {IMainToolbarWindow::MODE_POLLING, false, true, true, {"start"}},
        {IMainToolbarWindow::MODE_POLLING, true, false, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " polling=" << c.polling);
        PollingEventProbe toolbar;
        toolbar.show();
        toolbar.m_expanded = true;
        toolbar.m_displayMode = c.mode;
        // Set beforehand, so that a keyboard start can be seen to clear it.
        toolbar.m_showScreenShotSelectionDialogPollStart = true;
        // The other buttons get the opposite state of the polling button, so a handler that looked
        // at the wrong index would give the wrong action.
        for (clsMainToolbarSvgButton *button : toolbar.m_svgButtonEvent)
            button->setEnabled(!c.pollingButtonEnabled);
        toolbar.m_svgButtonEvent[1]->setEnabled(c.pollingButtonEnabled);

        toolbar.handleToggleStartStopPolling(c.polling, c.keyboard);
        EXPECT_EQ(toolbar.actions, c.actions);
        // A keyboard start does not ask for the screen.
        EXPECT_EQ(toolbar.m_showScreenShotSelectionDialogPollStart, !c.keyboard);
    }
}

TEST(EventPollingMainButtons, PollingButtonComesBackQuizAndGroupsDoNothing)
{
    PollingEventProbe toolbar;
    for (clsMainToolbarSvgButton *button : toolbar.m_svgButtonEvent)
        button->setEnabled(false);
    // These two calls have no button to act on here and must not enable one of the four by
    // mistake.
    toolbar.enableMainQuizButton();
    toolbar.enableMainGroupsButton();
    for (clsMainToolbarSvgButton *button : toolbar.m_svgButtonEvent)
        EXPECT_FALSE(button->isButtonEnabled());

    toolbar.m_displayMode = IMainToolbarWindow::MODE_QUIZOPEN;
    // The failed start gives back the polling button at index 1, leaves index 0 disabled and
    // returns to the main mode.
    toolbar.handleQuizzingQuestionStartFailure(0);
    EXPECT_TRUE(toolbar.m_svgButtonEvent[1]->isButtonEnabled());
    EXPECT_FALSE(toolbar.m_svgButtonEvent[0]->isButtonEnabled());
    EXPECT_EQ(toolbar.m_displayMode, IMainToolbarWindow::MODE_MAIN);
}

TEST(EventPollingQuiz, QuickQuizGoesOutWithZerosAndShowsZeroSubmissions)
{
    PollingEventProbe toolbar;
    QSignalSpy created(&toolbar, &IMainToolbarWindow::on_CreateQuiz);
    // Enabled beforehand, so that the quiz start can be seen to disable it.
    toolbar.m_actionButtons.value(QStringLiteral("QUIZOPEN.results"))->setEnabled(true);

    toolbar.handleCreateQuiz();

    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created.at(0).at(0).toInt(), 0);
    EXPECT_EQ(created.at(0).at(1).toString(), QString());
    EXPECT_EQ(created.at(0).at(2).toInt(), 0);
    EXPECT_EQ(created.at(0).at(3).toDouble(), 0.0);
    EXPECT_EQ(created.at(0).at(4).toDouble(), 0.0);
    EXPECT_FALSE(created.at(0).at(5).toBool());
    EXPECT_EQ(toolbar.submittedCounts, QList<int>{0});
    EXPECT_FALSE(toolbar.m_actionButtons.value(QStringLiteral("QUIZOPEN.results"))->isEnabled());
    // The test never shows the toolbar, so creating the quiz must have done it.
    EXPECT_TRUE(toolbar.isVisible());
}

TEST(EventPollingQuiz, ANewQuizHoldsItsStopButtonAResumedOneDoesNot)
{
    for (bool resumed : {false, true}) {
        SCOPED_TRACE(resumed);
        PollingEventProbe toolbar;
        clsSvgActionButton *stop = toolbar.m_actionButtons.value(QStringLiteral("QUIZOPEN.stop"));
        stop->setEnabled(true);

        // Both kinds of start run on one toolbar, so the lists and the release counter below cover
        // two begins.
        toolbar.handleStartQuizzingQuestions(resumed);
        toolbar.handlePreAuthoredQuizzingQuestions(resumed, QStringLiteral("act-7"));

        // A new quiz finds the button enabled and disables it; a resumed one leaves it as it was.
        EXPECT_EQ(stop->isEnabled(), resumed);
        EXPECT_EQ(toolbar.m_quizStartedForResumedSession, resumed);
        EXPECT_EQ(toolbar.m_displayMode, IMainToolbarWindow::MODE_QUIZOPEN);
        // Both starts ask for type 1 and pass the resumed flag through.
        EXPECT_EQ(toolbar.quizBegins, (QList<QPair<int, bool>>{{1, resumed}, {1, resumed}}));
        EXPECT_EQ(toolbar.preAuthoredActivities, QStringList{QStringLiteral("act-7")});
        // The releases of a new quiz come later, one for each start, so the test waits for two. A
        // resumed quiz held nothing back and has none to count.
        if (!resumed)
            EXPECT_TRUE(waitUntil([&] { return toolbar.stopQuizButtonReleases == 2; }));
        else
            EXPECT_EQ(toolbar.stopQuizButtonReleases, 0);
    }
}

TEST(EventPollingLookUp, ImageIdMatchesExactlyAndLeavesAPresetIndexWithoutAMatch)
{
    PollingEventProbe toolbar;
    toolbar.addRecord(QStringLiteral("q1"), 1, false, QStringLiteral("img-1"));
    // A record without an image id is a valid match: the empty search returns it at index 1 and is
    // not treated as a miss.
    clsQuestionResults *blank = toolbar.addRecord(QStringLiteral("q2"), 2, false, QString());

    int index = -1;
    EXPECT_EQ(toolbar.findQuestionByImageId(QString(), &index), blank);
    EXPECT_EQ(index, 1);
    // Reset, because the previous search left 1 here and an untouched index could not be told
    // apart from it.
    index = -1;
    LogCapture log(LogCapture::Typed);
    // The comparison is case-sensitive, so "IMG-1" misses "img-1". A miss returns null, logs a
    // warning and leaves the caller's index alone.
    EXPECT_EQ(toolbar.findQuestionByImageId(QStringLiteral("IMG-1"), &index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("no match for")));
    // The index pointer is optional: null is accepted and the record is still returned.
    EXPECT_EQ(toolbar.findQuestionByImageId(QStringLiteral("img-1"), nullptr), toolbar.m_questions.first());
}

} // namespace
