// The controller against the real gateway and station library over the
// simulated base: what the base receives and shows, and the gateway's
// callbacks coming back as actions and signals.

#include "implementations/Controller.h"

#include "QuorixUSB/gateway/QuorixGateway.h"
#include "QuorixUSB/gateway/VoteHandler.h"
#include "config/QuorixVariables.h"
#include "implementations/ActionList.h"
#include "support/LogCapture.h"
#include "support/RecordingGlobalKeyTracker.h"
#include "support/TestWait.h"
#include "support/basesim/BaseSim.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using basesim::BaseKind;
using basesim::BaseSim;
using basesim::BaseState;
using basesim::InstructorKey;
using basesim::RemoteId;

namespace {

// The constructor takes three bytes and the check byte follows from them: 12 ^ 34 = 26, and 26 ^
// 56 = 70. startSession() passes the same id, which is what ties this remote to the session.
const RemoteId kControllerTeacher(0x12, 0x34, 0x56); // "12345670"

// Drops blanks and NUL bytes at the end only. Leading blanks survive, so expected texts such as "
// In Progress" still check the indentation.
std::string trimmedLine(const std::string &line)
{
    std::string text = line;
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    return text;
}

// Position of the first received command whose meaning starts with prefix;
// -1 when none did.
int firstMeaning(const std::vector<std::string> &meanings, const std::string &prefix)
{
    // rfind() with position 0 can match at the very start only, which makes it a starts-with test
    // that does not search the rest of the text.
    const auto it =
        std::find_if(meanings.begin(), meanings.end(), [&](const std::string &m) { return m.rfind(prefix, 0) == 0; });
    return it == meanings.end() ? -1 : static_cast<int>(it - meanings.begin());
}

// Holds a controller with its actions and the simulated base. The members are built before SetUp()
// runs, so the controller exists when API_init() is called. Each test plugs in its own base, or
// none.
class ControllerOnBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        API_init();
        API_setDisplayMode(2);
        for (auto it = actions.actionList.cbegin(); it != actions.actionList.cend(); ++it) {
            // The key is copied into the lambda, so triggered lists the ActionList indexes in the
            // order in which the actions fired.
            const int index = it.key();
            QObject::connect(it.value(), &QAction::triggered, [this, index]() { triggered << index; });
        }
    }

    void TearDown() override
    {
        // The order matters: the session ends first, then the gateway is cleaned up, then the
        // uploaders must run dry, and the simulated base goes last, when nothing should be talking
        // to it.
        API_sessionStop();
        API_cleanup();
        // An uploader drains after its stop; none may outlive the test's objects.
        EXPECT_TRUE(waitUntil([] { return VoteHandler::liveUploaders() == 0; }));
        sim.reset();
    }

    BaseSim &plugIn(BaseKind kind)
    {
        // The reference returned stays valid until TearDown() or another plugIn() replaces the
        // object.
        sim = std::make_unique<BaseSim>(kind);
        sim->install();
        return *sim;
    }

    // No clicker votes are sent, so the uploader of the session never posts.
    void startSession(const QString &frequency = "CD")
    {
        controller.sessionStart(2, "session-18", "other-18", frequency, "http://127.0.0.1:9", "12345670", "DESKTOP",
                                "client-tag", "http://127.0.0.1:9/remote/batch", "token-18", true, true);
    }

    QuorixVariables variables;
    ActionList actions{&variables};
    // Must stand before controller, which connects to the tracker while it is being constructed.
    RecordingGlobalKeyTracker tracker;
    Controller controller{&actions};
    std::unique_ptr<BaseSim> sim;
    QList<int> triggered;
};

} // namespace

