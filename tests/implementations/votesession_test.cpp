/*
 * Checks a vote session from creation to its last vote, with real settings and events and a
 * recording stack. The fixture builds a session on these shared objects, and its slots write each
 * raised event into one list, so the order of events can be compared. Votes enter through addVote,
 * which stores them, sorts them into the accepted, rejected or quiz maps, updates the tally and
 * announces them by signal. Further tests cover times, precision, correct answers and what is
 * passed on to the stack. The last one adds votes from a second thread and receives them on the
 * first.
 */
#include "implementations/VoteSession.h"

#include "config/QuorixSettings.h"
#include "config/QuorixVariables.h"
#include "implementations/TotalAnswers.h"
#include "implementations/VoteElement.h"
#include "implementations/VoteEventsQt.h"
#include "interfaces/IVoteSessionStack.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QSet>
#include <QSignalSpy>
#include <QStringList>
#include <QThread>

#include <memory>
#include <thread>

namespace {

using boost::posix_time::ptime;
using boost::posix_time::time_from_string;

// The parts of a stack a session reaches, recorded; the rest does nothing.
class RecordingVoteSessionStack : public IVoteSessionStack
{
public:
    // Remotes the stack reports as registered. The lookup compares exact text, so "0a1b2c3d" does
    // not match "0A1B2C3D".
    QSet<QString> registered;
    // Holds the export and usage calls in order, for example "export 4 A" for session 4 and answer
    // A.
    QStringList calls;

    void setCallback(VoteSessionStackProcess *) override {}
    void reInit() override {}
    void loadRegisteredRemotes() override {}
    void setloadRegisteredRemotes() override {}
    VoteSessionID newVoteSession(IVoteConstants::VoteMode, bool, bool, unsigned int) override { return 0; }
    VoteSessionID newVoteSession(IVoteConstants::VoteMode, bool, unsigned int, bool, unsigned int) override
    {
        return 0;
    }
    VoteSessionID newSppVoteSession(IVoteConstants::VoteMode, bool, int, int, SppProgress *) override { return 0; }
    int getSppQuestionCount() const override { return 0; }
    int getSppQuizId() const override { return 0; }
    bool isSppMode() const override { return false; }
    void newRollCallSession() override {}
    void finalizeRollCall() override {}
    void newCaptureBaseCodeSession() override {}
    void finalizeCaptureBaseCode() override {}
    void finalizeSpp(QMap<QString, unsigned int> &, int) override {}
    void finalize(QMap<QString, unsigned int> &) override {}
    void updateCleanVoteReponse(IVoteSession *, QMap<QString, unsigned int> &) override {}
    void exportCorrectAnswer(VoteSessionID id, QString answer) override
    {
        calls << QStringLiteral("export %1 %2").arg(id).arg(answer);
    }
    void unExportCorrectAnswer(VoteSessionID id, QString answer) override
    {
        calls << QStringLiteral("unexport %1 %2").arg(id).arg(answer);
    }
    bool hasCurrentSession() const override { return false; }
    bool isRegisteredRemote(QString id) const override { return registered.contains(id); }
    VoteSessionID getLastVoteSessionID() const override { return 0; }
    unsigned int getLastRegularVoteSessionWhichQuestion() const override { return 0; }
    IVoteSession *pointToSessionFromVoteSessionID(const VoteSessionID &) const override { return nullptr; }
    IVoteSession *pointToSessionFromQuestionID(const unsigned int &) const override { return nullptr; }
    void clearSessionUuid() override {}
    void setCurrentQBaseSessionID(const QString &, const BaseIdx &) override {}
    QString getCurrentQBaseSessionID(const BaseIdx &) const override { return {}; }
    VoteSessionID prevQuestion() override { return 0; }
    VoteSessionID nextQuestion() override { return 0; }
    void changePrecision(int, VoteSessionID) override {}
    void registerUsage() override { calls << QStringLiteral("registerUsage"); }
    void unregisterUsage() override { calls << QStringLiteral("unregisterUsage"); }
    int getRegisterUsageCnt() override { return 0; }
    void waitUnusage() override {}
    bool getResumeSession() const override { return false; }
    void setResumeSession(bool) override {}
    QUuid getSessionUuid() override { return {}; }
    IVoteEvents *getVoteEvents() const override { return nullptr; }
};

// A vote that counts its deletions.
class CountedVote : public VoteElement
{
public:
    // Copies the given vote, so the caller keeps the source and has to free it. The counter is
    // held by pointer and must outlive this object.
    CountedVote(int *deleted, const VoteElement &vote)
        : VoteElement(vote)
        , m_deleted(deleted)
    {
    }
    ~CountedVote() override { ++*m_deleted; }

private:
    int *m_deleted;
};

// Sets the session's times directly, so durations need no waiting.
class ClockedVoteSession : public VoteSession
{
public:
    using VoteSession::VoteSession;
    // Writes the two members and nothing else: the status stays as it is and no event is raised.
    void setTimes(const ptime &start, const ptime &stop)
    {
        m_startTime = start;
        m_stopTime = stop;
    }
};

// Returns a vote owned by the caller until it is given to addVote; from then on the session
// deletes it. The defaults -1 and 0 are the quiz id and question number used for votes outside a
// quiz.
VoteElement *makeVote(const char *clicker, const char *answer, IVoteConstants::VoteMode mode, bool remoteVk = false,
                      bool remoteVkNotAlpha = false, int quizId = -1, int quizQuestionNum = 0)
{
    return new VoteElement(boost::posix_time::microsec_clock::local_time(), clicker, answer, mode, 0, remoteVk,
                           remoteVkNotAlpha, quizId, quizQuestionNum);
}

class VoteSessionTest : public ::testing::Test
{
protected:
    // The slots have events as their context object. A signal raised on the fixture's own thread
    // therefore runs its slot at once, and order is up to date when the raising call returns.
    VoteSessionTest()
    {
        const auto record = [this](const QString &line) { order << line; };
        QObject::connect(&events, &VoteEventsQtSignals::voteAnswerReceivedSignal, &events,
                         [record](const QString &id, bool spp, int q) {
                             // The bool is written as 0 or 1: an accepted quiz vote for question 2
                             // gives "answer 0C000001 1 2".
                             record(QStringLiteral("answer %1 %2 %3").arg(id).arg(spp).arg(q));
                         });
        QObject::connect(&events, &VoteEventsQtSignals::voteStartedSignal, &events,
                         [record] { record(QStringLiteral("started")); });
        QObject::connect(&events, &VoteEventsQtSignals::voteStoppingSignal, &events,
                         [record] { record(QStringLiteral("stopping")); });
        QObject::connect(&events, &VoteEventsQtSignals::voteStoppedSignal, &events,
                         [record] { record(QStringLiteral("stopped")); });
    }

