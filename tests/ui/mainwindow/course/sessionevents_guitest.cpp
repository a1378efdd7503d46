// The cloud class's events as the base station receives them through the
// main window: what reaches the gateway, in which order, with and without a
// base; the sleep and wake relay and the network-error announcements.

#include "ui/mainwindow/course/CourseFixture.h"

#include "api/clsVellCourseSettings.h"
#include "api/clsQuestionTypes.h"
#include "util/AnswerBody.h"
#include "util/clsNetworkErrorManager.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSignalSpy>

namespace {

// Calls the main window's session, poll, quiz and course settings handlers directly and compares
// the text lines that the fixture's gateway records for them. The fixture builds the expected
// lines partly from the window's own fields, so those helpers have to be called after the user id
// and client tag they read are in place. What a handler lets through turns on two window members,
// the base-connected flag and the session type, which the tests set through a session start or
// write directly. Recorded calls pile up in one list, so a test clears it before the step it
// measures. The last test leaves the gateway aside and watches signals, page requests and the log.
const QString kToken = QStringLiteral("session-token-9f3a");

class SessionEvents : public CourseFixture
{
protected:
    // The connected flag is set before the handler runs, because the handler reads it to decide
    // whether the welcome message and display mode go out. The ids are fixed, so two starts differ
    // in type and base alone.
    void startSession(int type, bool baseConnected)
    {
        w->m_isUsbBaseConnected = baseConnected;
        w->handleSessionStarting(type, QStringLiteral("S-1"), QStringLiteral("other"), QStringLiteral("AB"),
                                 QStringLiteral("https://server"), QStringLiteral("https://remote"), kToken,
                                 QStringLiteral("R-7"));
    }

    // The session's uploader keeps what it holds as the signed-in
    // instructor's, and only that instructor's held votes are sent again.
    QString heldVotesFolderLine() const
    {
        // The user id is read when the helper is called, so the line follows the window to whoever
        // is signed in at that moment. All three values go into one arg call, so a percent sign in
        // the folder path is not taken for a marker.
        return QStringLiteral("setHeldVotesFolder(%1/%2,%3)")
            .arg(w->getWorkingFolderPath(), MainWindow::HELD_CLICKER_VOTES_FOLDER, w->m_userId);
    }
    QString replayLine() const { return QStringLiteral("replayHeldVotes(%1)").arg(w->m_userId); }