TEST_F(ControllerOnBase, PollShowsTheClearedDisplayThenVotesAndCountsOnTheBase)
{
    BaseSim &base = plugIn(BaseKind::Gen1Hid);
    startSession();
    ASSERT_EQ(base.state(), BaseState::Login);
    EXPECT_EQ(base.roomCode(), "CD");
    ASSERT_TRUE(base.instructorId().has_value());
    EXPECT_EQ(base.instructorId()->hex(), "12345670");
    controller.setDisplayMode(2);

    // Forgets what the session start sent, so the commands read below come from pollStart() alone.
    base.clearReceived();
    controller.pollStart("course-1", "meeting-1", "activity-1", "attendance-1", "question-1", 1, "session-18", true);
    EXPECT_EQ(base.state(), BaseState::Voting);
    const std::vector<std::string> meanings = base.meanings();
    const int cleared = firstMeaning(meanings, "line1 0      NUM");
    const int voting = firstMeaning(meanings, "poll start");
    // This check has to come first: a missing clear command gives -1, which would pass as "before
    // voting" in the next line.
    ASSERT_GE(cleared, 0) << testing::PrintToString(meanings);
    EXPECT_LT(cleared, voting) << testing::PrintToString(meanings);

    // Counts reach the base at the next tick, not when they are fed.
    base.clearReceived();
    AnswerBody body;
    // Only lower-case letters count here: a=3 and c=1 fill the first and third columns, while "B"
    // with 5 leaves the second at 0. The total of 4 is passed separately and is not summed from
    // the answers.
    controller.feedVoteToPollingUpdateDisplay(4, 1, body, {{"a", 3}, {"c", 1}, {"B", 5}}, {});
    EXPECT_TRUE(base.received().empty());
    controller.pollingUpdateDisplay("00:05");
    EXPECT_EQ(base.displayLine(1), "4      NUM 00:05");
    EXPECT_EQ(trimmedLine(base.displayLine(2)), "  3  0  1  0  0");

    controller.pollStop();
    EXPECT_EQ(base.state(), BaseState::Login);
    // After the stop the total stays on the display and the time gives way to dashes.
    EXPECT_EQ(base.displayLine(1), "4      NUM --:--");
    base.clearReceived();
    controller.pollingUpdateDisplay("00:06");
    EXPECT_TRUE(base.received().empty()) << "no display update after the poll stopped";
}

TEST_F(ControllerOnBase, NumericAnswersTakeTurnsOnTheSecondLine)
{
    BaseSim &base = plugIn(BaseKind::Gen1Hid);
    startSession();
    controller.pollStart("course-1", "meeting-1", "activity-1", "attendance-1", "question-2", 2, "session-18", true);
    ASSERT_EQ(base.state(), BaseState::Voting);
    // Question type 2 puts the base into voting mode 1; the two numbers are not the same scale.
    EXPECT_EQ(base.votingMode(), 1);
    EXPECT_EQ(trimmedLine(base.displayLine(2)), "No votes");

    AnswerBody body;
    controller.feedVoteToPollingUpdateDisplay(7, 2, body, {{"10", 2}, {"7", 5}}, {});
    // The answers are sorted as text, so "10" comes before "7". Each tick shows one answer with
    // its count, and the third tick wraps round to the first.
    const char *const shown[] = {"10             2", "7              5", "10             2"};
    for (const char *line : shown) {
        controller.pollingUpdateDisplay("00:01");
        EXPECT_EQ(base.displayLine(2), line);
    }
}

TEST_F(ControllerOnBase, QuizCountIsCappedAndTheBaseShowsTheQuizState)
{
    BaseSim &base = plugIn(BaseKind::Gen1Hid);
    // Opened before the session starts, so that the check at the end of the test covers the moment
    // when the token is handed over.
    LogCapture log(LogCapture::Typed);
    startSession();
    const QMap<int, QString> questions{{1, "quiz-q-1"}};
    controller.quizStart(2, "course-1", "meeting-1", "activity-1", "attendance-1", questions, 1, 150, "session-18");
    EXPECT_EQ(base.state(), BaseState::Quizzing);
    // 150 questions were asked for; the controller passes on 99 at most.
    EXPECT_EQ(base.quizQuestionCount(), 99);
    EXPECT_EQ(trimmedLine(base.displayLine(1)), "  In Progress");

    controller.quizStop();
    EXPECT_EQ(base.state(), BaseState::Login);
    EXPECT_EQ(base.displayLine(1), " Session Ended  ");

    controller.setWelcomeMessage("WELCOME");
    EXPECT_EQ(trimmedLine(base.welcome()), "WELCOME");
    QString frequency;
    controller.getFrequency(frequency);
    // Nothing set the frequency in this test except startSession(), whose default comes back here.
    EXPECT_EQ(frequency, "CD");
    QString display;
    controller.getDisplay(display);
    // Both display lines come back as one text, joined by a line break. The first keeps its
    // padding blanks.
    EXPECT_TRUE(display.startsWith(" Session Ended  \n")) << display.toStdString();

    QSignalSpy stopped(&controller, &Controller::on_receivedStopSession);
    controller.sessionStop();
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_EQ(base.displayLine(1), "QuorixBox System");
    EXPECT_EQ(base.displayLine(2), "    USB Base    ");
    EXPECT_FALSE(log.anyContains("token-18"));
}