    // Builds session 4 for question 1, not started. The session keeps using the fixture's events,
    // settings and stack, so it must not outlive the test body.
    std::unique_ptr<ClockedVoteSession> session(IVoteConstants::VoteMode mode, int sppQuestionCount = 0,
                                                int sppQuizId = 0)
    {
        return std::make_unique<ClockedVoteSession>(4, mode, false, false, 1, &events, &settings, &stack,
                                                    sppQuestionCount, sppQuizId);
    }

    // Gives a running session with an empty event list, so the "started" line does not have to
    // appear in each test's expectation.
    std::unique_ptr<ClockedVoteSession> started(IVoteConstants::VoteMode mode, int sppQuestionCount = 0,
                                                int sppQuizId = 0)
    {
        auto s = session(mode, sppQuestionCount, sppQuizId);
        s->setVoteStatus(IVoteSessionMutators::Running);
        order.clear();
        return s;
    }

    // Declared before settings, which takes its address during construction.
    QuorixVariables variables;
    QuorixSettings settings{&variables, nullptr};
    RecordingVoteSessionStack stack;
    VoteEventsQt events;
    QStringList order;
};

} // namespace

TEST_F(VoteSessionTest, NewSessionHasNotStartedAndHoldsItsIdentity)
{
    auto s = session(IVoteConstants::AN);
    EXPECT_EQ(s->getVoteStatus(), IVoteSessionMutators::NotStarted);
    EXPECT_FALSE(s->isVoteFinished());
    // Without a time the text is empty, not a row of zeros.
    EXPECT_EQ(s->getStartTimeString(), "");
    EXPECT_EQ(s->getStopTimeString(), "");
    EXPECT_EQ(s->voteSessionDuration(), 0u);
    EXPECT_TRUE(s->getStartQDateTime().isNull());
    EXPECT_EQ(s->getVoteSessionID(), 4u);
    EXPECT_EQ(s->getWhichQuestion(), 1u);
    EXPECT_TRUE(s->getQuestionTitle().isEmpty());
    EXPECT_TRUE(s->getQuestionUuid().isNull());
    EXPECT_TRUE(IVoteSession::NoAnswer.isEmpty());
}

TEST_F(VoteSessionTest, OnlyNumericSessionsTakeTheirChartTypeFromTheSettings)
{
    for (const bool categorized : {false, true}) {
        // Set before the sessions of this round are built, as each of them is asked for its chart
        // type right after construction.
        settings.setChartType(categorized);
        for (const auto mode : {IVoteConstants::MC, IVoteConstants::NU, IVoteConstants::AN, IVoteConstants::AN_QUIZ,
                                IVoteConstants::LA}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QChar(mode)).arg(categorized).toStdString());
            // A numeric session answers true in the round with true and false in the other. The
            // other four modes answer true in both.
            EXPECT_EQ(session(mode)->isChartTypeNotHisto(), mode == IVoteConstants::NU ? categorized : true);
        }
    }
}