    QString sessionStartLine(int type) const
    {
        // arg fills the lowest marker left, so the type has to go in first: with type 2 the text
        // begins sessionStart(2,S-1 and the second call then fills token and client tag.
        return QStringLiteral("sessionStart(%1,S-1,other,AB,https://server,https://remote,%2,R-7,DESKTOP,%3,true,true)")
            .arg(type)
            .arg(kToken, w->m_clientTag);
    }
};

TEST_F(SessionEvents, SessionStartReachesTheBaseWithWelcomeAndDisplayOnlyWhenABaseIsConnected)
{
    {
        LogCapture log;
        startSession(2, false);
        // What an earlier run left waits no longer than the class's start or resume.
        EXPECT_EQ(gateway.calls, (QStringList{heldVotesFolderLine(), sessionStartLine(2), replayLine()}));
        EXPECT_FALSE(log.anyContains(QStringLiteral("USB base detected")));
    }
    gateway.calls.clear();
    {
        LogCapture log;
        startSession(2, true);
        // List equality checks order as well as content: the welcome goes out before the session
        // start, the display mode after the replay, and nothing else in between.
        EXPECT_EQ(gateway.calls, (QStringList{heldVotesFolderLine(), QStringLiteral("setWelcomeMessage(WELCOME)"),
                                              sessionStartLine(2), replayLine(), QStringLiteral("setDisplayMode(2)")}));
        EXPECT_TRUE(log.anyContains(QStringLiteral("handleSessionStarting USB base detected 2 S-1 other AB")));
        // The zero count went to the base's polling display.
        EXPECT_TRUE(log.anyContains(QStringLiteral("questionType= 0 , answerBody.questionId=")));
        EXPECT_FALSE(log.anyContains(kToken)) << "the access token reached the log";
    }
    // The expected lines take tag and user id from the window itself, so empty values would match
    // on both sides; these checks rule that out.
    EXPECT_FALSE(w->m_clientTag.isEmpty());
    EXPECT_EQ(w->m_sessionType, 2);
    ASSERT_FALSE(w->m_userId.isEmpty());

    // Another instructor signs in on the same computer: the next class keeps
    // and sends again that instructor's votes, not the first one's.
    gateway.calls.clear();
    w->onReceivedUserId(QStringLiteral("instructor-B"));
    // Drops whatever the change of user sent by itself, so the comparison below covers the session
    // start alone.
    gateway.calls.clear();
    startSession(2, false);
    // The new id is spelled out here instead of using the helpers: they read the window's id and
    // would still agree if it had kept the first instructor's.
    EXPECT_EQ(gateway.calls, (QStringList{QStringLiteral("setHeldVotesFolder(%1/%2,instructor-B)")
                                              .arg(w->getWorkingFolderPath(), MainWindow::HELD_CLICKER_VOTES_FOLDER),
                                          sessionStartLine(2), QStringLiteral("replayHeldVotes(instructor-B)")}));

    gateway.calls.clear();
    // The session before this was started without a base, so the stop is expected at the gateway
    // even then.
    w->handleSessionEnded();
    EXPECT_EQ(gateway.calls, QStringList{QStringLiteral("sessionStop()")});
}

struct PollCase
{
    const char *name;
    int sessionType;
    unsigned int questionType;
    QStringList expected;
    // The end of the warning text, beginning with the session type; the same ending is looked for
    // after the poll's start and after its end.
    const char *warning; // nullptr: none
};

TEST_F(SessionEvents, PollsReachTheBaseOnlyInACloudClassSessionWithMultipleAnswerSentAsType3)
{
    // clang-format off
    const std::vector<PollCase> cases{
        {"multiple answer", 2, clsQuestionTypes::POLL_QUESTION_MA,
         {QStringLiteral("pollStart(C,M,A,T,Q,3,S,true)"), QStringLiteral("pollStop()")}, nullptr},
        {"numeric", 2, clsQuestionTypes::POLL_QUESTION_NUMERIC,
         {QStringLiteral("pollStart(C,M,A,T,Q,2,S,true)"), QStringLiteral("pollStop()")}, nullptr},
        {"before any session", 0, clsQuestionTypes::POLL_QUESTION_MC, {}, "0 unknown or unsupported"},
        {"another session type", 1, clsQuestionTypes::POLL_QUESTION_MC, {}, "1 unknown or unsupported"},
    };
    // clang-format on
    for (const PollCase &c : cases) {
        SCOPED_TRACE(c.name);
        gateway.calls.clear();
        // Written directly, without a session start, so no row depends on the one before it.
        w->m_sessionType = c.sessionType;
        LogCapture log(LogCapture::Warnings);
        w->handleQuestionStarting(QStringLiteral("C"), QStringLiteral("M"), QStringLiteral("A"), QStringLiteral("T"),
                                  QStringLiteral("Q"), c.questionType, QStringLiteral("S"));
        w->handleQuestionEnded();
        // The controller's own display refresh at poll start is not what is checked here.
        QStringList seen = gateway.callsTo(QStringLiteral("pollStart")) + gateway.callsTo(QStringLiteral("pollStop"));
        EXPECT_EQ(seen, c.expected);
        if (c.warning) {
            EXPECT_TRUE(log.anyContains(QStringLiteral("question notification for session ") + c.warning));
            EXPECT_TRUE(log.anyContains(QStringLiteral("question end for session ") + c.warning));
        } else {
            EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
        }
    }
}

TEST_F(SessionEvents, RespondentCountsReachThePollingDisplayOnlyWithABaseInACloudSession)
{
    startSession(2, true);
    w->handleQuestionStarting(QStringLiteral("C"), QStringLiteral("M"), QStringLiteral("A"), QStringLiteral("T"),
                              QStringLiteral("Q"), clsQuestionTypes::POLL_QUESTION_MC, QStringLiteral("S"));
    AnswerBody body;
    body.questionId = QStringLiteral("Q-42");
    const Answers answers{{QStringLiteral("a"), 3}, {QStringLiteral("b"), 2}};

    {
        LogCapture log;
        w->handleQuestionRespondentChanged(5, clsQuestionTypes::POLL_QUESTION_MC, body, answers, Answers());
        EXPECT_TRUE(log.anyContains(QStringLiteral("questionType= 1 , answerBody.questionId= Q-42")));
    }
    // The controller shows what it was fed at its next display refresh.
    gateway.calls.clear();
    rig.controller->pollingUpdateDisplay(QStringLiteral("0:07"));
    // Five respondents, the time text, then 3 for a and 2 for b; the three choices nobody gave
    // stay 0.
    EXPECT_EQ(gateway.calls, QStringList{QStringLiteral("displayMultipleChoice(5,0:07,3,2,0,0,0)")});

    // Without a base: nothing at all, not even a log line.
    w->m_isUsbBaseConnected = false;
    {
        LogCapture log;
        w->handleQuestionRespondentChanged(9, clsQuestionTypes::POLL_QUESTION_MC, body, Answers(), Answers());
        EXPECT_TRUE(log.lines().isEmpty());
    }
    // With a base outside a cloud session: a warning only.
    w->m_isUsbBaseConnected = true;
    w->m_sessionType = 1;
    {
        LogCapture log(LogCapture::Warnings);
        w->handleQuestionRespondentChanged(9, clsQuestionTypes::POLL_QUESTION_MC, body, Answers(), Answers());
        EXPECT_TRUE(log.anyContains(QStringLiteral("Ignoring respondent count change: 9")));
    }
    gateway.calls.clear();
    rig.controller->pollingUpdateDisplay(QStringLiteral("0:08"));
    // Still 5, 3 and 2: neither of the two ignored changes to 9 respondents, with their empty
    // answers, altered what the controller holds.
    EXPECT_EQ(gateway.calls, QStringList{QStringLiteral("displayMultipleChoice(5,0:08,3,2,0,0,0)")});
}

TEST_F(SessionEvents, QuizzesReachTheBaseOnlyWhenOneIsConnectedWithoutNameOrPoints)
{
    startSession(2, false);
    const QMap<int, QString> questions{{1, QStringLiteral("q-1")}, {2, QStringLiteral("q-2")}};
    // The quiz name and the 2.5 passed here must not turn up in the expected quizStart line. The
    // question map is sorted by key, so its text is stable: 1=q-1;2=q-2.
    const auto startQuiz = [&] {
        w->handleQuizzingStarting(4, QStringLiteral("C"), QStringLiteral("M"), QStringLiteral("A"), QStringLiteral("T"),
                                  questions, QStringLiteral("S"), 1, QStringLiteral("Quiz name"), 2, 2.5);
        w->handleQuizzingEnded();
    };

    gateway.calls.clear();
    startQuiz();
    EXPECT_TRUE(gateway.calls.isEmpty()) << gateway.calls.join(QLatin1Char(' ')).toStdString();

    w->m_isUsbBaseConnected = true;
    startQuiz();
    EXPECT_EQ(
        gateway.callsTo(QStringLiteral("quizStart")) + gateway.callsTo(QStringLiteral("quizStop")),
        (QStringList{QStringLiteral("quizStart(4,C,M,A,T,1,2,S,1=q-1;2=q-2,true)"), QStringLiteral("quizStop()")}));
}

TEST_F(SessionEvents, CourseSettingsSetTheBaseFrequencyFromBothLetters)
{
    // An empty first letter must leave the second one alone, and a letter outside Latin-1 must
    // arrive unchanged.
    const struct
    {
        QString letter1, letter2, expected;
    } cases[] = {
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("setFrequency(AB)")},
        {QString(), QStringLiteral("C"), QStringLiteral("setFrequency(C)")},
        {QStringLiteral("\u03A9"), QStringLiteral("D"), QStringLiteral("setFrequency(\u03A9D)")},
    };
    for (const auto &c : cases) {
        gateway.calls.clear();
        clsVellCourseSettings settings;
        settings.m_baseFrequencyCode1 = c.letter1;
        settings.m_baseFrequencyCode2 = c.letter2;
        LogCapture log;
        w->handleReceivedCourseSettings(QStringLiteral("C-3"), settings);
        EXPECT_EQ(gateway.calls, QStringList{c.expected});
        EXPECT_TRUE(log.anyContains(QStringLiteral("Settings for: C-3 ") + c.letter1));
    }
}