TEST_F(ControllerOnBase, InstructorRemoteKeysTriggerActionsOnTheGuiThread)
{
    BaseSim &base = plugIn(BaseKind::Gen1Hid);
    startSession();
    QSignalSpy chart(&controller, &Controller::on_toggledResultsChart);
    ASSERT_TRUE(base.pressInstructorKey(kControllerTeacher, InstructorKey::C));
    ASSERT_TRUE(base.pressInstructorKey(kControllerTeacher, InstructorKey::B));
    // The key without an action is pressed before ArrowUp on purpose: had it triggered anything,
    // the extra index would stand ahead of upArrow in the list.
    ASSERT_TRUE(base.pressInstructorKey(kControllerTeacher, InstructorKey::F)); // no key of the table
    ASSERT_TRUE(base.pressInstructorKey(kControllerTeacher, InstructorKey::ArrowUp));
    // The presses return before the actions have run, so the test waits for the three expected
    // entries before it compares.
    ASSERT_TRUE(waitUntil([&]() { return triggered.size() >= 3; }));
    EXPECT_EQ(triggered, (QList<int>{ActionList::next, ActionList::showHideChart, ActionList::upArrow}));
    EXPECT_EQ(chart.count(), 1);
}

TEST_F(ControllerOnBase, FrequencyChecksComeBackAsSignals)
{
    // Both spies are in place before the base is plugged in, so no result can slip past them.
    QSignalSpy free(&controller, &Controller::remoteBaseFrequenciesFreeSignal);
    QSignalSpy occupied(&controller, &Controller::remoteBaseFrequenciesOccupiedSignal);
    BaseSim &base = plugIn(BaseKind::Gen1Hid);
    EXPECT_FALSE(controller.isUSBBaseUsedByAnotherApplication());

    controller.checkFrequency("AB");
    ASSERT_TRUE(waitUntil([&]() { return free.count() == 1; }));
    EXPECT_EQ(occupied.count(), 0);
    // The return value tells whether the gateway still has a base after the cleanup, and here it
    // has.
    EXPECT_TRUE(controller.cleanupForCheckFrequency()) << "the base is still attached";

    base.setChannelBusy(true);
    controller.checkFrequency("BA");
    ASSERT_TRUE(waitUntil([&]() { return occupied.count() == 1; }));
    // Still 1 from the first check, so the busy channel was not also reported as free.
    EXPECT_EQ(free.count(), 1);
    // Proves that the base was told to listen on the requested letters, and that the result was
    // not made up without asking it.
    EXPECT_TRUE(firstMeaning(base.meanings(), "listen BA") >= 0) << testing::PrintToString(base.meanings());
}

TEST_F(ControllerOnBase, GatewayRefusalsAreLoggedAsCritical)
{
    // In Typed mode each line begins with its level, which is how the test tells a critical
    // message from others with the same text.
    LogCapture log(LogCapture::Typed);
    // No base is attached.
    controller.pollStart("course-1", "meeting-1", "activity-1", "attendance-1", "question-1", 1, "session-18", true);
    EXPECT_TRUE(log.has("critical Physical remote gateway log=API_pollStart : Invalid attempt to start polling"))
        << log.lines().join('\n').toStdString();
    EXPECT_TRUE(controller.polling()) << "the controller's own state follows the call regardless";
}