TEST_F(VoteSessionTest, StatusChangesStampTimesAndRaiseTheirEventsInOrder)
{
    auto s = session(IVoteConstants::MC);
    QSignalSpy started(&events, &VoteEventsQtSignals::voteStartedSignal);

    s->setVoteStatus(IVoteSessionMutators::Starting); // stored, nothing raised
    EXPECT_EQ(s->getVoteStatus(), IVoteSessionMutators::Starting);
    EXPECT_TRUE(order.isEmpty());

    // Read just before the change to Running, to show that the start time is stamped by that
    // change and not at construction.
    const ptime before = boost::posix_time::microsec_clock::local_time();
    s->setVoteStatus(IVoteSessionMutators::Running);
    EXPECT_EQ(started.count(), 1);
    EXPECT_GE(s->getStartTime(), before);
    // Running stamps the start alone; the stop time keeps its special value until Stopping.
    EXPECT_TRUE(s->getStopTime().is_special());
    // Eight characters, as in "10:00:59".
    EXPECT_EQ(s->getStartTimeString().size(), 8);

    s->setVoteStatus(IVoteSessionMutators::Stopping);
    // Kept to compare after Finished, which must leave the stamp made by Stopping untouched.
    const ptime stop = s->getStopTime();
    EXPECT_GE(stop, s->getStartTime());

    s->setVoteStatus(IVoteSessionMutators::Finished);
    EXPECT_TRUE(s->isVoteFinished());
    EXPECT_EQ(s->getStopTime(), stop);
    EXPECT_EQ(order, (QStringList{"started", "stopping", "stopped"}));
}

TEST_F(VoteSessionTest, FinishedWithoutStoppingRaisesOnlyStoppedAndSetsNoTime)
{
    auto s = session(IVoteConstants::MC);
    // Jumps straight to the end. The events of the skipped states are not made up for, and both
    // times stay unset.
    s->setVoteStatus(IVoteSessionMutators::Finished);
    EXPECT_EQ(order, QStringList{"stopped"});
    EXPECT_TRUE(s->getStartTime().is_not_a_date_time());
    EXPECT_TRUE(s->getStopTime().is_not_a_date_time());
    EXPECT_EQ(s->voteSessionDuration(), 0u);

    // Stopped without ever running: no start time, so no duration either.
    auto neverRan = session(IVoteConstants::MC);
    // This stamps a stop time while the start is still unset, so a duration needs both times. With
    // one missing it is 0 and is shown as "00:00".
    neverRan->setVoteStatus(IVoteSessionMutators::Stopping);
    EXPECT_EQ(neverRan->voteSessionDuration(), 0u);
    EXPECT_EQ(neverRan->voteSessionDurationString(), "00:00");
}

TEST_F(VoteSessionTest, DurationCountsWholeSecondsAndShowsMinutesAndSeconds)
{
    struct Row
    {
        const char *start;
        const char *stop;
        unsigned int seconds;
        const char *shown;
    };
    // The shown text leaves out whole hours: 3600 seconds give "00:00", and 3725 seconds, which is
    // 1 hour, 2 minutes and 5 seconds, give "02:05". The last row crosses midnight, from 23:59:30
    // to 00:00:10, and still counts 40 seconds because the dates take part.
    const Row rows[] = {
        {"2024-03-05 10:00:00.000", "2024-03-05 10:00:59.000", 59, "00:59"},
        {"2024-03-05 10:00:00.000", "2024-03-05 11:00:00.000", 3600, "00:00"},
        {"2024-03-05 10:00:00.000", "2024-03-05 11:02:05.000", 3725, "02:05"},
        // Fractions are dropped before subtracting.
        {"2024-03-05 10:00:00.900", "2024-03-05 10:00:01.100", 1, "00:01"},
        {"2024-03-05 23:59:30.000", "2024-03-06 00:00:10.000", 40, "00:40"},
    };
    auto s = session(IVoteConstants::AN);
    // Entering Stopping stamps a stop time, so it comes before the loop, where setTimes replaces
    // it for each row.
    s->setVoteStatus(IVoteSessionMutators::Stopping);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.stop);
        // In the row with fractions, 0.900 becomes 0 and 1.100 becomes 1, so the duration is 1
        // although only 0.2 seconds passed.
        s->setTimes(time_from_string(row.start), time_from_string(row.stop));
        EXPECT_EQ(s->voteSessionDuration(), row.seconds);
        EXPECT_EQ(s->voteSessionDurationString(), row.shown);
    }
    // Finishing keeps the times of the last row, hence 40 seconds and a stop at 00:00:10.
    s->setVoteStatus(IVoteSessionMutators::Finished);
    EXPECT_EQ(s->voteSessionDuration(), 40u);
    EXPECT_EQ(s->getStopTimeString(), "00:00:10");
}