TEST_F(SessionEvents, SleepAndWakeAreRelayedAndARetrySuggestionReloadsTheHiddenPage)
{
    QSignalSpy sleep(w, &MainWindow::on_systemSleep);
    QSignalSpy wake(w, &MainWindow::on_systemWake);
    w->handleSystemSleep();
    w->handleSystemWakeup();
    // A second wake without a sleep in between is relayed too, hence one sleep and two wakes.
    w->handleSystemWakeup();
    EXPECT_EQ(sleep.count(), 1);
    EXPECT_EQ(wake.count(), 2);

    ASSERT_TRUE(loadStandInPage());
    w->QMainWindow::hide();
    // Forgets the requests of the page's first load, so that none of them can pass for the reload.
    rig.cloud.clearRequests();
    LogCapture log;
    ASSERT_TRUE(clsNetworkErrorManager::g_singleton);
    emit clsNetworkErrorManager::g_singleton->on_suggestRetry(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t(2));
    const auto reload = rig.cloud.waitForRequest("GET", "/");
    EXPECT_TRUE(reload) << "the page was not reloaded";
    EXPECT_TRUE(log.anyContains(QStringLiteral("mainwindow: retry suggested, new state: 2")));

    // A fixed time, turned into text by the same call here as in the expected line, so the check
    // does not hang on the clock.
    const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7));
    emit clsNetworkErrorManager::g_singleton->on_stateChange(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t(1),
                                                             QStringLiteral("offline"), at);
    EXPECT_TRUE(log.anyContains(QStringLiteral("mainwindow: new network error state: 1 at ") + at.toString()
                                + QStringLiteral(" offline")));
}

} // namespace
