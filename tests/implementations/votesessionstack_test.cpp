/*
 * Drives a vote session stack with real settings, votes and an event receiver over a temporary
 * course directory, and checks what it numbers, counts, reads and reports. A shared fixture builds
 * these objects for each test and logs the session events in order. Most tests open a session,
 * fetch it by its ID, set it running, feed it votes and then let the stack tally them into a map
 * given by the test. The stack's own class totals are compared as well, because they build up
 * across calls until reInit. The remaining tests cover the registration file, the class UUID and
 * the wait for users of the sessions.
 */
#include "implementations/VoteSessionStack.h"

#include "config/QuorixSettings.h"
#include "config/QuorixVariables.h"
#include "implementations/RemoteIDWatcher.h"
#include "implementations/TotalAnswers.h"
#include "implementations/VoteElement.h"
#include "implementations/VoteEventsQt.h"
#include "implementations/VoteSessionStackProcess.h"
#include "interfaces/IVoteSession.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/WindowListPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <atomic>

namespace {

using Counts = QMap<QString, unsigned int>;

// Opens the per-class counts and the registrations to the tests.
class InspectableVoteSessionStack : public VoteSessionStack
{
public:
    using VoteSessionStack::VoteSessionStack;
    using IVoteSessionStack::m_answerCounts;
    using IVoteSessionStack::m_clickerVoteCounts;
    using IVoteSessionStack::m_registeredRemotes;
    using IVoteSessionStack::m_usedAnswerCounts;
};

// Returns a bare pointer that the caller must hand to a session, which then owns it. The defaults
// of -1 and 0 serve votes outside a quiz; quiz votes pass their quiz ID and question number.
IVoteElement *stackTestVote(const char *clicker, const char *answer, IVoteConstants::VoteMode mode, int quizId = -1,
                            int question = 0)
{
    return new VoteElement(boost::posix_time::microsec_clock::local_time(), clicker, answer, mode, 0, false, false,
                           quizId, question);
}

class VoteSessionStackTest : public ::testing::Test
{
protected:
    VoteSessionStackTest()
    {
        const QString course = m_root.path() + QStringLiteral("/Course7");
        // The directory has to exist before writeRemoteFile runs, because QFile creates a file but
        // not its parent directories.
        QDir().mkpath(course + QStringLiteral("/SessionData"));
        settings.setCurrentCoursePath(course);
        // Every session event, in order.
        QObject::connect(
            &events, &VoteEventsQt::voteAnswerReceivedSignal, &events, [this](const QString &id, bool spp, int q) {
                // The first arg call fills %1 and %2 together and the second fills %3, giving for
                // example "answer 0A000002 false 0".
                eventLog << QStringLiteral("answer %1 %2 %3").arg(id, QLatin1String(spp ? "true" : "false")).arg(q);
            });
        QObject::connect(&events, &VoteEventsQt::voteStartedSignal, &events, [this] { eventLog << "started"; });
        QObject::connect(&events, &VoteEventsQt::voteStoppingSignal, &events, [this] { eventLog << "stopping"; });
        QObject::connect(&events, &VoteEventsQt::voteStoppedSignal, &events, [this] { eventLog << "stopped"; });
    }