TEST_F(VoteSessionTest, BoostSpecialTimesConvertToNullQtTimes)
{
    auto s = session(IVoteConstants::AN);
    // These values have no calendar date or clock time to convert, so each gives a null Qt value.
    for (const ptime t : {ptime(boost::posix_time::not_a_date_time), ptime(boost::posix_time::pos_infin),
                          ptime(boost::posix_time::neg_infin)}) {
        EXPECT_TRUE(s->timeToQTime(t).isNull());
        EXPECT_TRUE(s->timeToQDateTime(t).isNull());
    }
    // The 999 milliseconds are cut off, not rounded: the result is 7:08:09 and not 7:08:10.
    const ptime t = time_from_string("2024-03-05 07:08:09.999");
    EXPECT_EQ(s->timeToQTime(t), QTime(7, 8, 9));
    EXPECT_EQ(s->timeToQDateTime(t), QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
}

TEST_F(VoteSessionTest, KeepsBaseStationIdentifiersPerBase)
{
    auto s = session(IVoteConstants::MC);
    LogCapture log;
    // An unknown base index is answered with -1 and a log line.
    EXPECT_EQ(s->getBaseQuestionNumber(7), -1);
    EXPECT_TRUE(log.has("IVoteSession::getBaseQuestionNumber no such baseIdx 7"));
    // The question number comes first and the base index second. Reading index 12 afterwards still
    // gives -1, which would fail if the two were swapped.
    s->setBaseQuestionNumber(12, 7);
    EXPECT_EQ(s->getBaseQuestionNumber(7), 12);
    EXPECT_EQ(s->getBaseQuestionNumber(12), -1);

    // For an unknown base the session id is empty in both text forms.
    EXPECT_EQ(s->getBaseSessionID(0), std::string());
    EXPECT_TRUE(s->getQBaseSessionID(0).isNull());
    EXPECT_TRUE(log.has("IVoteSession::getQBaseSessionID no such baseIdx 0"));
    // The literal is split because a hex escape takes in every hex digit that follows, and the "a"
    // of "ance" is one.
    s->setBaseSessionID("s\xc3\xa9"
                        "ance-1",
                        0);
    // Both forms read the same entry: an id set as UTF-8 bytes is read as a QString here, and one
    // set as a QString is read as a std::string below.
    EXPECT_EQ(s->getQBaseSessionID(0), QStringLiteral("s\u00e9ance-1"));
    s->setQBaseSessionID(QStringLiteral("other"), 0);
    EXPECT_EQ(s->getBaseSessionID(0), "other");
}

TEST_F(VoteSessionTest, MultipleChoiceSessionCountsOnlyLettersAToE)
{
    struct Row
    {
        const char *answer;
        bool remoteVk;
        bool remoteVkNotAlpha;
        bool taken;
    };
    // Lower and upper case both count, and a set remoteVk flag alone does not stop an "A". With
    // remoteVkNotAlpha also set, the same "A" is dropped. "F", "AB" and the empty answer are
    // outside the choices.
    const Row rows[] = {
        {"b", false, false, true},  {"E", false, false, true},    {"A", true, false, true},
        {"F", false, false, false}, {"LOGIN", true, true, false}, {"AB", false, false, false},
        {"", false, false, false},  {"A", true, true, false}, // a letter's name from a non-letter key
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.answer);
        auto s = started(IVoteConstants::MC);
        int deleted = 0;
        // The temporary unique_ptr frees the vote from makeVote at the end of the statement. The
        // session receives the counted copy, so the counter follows that one object.
        s->addVote(
            new CountedVote(&deleted, *std::unique_ptr<VoteElement>(makeVote("0A000001", row.answer, IVoteConstants::MC,
                                                                             row.remoteVk, row.remoteVkNotAlpha))));
        // The full list takes a dropped vote too; the tally, the map by clicker and the event
        // leave it out.
        EXPECT_EQ(s->allVotes().size(), 1);
        EXPECT_EQ(s->ptrTotalAnswers()->getTotalNumberOfVotes(), row.taken ? 1 : 0);
        EXPECT_EQ(s->votesByClicker().contains("0A000001"), row.taken);
        EXPECT_EQ(order, row.taken ? QStringList{"answer 0A000001 0 0"} : QStringList{});
        // The session is destroyed here by hand, before the counter is read and while deleted
        // still exists. At the end of the scope deleted would go first, as it was declared later.
        s.reset();
        EXPECT_EQ(deleted, 1); // dropped or not, the session deletes it
    }
}

TEST_F(VoteSessionTest, OnlyAStartedOrFinishedSessionTakesVotes)
{
    auto s = session(IVoteConstants::MC);
    LogCapture log;
    // Kept in the full list, but neither counted nor announced, because the session has not
    // started.
    s->addVote(makeVote("0A000001", "A", IVoteConstants::MC));
    EXPECT_TRUE(log.has("Received vote while voteStatus == NotStarted !"));
    EXPECT_EQ(s->allVotes().size(), 1);
    EXPECT_EQ(s->ptrTotalAnswers()->getTotalNumberOfVotes(), 0);
    EXPECT_TRUE(order.isEmpty());

    // Takes the session through its states in order; the events this raises are cleared before the
    // late vote.
    s->setVoteStatus(IVoteSessionMutators::Running);
    s->setVoteStatus(IVoteSessionMutators::Stopping);
    s->setVoteStatus(IVoteSessionMutators::Finished);
    order.clear();
    // A vote that arrives after the end is logged and still counted and announced. The total is 1
    // because the early vote stays out for good.
    s->addVote(makeVote("0A000002", "C", IVoteConstants::MC));
    EXPECT_TRUE(log.has("Received votes while voteStatus == Finished !"));
    EXPECT_EQ(s->ptrTotalAnswers()->getTotalNumberOfVotes(), 1);
    EXPECT_EQ(order, QStringList{"answer 0A000002 0 0"});
}

TEST_F(VoteSessionTest, TextVotesNeedTextAndCountOnlyInTheirOwnMode)
{
    // Announced and counted are separate results: a vote can pass the checks of its own mode and
    // raise the event without entering the tally of a session in another mode.
    struct Row
    {
        IVoteConstants::VoteMode sessionMode;
        IVoteConstants::VoteMode voteMode;
        const char *answer;
        bool remoteVk;
        bool announced;
        bool counted;
    };
    // The match between modes is not symmetric: a long answer session counts a short answer vote,
    // while a short answer session only announces a long one. Blank text fails in the AN and LA
    // rows, but "  " sent as a numeric vote is announced, since the check follows the vote's mode
    // and not the session's.
    const Row rows[] = {
        {IVoteConstants::AN, IVoteConstants::AN, "cat", false, true, true},
        {IVoteConstants::AN, IVoteConstants::AN, " \t ", false, false, false},
        {IVoteConstants::AN, IVoteConstants::AN, "C", true, false, false},
        {IVoteConstants::LA, IVoteConstants::LA, "a long one", false, true, true},
        {IVoteConstants::LA, IVoteConstants::LA, "  ", false, false, false},
        {IVoteConstants::LA, IVoteConstants::AN, "short", false, true, true},
        {IVoteConstants::AN, IVoteConstants::LA, "long", false, true, false},
        {IVoteConstants::NU, IVoteConstants::NU, "42", false, true, true},
        {IVoteConstants::NU, IVoteConstants::NU, "4", true, false, false},
        // Passes its own mode's checks, counts nowhere else, is still announced.
        {IVoteConstants::NU, IVoteConstants::MC, "A", false, true, false},
        {IVoteConstants::AN, IVoteConstants::NU, "  ", false, true, false}, // checked by its own mode
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(QStringLiteral("%1 in %2: '%3'")
                         .arg(QChar(row.voteMode), QChar(row.sessionMode), QString::fromLatin1(row.answer))
                         .toStdString());
        auto s = started(row.sessionMode);
        s->addVote(makeVote("0B000001", row.answer, row.voteMode, row.remoteVk));
        EXPECT_EQ(order, row.announced ? QStringList{"answer 0B000001 0 0"} : QStringList{});
        // An uncounted vote leaves the remote's used answer empty, so this result must be the
        // opposite of counted.
        EXPECT_EQ(s->ptrTotalAnswers()->getUsedAnswer("0B000001").isEmpty(), !row.counted);
        EXPECT_EQ(s->votesByClicker().contains("0B000001"), row.counted);
    }
}