    QString remoteFile() const { return settings.getCurrentCoursePath() + QStringLiteral("/SessionData/RemoteID.csv"); }
    // Replaces the whole file. The content is flushed and closed when the local QFile goes out of
    // scope, so a reader called afterwards sees all of it. A failed ASSERT leaves only this
    // helper, not the calling test.
    void writeRemoteFile(const QByteArray &content) const
    {
        QFile file(remoteFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    // Looks up the session with the highest ID. That is not the stack's current one after browsing
    // back or while a capture session is open, so use it only right after creating a numbered
    // session.
    IVoteSession *current() { return stack.pointToSessionFromVoteSessionID(stack.getLastVoteSessionID()); }

    QTemporaryDir m_root;
    QuorixVariables variables;
    QuorixSettings settings{&variables, nullptr};
    VoteEventsQt events;
    // Declared after the settings and the event receiver because it is given pointers to both.
    // Members are destroyed in reverse order, so the stack goes before them.
    InspectableVoteSessionStack stack{&events, &settings, nullptr};
    QStringList eventLog;
};

} // namespace

TEST_F(VoteSessionStackTest, SessionsAreNumberedAndRegularOnesTakeTheNextQuestionNumber)
{
    EXPECT_FALSE(stack.hasCurrentSession());
    EXPECT_EQ(stack.getLastVoteSessionID(), 0u);

    // With the third argument false the session is a regular one and the passed 99 is ignored: it
    // gets question number 1, the next in line.
    EXPECT_EQ(stack.newVoteSession(IVoteConstants::MC, false, false, 99), 1u);
    IVoteSession *first = stack.pointToSessionFromVoteSessionID(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getWhichQuestion(), 1u);
    EXPECT_EQ(first->voteSessionStack(), &stack);
    EXPECT_EQ(stack.pointToSessionFromQuestionID(1), first);

    // With the third argument true the session keeps the question number it was given, 7. It still
    // uses up session ID 2, but it cannot be found by question number and does not advance the
    // regular count.
    EXPECT_EQ(stack.newVoteSession(IVoteConstants::NU, false, true, 7), 2u);
    EXPECT_EQ(stack.pointToSessionFromVoteSessionID(2)->getWhichQuestion(), 7u);
    EXPECT_EQ(stack.pointToSessionFromQuestionID(7), nullptr);
    EXPECT_EQ(stack.getLastRegularVoteSessionWhichQuestion(), 1u);

    // Session IDs and question numbers drift apart here: this is session 3 but only the second
    // regular one, so its question number is 2.
    EXPECT_EQ(stack.newVoteSession(IVoteConstants::AN, true, 5u, false, 0), 3u);
    IVoteSession *third = stack.pointToSessionFromVoteSessionID(3);
    EXPECT_EQ(third->getWhichQuestion(), 2u);
    EXPECT_EQ(third->getPrecision(), 5u);
    EXPECT_TRUE(third->isAnonymous());
    EXPECT_EQ(stack.pointToSessionFromQuestionID(2), third);
    EXPECT_TRUE(stack.hasCurrentSession());
    EXPECT_FALSE(stack.isSppMode());

    // The arguments are the precision and then the session ID. An ID that does not exist, such as
    // 42 below, changes nothing visible and leaves a log line.
    stack.changePrecision(9, 3);
    EXPECT_EQ(third->getPrecision(), 9u);
    {
        LogCapture log;
        stack.changePrecision(9, 42);
        EXPECT_TRUE(log.anyContains(QStringLiteral("NO SESSIONID"))) << log.lines().join('\n').toStdString();
    }

    // Both numberings start over, so the next session is again ID 1 with question 1.
    stack.reInit();
    EXPECT_FALSE(stack.hasCurrentSession());
    EXPECT_EQ(stack.pointToSessionFromQuestionID(1), nullptr);
    EXPECT_EQ(stack.newVoteSession(IVoteConstants::AN, false, false, 0), 1u);
    EXPECT_EQ(current()->getWhichQuestion(), 1u);
}

TEST_F(VoteSessionStackTest, BrowsingStaysWithinTheNumberedSessions)
{
    // With no sessions at all, browsing in either direction reports 0, which is never the ID of a
    // session.
    EXPECT_EQ(stack.prevQuestion(), 0u);
    EXPECT_EQ(stack.nextQuestion(), 0u);
    for (int i = 0; i < 3; ++i)
        stack.newVoteSession(IVoteConstants::AN, false, false, 0);

    // Current is 3: next stays, prev walks down to 1 and stays there.
    const VoteSessionID walk[] = {stack.nextQuestion(), stack.prevQuestion(), stack.prevQuestion(),
                                  stack.prevQuestion(), stack.nextQuestion()};
    // The elements of a braced list are evaluated from left to right, so the array records the
    // calls in the order written.
    EXPECT_EQ(QList<VoteSessionID>(std::begin(walk), std::end(walk)), (QList<VoteSessionID>{3, 2, 1, 1, 2}));

    // The capture session is current but not numbered.
    stack.newCaptureBaseCodeSession();
    EXPECT_TRUE(stack.hasCurrentSession());
    EXPECT_EQ(stack.getLastVoteSessionID(), 3u);
    // Going forward from the capture session finds nothing and yields 0, while going back lands on
    // the highest numbered session, 3.
    EXPECT_EQ(stack.nextQuestion(), 0u);
    EXPECT_EQ(stack.prevQuestion(), 3u);

    // Ending a capture run makes the highest-numbered session current.
    stack.prevQuestion();
    stack.newCaptureBaseCodeSession();
    stack.newCaptureBaseCodeSession(); // replaces the first capture session
    stack.finalizeCaptureBaseCode();
    EXPECT_EQ(stack.nextQuestion(), 3u);

    stack.reInit();
    stack.newCaptureBaseCodeSession();
    // After reInit there is no numbered session to fall back on, so ending the run leaves the
    // stack without a current session.
    stack.finalizeRollCall();
    EXPECT_FALSE(stack.hasCurrentSession());
}

TEST_F(VoteSessionStackTest, MultipleChoiceSessionsResetTheLetterCountsOnly)
{
    // The preset lacks B, C and D and has a key that is no choice letter. The numeric session
    // leaves it alone; the multiple choice one sets A to E to 0, adding the missing letters, and
    // keeps Z at 2.
    stack.m_answerCounts = {{"A", 4}, {"E", 1}, {"Z", 2}};
    stack.newVoteSession(IVoteConstants::NU, false, false, 0);
    EXPECT_EQ(stack.m_answerCounts, (Counts{{"A", 4}, {"E", 1}, {"Z", 2}}));
    stack.newVoteSession(IVoteConstants::MC, false, false, 0);
    EXPECT_EQ(stack.m_answerCounts, (Counts{{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 0}, {"Z", 2}}));
}

TEST_F(VoteSessionStackTest, FinalizeAddsEachRemotesVoteToTheClassCountsEveryTime)
{
    struct Case
    {
        bool anonymous;
        // The zeros come from opening the multiple choice session. Only a named session adds to
        // them, one per remote and call, so two calls give B and C 2 each. An anonymous session
        // leaves them at 0, though its votes still enter the other two class maps.
        Counts answerCountsAfterTwo;
    };
    const Case cases[] = {
        {false, {{"A", 0}, {"B", 2}, {"C", 2}, {"D", 0}, {"E", 0}}},
        {true, {{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.anonymous ? "anonymous" : "named");
        // The totals per remote and per used answer would otherwise carry over, and the second
        // case would find 4 where 2 is expected.
        stack.reInit();
        eventLog.clear();
        stack.newVoteSession(IVoteConstants::MC, c.anonymous, false, 0);
        IVoteSession *session = current();
        session->setVoteStatus(IVoteSessionMutators::Running);
        session->addVote(stackTestVote("0A000002", "C", IVoteConstants::MC));
        session->addVote(stackTestVote("0A000001", "B", IVoteConstants::MC));
        session->setVoteStatus(IVoteSessionMutators::Stopping);
        session->setVoteStatus(IVoteSessionMutators::Finished);
        // Sessions of the stack report to its receiver.
        EXPECT_EQ(stack.getVoteEvents(), &events);
        // Each status change emits its own event, and answers are reported in order of arrival, so
        // remote 0A000002 comes before 0A000001.
        EXPECT_EQ(eventLog, (QStringList{"started", "answer 0A000002 false 0", "answer 0A000001 false 0", "stopping",
                                         "stopped"}));

        Counts counts{{"X", 7}}; // not emptied
        stack.finalize(counts);
        // The map is added to, not replaced: X stays at 7. The second call below counts the same
        // votes again and raises B and C from 1 to 2, so a caller who wants single counts must
        // finalize a session once.
        EXPECT_EQ(counts, (Counts{{"B", 1}, {"C", 1}, {"X", 7}}));
        stack.finalize(counts);
        EXPECT_EQ(counts, (Counts{{"B", 2}, {"C", 2}, {"X", 7}}));
        EXPECT_EQ(stack.m_clickerVoteCounts, (Counts{{"0A000001", 2}, {"0A000002", 2}}));
        EXPECT_EQ(stack.m_usedAnswerCounts, (Counts{{"B", 2}, {"C", 2}}));
        EXPECT_EQ(stack.m_answerCounts, c.answerCountsAfterTwo);
    }

    Counts untouched{{"Q", 1}};
    stack.reInit();
    // Without a current session the call returns with the caller's map unchanged.
    stack.finalize(untouched);
    EXPECT_EQ(untouched, (Counts{{"Q", 1}}));
}

TEST_F(VoteSessionStackTest, FinalizeSppCountsOneQuizQuestionIntoAnEmptiedMap)
{
    Counts counts{{"stale", 3}};
    // Unlike finalize, this empties the caller's map first, even when there is no session to
    // count.
    stack.finalizeSpp(counts, 1);
    EXPECT_TRUE(counts.isEmpty());

    // A self-paced session takes its ID from the same sequence as the others. Here it has 3
    // questions and belongs to quiz 77.
    EXPECT_EQ(stack.newSppVoteSession(IVoteConstants::AN_QUIZ, false, 3, 77, nullptr), 1u);
    EXPECT_TRUE(stack.isSppMode());
    EXPECT_EQ(stack.getSppQuestionCount(), 3);
    EXPECT_EQ(stack.getSppQuizId(), 77);
    EXPECT_EQ(stack.pointToSessionFromQuestionID(0), nullptr);
    IVoteSession *session = current();
    EXPECT_EQ(session->getSppQuizId(), 77);
    session->setVoteStatus(IVoteSessionMutators::Running);
    // Question 2 gets two answers and question 3 gets one from a remote that also answered
    // question 2. Counting question 2 must therefore leave BERN out and count remote 0A000001
    // once.
    session->addVote(stackTestVote("0A000001", "PARIS", IVoteConstants::AN_QUIZ, 77, 2));
    session->addVote(stackTestVote("0A000002", "ROME", IVoteConstants::AN_QUIZ, 77, 2));
    session->addVote(stackTestVote("0A000001", "BERN", IVoteConstants::AN_QUIZ, 77, 3));
    // The result map is keyed by the answer form the session counts, so the keys are read from the
    // session instead of being taken from the vote text. The class answer counts checked further
    // down are keyed by the text as sent.
    const QString paris = session->ptrTotalAnswers()->getUsedAnswer(QStringLiteral("0A000001"), 2);
    const QString rome = session->ptrTotalAnswers()->getUsedAnswer(QStringLiteral("0A000002"), 2);
    ASSERT_FALSE(paris.isEmpty());
    ASSERT_FALSE(rome.isEmpty());

    counts = {{"stale", 3}};
    stack.finalizeSpp(counts, 2);
    EXPECT_EQ(counts, (Counts{{paris, 1}, {rome, 1}}));
    EXPECT_EQ(stack.m_clickerVoteCounts, (Counts{{"0A000001", 1}, {"0A000002", 1}}));
    EXPECT_EQ(stack.m_answerCounts, (Counts{{"PARIS", 1}, {"ROME", 1}}));

    stack.finalizeSpp(counts, 1); // a question nobody answered
    EXPECT_TRUE(counts.isEmpty());
}

TEST_F(VoteSessionStackTest, UpdateCleanVoteResponseMovesCountsToTheRecountedAnswer)
{
    struct Case
    {
        // One vote is moved per recounted remote. With 1 before, the long form drops to 0 and its
        // entry disappears; with 3 before, 2 stay under ABCDEF and 1 goes to ABC.
        unsigned int before; // votes counted under the long form
        Counts usedAfter;
    };
    const Case cases[] = {
        {1, {{"ABC", 1}}},
        {3, {{"ABC", 1}, {"ABCDEF", 2}}},
    };
    for (const Case &c : cases) {
        stack.reInit();
        stack.newVoteSession(IVoteConstants::AN, false, false, 0);
        IVoteSession *session = current();
        session->setVoteStatus(IVoteSessionMutators::Running);
        session->addVote(stackTestVote("0A000001", "ABCDEF", IVoteConstants::AN));
        ASSERT_EQ(session->ptrTotalAnswers()->getUsedAnswer(QStringLiteral("0A000001")), QStringLiteral("ABCDEF"));
        // The precision is changed after the vote has come in, so the answer's counted form
        // differs from the one the class totals were built with. That difference is what the
        // update has to carry over.
        session->changePrecision(3, 0); // the remote's answer is now counted as "ABC"
        stack.m_usedAnswerCounts = {{"ABCDEF", c.before}};

        Counts counts;
        stack.updateCleanVoteReponse(session, counts);
        EXPECT_EQ(stack.m_usedAnswerCounts, c.usedAfter) << c.before;
        EXPECT_EQ(counts, (Counts{{"ABC", 1}}));
    }
    Counts none;
    // A null session is accepted and leaves the map empty.
    stack.updateCleanVoteReponse(nullptr, none);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(VoteSessionStackTest, RegisteredRemotesAreReadFromTheCoursesRemoteFile)
{
    // Four of the eight lines are accepted. Both fields must be quoted, the second must not be
    // empty, and the remote ID must have eight uppercase hex digits or the long hyphenated form.
    // So the lowercase, unquoted, empty and seven-digit lines are dropped. A comma inside the
    // second field cuts it, turning "a,b" into "a", and a carriage return at the line end does no
    // harm.
    writeRemoteFile("\"#0A1B2C3D\",\"s123\"\n"
                    "\"#0a1b2c3e\",\"lower\"\n"
                    "#0A1B2C3F,unquoted\n"
                    "\"#0A1B2C40\",\"\"\n"
                    "\"#12345678-1234-1234-1234-123456789ABC\",\"s126\"\n"
                    "\"#0A1B2C41\",\"a,b\"\n"
                    "\"#0A1B2C42\",\"s127\"\r\n"
                    "\"#0A1B2C4\",\"short\"\n");
    stack.loadRegisteredRemotes();
    EXPECT_EQ(stack.m_registeredRemotes, (QMap<QString, QString>{{"0A1B2C3D", "s123"},
                                                                 {"12345678-1234-1234-1234-123456789ABC", "s126"},
                                                                 {"0A1B2C41", "a"},
                                                                 {"0A1B2C42", "s127"}}));
    EXPECT_TRUE(stack.isRegisteredRemote(QStringLiteral("0A1B2C3D")));
    // The lookup is case-sensitive, so callers must pass the ID in uppercase as it stands in the
    // file.
    EXPECT_FALSE(stack.isRegisteredRemote(QStringLiteral("0a1b2c3d")));

    // Sessions ask the stack.
    stack.newVoteSession(IVoteConstants::MC, false, false, 0);
    EXPECT_TRUE(current()->isRegisteredRemote(QStringLiteral("0A1B2C3D")));

    // Ending a capture run reloads; a missing file leaves nobody registered.
    ASSERT_TRUE(QFile::remove(remoteFile()));
    // The map still holds the four entries read earlier. That it ends up empty shows that a reload
    // replaces the registrations and does not merge into them.
    stack.newCaptureBaseCodeSession();
    stack.finalizeCaptureBaseCode();
    EXPECT_TRUE(stack.m_registeredRemotes.isEmpty());
}

TEST_F(VoteSessionStackTest, WatcherReloadsTheRegistrationsWhenItsFileChanges)
{
    writeRemoteFile("\"#0A1B2C3D\",\"s123\"\n");
    RemoteIDWatcher watcher(&stack, nullptr);
    // The file is written before its path is added, so there is something to watch.
    watcher.addPath(remoteFile());
    writeRemoteFile("\"#0A1B2C3D\",\"s123\"\n\"#0B000001\",\"s200\"\n");
    // The change notice arrives asynchronously, hence the polling. The test never loads the
    // registrations itself, so the new remote can only have come in through the watcher.
    EXPECT_TRUE(waitUntil([&] { return stack.isRegisteredRemote(QStringLiteral("0B000001")); }));
}

TEST_F(VoteSessionStackTest, BaseSessionTextSetsTheClassUuidOnlyFromANonNullId)
{
    // The observer receives the UUID through the callback, and each step compares its copy with
    // the stack's own.
    VoteSessionStackProcess observer;
    stack.setCallback(&observer);
    const QUuid uuid = QUuid::fromString(QStringLiteral("{6f1c2d3e-4a5b-4c6d-8e7f-0123456789ab}"));

    struct Case
    {
        QString json;
        QUuid expected;
    };
    // The order of the cases matters. The first sets the UUID, and the next three must keep it
    // because they carry no usable id: it is absent, null or the text is not JSON. The last has an
    // id string that is no UUID, which resets the value to a null UUID.
    const Case cases[] = {
        {QStringLiteral("{\"id\":\"6f1c2d3e-4a5b-4c6d-8e7f-0123456789ab\"}"), uuid},
        {QStringLiteral("{\"name\":\"no id\"}"), uuid},
        {QStringLiteral("{\"id\":null}"), uuid},
        {QStringLiteral("not json"), uuid},
        {QStringLiteral("{\"id\":\"no uuid\"}"), QUuid()},
    };
    for (const Case &c : cases) {
        stack.setCurrentQBaseSessionID(c.json, 2);
        // The text is stored as given under its number, even when it cannot be parsed. A number
        // that was never set, such as 3 below, yields an empty string.
        EXPECT_EQ(stack.getCurrentQBaseSessionID(2), c.json);
        EXPECT_EQ(stack.getSessionUuid(), c.expected) << c.json.toStdString();
        EXPECT_EQ(observer.m_sessionUuid, c.expected) << c.json.toStdString();
    }
    EXPECT_EQ(stack.getCurrentQBaseSessionID(3), QString());

    // The last case left a null UUID, so a real one is set again; otherwise the clearing below
    // would prove nothing.
    stack.setCurrentQBaseSessionID(cases[0].json, 0);
    stack.clearSessionUuid();
    EXPECT_TRUE(stack.getSessionUuid().isNull());
    EXPECT_TRUE(observer.m_sessionUuid.isNull());
}

TEST_F(VoteSessionStackTest, WaitUnusageReturnsOnlyOnceEveryUserHasLetGo)
{
    stack.waitUnusage(); // nobody uses the sessions

    // A release without a registration never takes the count below 0.
    stack.unregisterUsage();
    EXPECT_EQ(stack.getRegisterUsageCnt(), 0);

    stack.registerUsage();
    stack.newVoteSession(IVoteConstants::MC, false, false, 0);
    // The stack's own registration and the one made through the session share one counter, hence
    // 2.
    current()->registerUsage(); // sessions forward to the stack
    EXPECT_EQ(stack.getRegisterUsageCnt(), 2);

    LogCapture log;
    // Written by the waiting thread and read by the test thread, so it has to be atomic.
    std::atomic<bool> returned{false};
    // The call blocks while the count is above 0. Made on the test thread, it would never return,
    // because that thread also does the releasing.
    QThread *waiter = QThread::create([&] {
        stack.waitUnusage();
        returned = true;
    });
    waiter->start();
    // The log line shows that the other thread has reached the wait. Releasing earlier could bring
    // the count to 0 before the wait began, and the blocking would go untested.
    ASSERT_TRUE(waitUntil(
        [&] { return log.anyContains(QStringLiteral("waiting condition in VoteSessionStack until usage release")); }));
    stack.unregisterUsage();
    EXPECT_FALSE(returned.load()); // one user is left
    // This release takes the count from 1 to 0 and lets the waiter go on. The time limit on the
    // join below turns a missed wake-up into a failed check.
    current()->unregisterUsage();
    EXPECT_TRUE(waiter->wait(kWaitMs));
    EXPECT_TRUE(returned.load());
    EXPECT_EQ(stack.getRegisterUsageCnt(), 0);
    // The caller owns a thread made by QThread::create, and it must have finished before it is
    // deleted, so this comes after the join.
    delete waiter;
}