TEST_F(VoteSessionTest, SelfPacedVotesMustBelongToTheSessionsQuiz)
{
    struct Row
    {
        const char *answer;
        bool remoteVk;
        int quizId;
        int question;
        bool taken;
    };
    // One row passes: text present, quiz 77 and question 2. The others each change one thing:
    // question 0, quiz id -1 or 78, blank text, or the remoteVk flag.
    const Row rows[] = {
        {"yes", false, 77, 2, true},  {"yes", false, 77, 0, false}, {"yes", false, -1, 2, false},
        {"yes", false, 78, 2, false}, {"  ", false, 77, 2, false},  {"A", true, 77, 2, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(QStringLiteral("quiz %1 question %2").arg(row.quizId).arg(row.question).toStdString());
        // The session has 3 questions and quiz id 77, the id a vote must carry.
        auto s = started(IVoteConstants::AN_QUIZ, 3, 77);
        s->addVote(
            makeVote("0C000001", row.answer, IVoteConstants::AN_QUIZ, row.remoteVk, false, row.quizId, row.question));
        EXPECT_EQ(order, row.taken ? QStringList{"answer 0C000001 1 2"} : QStringList{});
        // value() gives an empty map for a question without votes, so the check also works for
        // refused rows and adds no entry.
        EXPECT_EQ(s->sppVotesByQuestion().value(2).contains("0C000001"), row.taken);
        // Quiz votes are filed by question and stay out of the general map, even when they are
        // taken.
        EXPECT_TRUE(s->votesByClicker().isEmpty());
    }
}

TEST_F(VoteSessionTest, ARemoteIsInTheAcceptedOrTheRejectedMapByItsLatestVote)
{
    auto s = started(IVoteConstants::NU);
    s->addVote(makeVote("0D000001", "12", IVoteConstants::NU));
    // The pointer is kept to follow this very object when later votes take its place.
    IVoteElement *accepted = s->votesByClicker().value("0D000001");
    ASSERT_NE(accepted, nullptr);

    // The remote leaves the accepted map although its earlier answer was valid: the latest vote
    // decides. The replaced vote is moved to the completed votes and not deleted, as the pointer
    // comparison shows.
    s->addVote(makeVote("0D000001", "", IVoteConstants::NU)); // does not convert to a number
    EXPECT_FALSE(s->votesByClicker().contains("0D000001"));
    ASSERT_TRUE(s->rejectedVotesByClicker().contains("0D000001"));
    EXPECT_EQ(s->rejectedVotesByClicker().value("0D000001")->getVoteAnswer(), "");
    EXPECT_EQ(s->completedVotes().values("0D000001"), QList<IVoteElement *>{accepted});

    // A valid number brings the remote back and clears its rejected entry, so it is never in both
    // maps after a vote.
    s->addVote(makeVote("0D000001", "7", IVoteConstants::NU));
    EXPECT_FALSE(s->rejectedVotesByClicker().contains("0D000001"));
    EXPECT_EQ(s->votesByClicker().value("0D000001")->getVoteAnswer(), "7");
    // Two votes have been replaced by now. values() gives the most recent insertion first, so the
    // first accepted vote is last.
    EXPECT_EQ(s->completedVotes().values("0D000001").size(), 2);
    EXPECT_EQ(s->completedVotes().values("0D000001").last(), accepted); // newest first
}

TEST_F(VoteSessionTest, ListsARemotesSelfPacedVotesPerQuestionNewestFirst)
{
    auto s = started(IVoteConstants::AN_QUIZ, 3, 5);
    s->addVote(makeVote("0E000001", "first", IVoteConstants::AN_QUIZ, false, false, 5, 1));
    s->addVote(makeVote("0E000001", "second", IVoteConstants::AN_QUIZ, false, false, 5, 2));
    s->addVote(makeVote("0E000001", "again", IVoteConstants::AN_QUIZ, false, false, 5, 1));
    s->addVote(makeVote("0E000002", "other", IVoteConstants::AN_QUIZ, false, false, 5, 1));

    IVoteSession::QuizVoteLists out;
    // An entry already present for question 3 must survive, since the call adds to the map it is
    // given.
    out[3][QStringLiteral("earlier")] = {};
    s->getQuizFullVoteListByClickerId(QStringLiteral("0E000001"), out);

    EXPECT_EQ(out.keys(), (QList<int>{1, 2, 3})); // not emptied first
    QStringList q1;
    for (IVoteElement *v : out[1].value("0E000001"))
        q1 << QString::fromStdString(v->getVoteAnswer());
    // Both answers to question 1 are listed, "again" before "first"; a later vote does not remove
    // the earlier one from this list.
    EXPECT_EQ(q1, (QStringList{"again", "first"}));
    // The second remote also voted on question 1 and must not appear, as the list was asked for
    // one clicker.
    EXPECT_EQ(out[1].keys(), QStringList{"0E000001"});
    ASSERT_EQ(out[2].value("0E000001").size(), 1);
    EXPECT_EQ(out[2].value("0E000001").first()->getVoteAnswer(), "second");
}

TEST_F(VoteSessionTest, PrecisionRequestsStayInsideEachQuestionTypesBounds)
{
    struct Row
    {
        IVoteConstants::VoteMode mode;
        bool categorized;
        int request;
        bool passed;
        const char *logLine;
    };
    // The limits depend on the chart as well as on the mode. As a histogram a numeric session
    // takes 3 and refuses 2 and 11; with the other chart type it takes 1 and refuses 9. A short
    // answer session takes 4 and refuses 0 and 17. The MC and LA sessions refuse 4 with the same
    // message.
    const Row rows[] = {
        {IVoteConstants::AN, true, 17, false, "Change precision out of bound for alphanumeric question 17"},
        {IVoteConstants::AN, true, 0, false, "Change precision out of bound for alphanumeric question 0"},
        {IVoteConstants::AN, true, 4, true, "ChangePrecision alphanumeric mode"},
        {IVoteConstants::NU, true, 9, false, "Change precision out of bound for numeric question 9"},
        {IVoteConstants::NU, true, 1, true, "ChangePrecision numeric mode"},
        {IVoteConstants::NU, false, 2, false, "Histogram Change precision out of bound for numeric question 2"},
        {IVoteConstants::NU, false, 3, true, "Histogram ChangePrecision numeric mode"},
        {IVoteConstants::NU, false, 11, false, "Histogram Change precision out of bound for numeric question 11"},
        {IVoteConstants::MC, true, 4, false, "Error: trying to change precision for a not allowed question type"},
        {IVoteConstants::LA, true, 4, false, "Error: trying to change precision for a not allowed question type"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.logLine);
        // Has to come before the session is built, since a numeric session takes its chart type
        // from the settings.
        settings.setChartType(row.categorized);
        auto s = started(row.mode);
        const unsigned int before = s->getPrecision();
        // If the request equalled the starting precision, an accepted and a refused request could
        // not be told apart.
        ASSERT_NE(before, static_cast<unsigned int>(row.request));
        // Gives the session something to lose, so the last check shows that the request itself
        // empties the correct answers.
        s->setCorrectAnswer(QStringLiteral("x"));
        LogCapture log;
        s->changePrecision(row.request, 0);
        EXPECT_TRUE(log.has(row.logLine)) << log.lines().join('|').toStdString();
        EXPECT_EQ(s->getPrecision(), row.passed ? static_cast<unsigned int>(row.request) : before);
        EXPECT_TRUE(s->getCorrectAnswers().isEmpty()); // emptied also when refused
    }
}

TEST_F(VoteSessionTest, SwitchingTheNumericChartRecountsUnderTheNewType)
{
    settings.setChartType(true);
    // The bin count is set before the session exists and must turn up as its precision once the
    // chart becomes a histogram.
    settings.setNumBins(6);
    auto s = started(IVoteConstants::NU);
    s->setCorrectAnswer(QStringLiteral("42"));
    // False selects the histogram. The precision now comes from the bins, and the correct answers
    // are dropped because they belonged to the former grouping.
    s->setChartTypeNotHisto(false, 0);
    EXPECT_FALSE(s->isChartTypeNotHisto());
    EXPECT_EQ(s->getPrecision(), 6u); // now the bin count
    EXPECT_TRUE(s->getCorrectAnswers().isEmpty());
}

TEST_F(VoteSessionTest, CorrectAnswersAreExactTextsAndReachTheStack)
{
    auto s = started(IVoteConstants::MC);
    s->setCorrectAnswer(QStringLiteral("A"));
    s->setCorrectAnswer(QStringLiteral("C"));
    EXPECT_TRUE(s->isACorrectAnswer(QStringLiteral("A")));
    // The comparison is by exact text, so "a" does not match "A", although a vote accepts either
    // case.
    EXPECT_FALSE(s->isACorrectAnswer(QStringLiteral("a")));
    QStringList correct = s->getCorrectAnswers();
    // Sorted so that the check does not depend on the order in which the session returns them.
    correct.sort();
    EXPECT_EQ(correct, (QStringList{"A", "C"}));

    s->unsetCorrectAnswer(QStringLiteral("A"));
    EXPECT_FALSE(s->isACorrectAnswer(QStringLiteral("A")));
    // Each change is passed on at once under the session's id, 4, and unsetting A leaves C alone.
    EXPECT_EQ(stack.calls, (QStringList{"export 4 A", "export 4 C", "unexport 4 A"}));
}

TEST_F(VoteSessionTest, AsksItsStackAboutRegistrationAndUsage)
{
    stack.registered << QStringLiteral("0A1B2C3D");
    auto s = started(IVoteConstants::MC);
    LogCapture log;
    EXPECT_TRUE(s->isRegisteredRemote(QStringLiteral("0A1B2C3D")));
    EXPECT_FALSE(s->isRegisteredRemote(QStringLiteral("0a1b2c3d")));
    EXPECT_TRUE(log.has("is Registered Remote?? \"0A1B2C3D\" : true"));
    EXPECT_TRUE(log.has("is Registered Remote?? \"0a1b2c3d\" : false"));

    // The registration reaches the tally's registered counts.
    s->addVote(makeVote("0A1B2C3D", "B", IVoteConstants::MC));
    s->addVote(makeVote("0F000001", "B", IVoteConstants::MC));
    // One of the two remotes is known to the stack, so the registered count is 1 while the total
    // is 2.
    EXPECT_EQ(s->ptrTotalAnswers()->getTotalNumberOfVotesRegistered(), 1u);
    EXPECT_EQ(s->ptrTotalAnswers()->getTotalNumberOfVotes(), 2);

    s->registerUsage();
    s->unregisterUsage();
    EXPECT_EQ(stack.calls, (QStringList{"registerUsage", "unregisterUsage"}));

    // A session without a stack must answer that no remote is registered instead of using the null
    // pointer.
    ClockedVoteSession orphan(1, IVoteConstants::MC, false, false, 1, &events, &settings, nullptr, 0, 0);
    EXPECT_FALSE(orphan.isRegisteredRemote(QStringLiteral("0A1B2C3D")));
}

TEST(VoteEventsQtTest, EachEventEmitsItsSignalWithItsArguments)
{
    VoteEventsQt events;
    // The calls go through the interface, the type a session is given, so the overrides are what
    // is tested.
    IVoteEvents &sink = events;
    QSignalSpy answer(&events, &VoteEventsQtSignals::voteAnswerReceivedSignal);
    QSignalSpy started(&events, &VoteEventsQtSignals::voteStartedSignal);
    QSignalSpy stopping(&events, &VoteEventsQtSignals::voteStoppingSignal);
    QSignalSpy stopped(&events, &VoteEventsQtSignals::voteStoppedSignal);
    QSignalSpy registered(&events, &VoteEventsQtSignals::registerRemoteSignal);
    QSignalSpy unregistered(&events, &VoteEventsQtSignals::unregisterRemoteSignal);
    QSignalSpy captured(&events, &VoteEventsQtSignals::captureRemoteIDSignal);

    sink.voteAnswerReceived(QStringLiteral("0A1B2C3D"), true, 3);
    sink.voteStarted();
    sink.voteStopping();
    sink.voteStopped();
    sink.registerRemote(QStringLiteral("1234"), QStringLiteral("0A1B2C3D"));
    sink.unregisterRemote(QStringLiteral("0A1B2C3D"));
    sink.captureRemoteID(QStringLiteral("5678"), QStringLiteral("00FF00FF"));

    ASSERT_EQ(answer.count(), 1);
    // The arguments are compared as one list, which fixes their order and their types. Signals
    // without arguments are checked by count alone.
    EXPECT_EQ(answer.at(0), (QVariantList{QStringLiteral("0A1B2C3D"), true, 3}));
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(stopping.count(), 1);
    EXPECT_EQ(stopped.count(), 1);
    ASSERT_EQ(registered.count(), 1);
    EXPECT_EQ(registered.at(0), (QVariantList{QStringLiteral("1234"), QStringLiteral("0A1B2C3D")}));
    ASSERT_EQ(unregistered.count(), 1);
    EXPECT_EQ(unregistered.at(0), QVariantList{QStringLiteral("0A1B2C3D")});
    ASSERT_EQ(captured.count(), 1);
    EXPECT_EQ(captured.at(0), (QVariantList{QStringLiteral("5678"), QStringLiteral("00FF00FF")}));
}

TEST_F(VoteSessionTest, VotesFedOnAListenerThreadReachTheGuiThreadQueued)
{
    auto s = started(IVoteConstants::AN);
    // Lives on the test's thread. A signal raised on another thread is therefore queued for this
    // thread instead of running the slot on the listener.
    QObject receiver;
    QStringList received;
    bool allOnGuiThread = true;
    QObject::connect(&events, &VoteEventsQtSignals::voteAnswerReceivedSignal, &receiver,
                     [&](const QString &id, bool, int) {
                         // Combined with the earlier results, so one call on the wrong thread
                         // keeps the flag false to the end.
                         allOnGuiThread = allOnGuiThread && QThread::currentThread() == receiver.thread();
                         received << id;
                     });

    std::thread listener([&s] {
        // Each vote has its own clicker id, padded to eight digits: 0 gives "00000000" and 49
        // gives "00000049". With repeated ids later votes would replace earlier ones and the total
        // would be below 50.
        for (int i = 0; i < 50; ++i)
            s->addVote(makeVote(QStringLiteral("%1").arg(i, 8, 10, QChar('0')).toLatin1().constData(), "word",
                                IVoteConstants::AN));
    });
    // After this the listener no longer touches the session, so the checks below need no lock.
    listener.join();
    // The queued calls run when this thread handles its events, not during the join, so they have
    // to be waited for.
    ASSERT_TRUE(waitUntil([&] { return received.size() == 50; }));
    EXPECT_TRUE(allOnGuiThread);
    // Queued calls from one thread to one receiver arrive in the order they were raised, so the
    // first and last id are known.
    EXPECT_EQ(received.first(), "00000000");
    EXPECT_EQ(received.last(), "00000049");
    EXPECT_EQ(s->ptrTotalAnswers()->getTotalNumberOfVotes(), 50);
}
