// A class left open by a killed run is resumed after the next sign-in: the
// votes the kill left on disk go with the resumed class's own, by one
// uploader, whichever of the sign-in's replay and the resumed class starts
// first. The cloud ends at each student's last answer, and a vote of the
// class that runs again is never set aside as one of a class that ended.

#include "ClickerCloudRig.h"
#include "JournalOnDisk.h"
#include "LogGate.h"
#include "QuorixUSB/gateway/QuorixGateway.h"
#include "QuorixUSB/gateway/VoteHandler.h"
#include "QuorixUSB/gateway/VoteHandlerJournal.h"
#include "RemoteBatchVotes.h"
#include "VoteEvents.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace resumedclass {

using namespace voteevents;
using testcloud::TestCloudClicker;
using testcloud::TestCloudFault;
using testcloud::TestCloudRequest;

constexpr const char *kResumedInstructor = "instructor-A";
const uint32_t kStudentX = 0x40000001u;
const uint32_t kStudentY = 0x40000002u;
const uint32_t kStudentZ = 0x40000003u; // of another class
const uint32_t kStudentW = 0x40000004u;

class ResumedClass : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start()) << rig.cloud.lastError();
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QStringLiteral("/held-clicker-votes");
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    void TearDown() override
    {
        EXPECT_TRUE(waitUntil([] { return VoteHandler::liveUploaders() == 0; }));
    }

    // What the uploader of class session `classSession` labels its votes
    // with while a question of its activity runs: the application names the
    // class session as the question's meeting, the activity as its session.
    ClickerUploadBody::Context contextOf(const char *classSession, const char *activity) const
    {
        ClickerUploadBody::Context context;
        context.sessionId = activity;
        context.sessionOther = "other";
        context.sessionType = 2;
        context.courseId = "C-1";
        context.meetingId = classSession;
        context.activityId = activity;
        context.attendanceId = "T-1";
        context.questionId = "Q-1";
        context.questionType = 4;
        return context;
    }

    VoteHandlerHeldEvents batchOf(const char *classSession, const std::vector<QuorixEventData> &votes,
                                  const char *activity = "A-1") const
    {
        VoteHandlerHeldEvents batch{contextOf(classSession, activity), true, {}};
        for (const QuorixEventData &vote : votes)
            batch.events.push_back(VoteHandlerQueueNode{vote, 4});
        return batch;
    }

    // The file a run killed while it held `held` leaves, last written
    // `age` ago.
    void leftByAKilledRun(const std::list<VoteHandlerHeldEvents> &held, std::chrono::seconds age = {},
                          const VoteHandlerJournal::TakenAnswers &taken = {})
    {
        const VoteHandlerJournal::Addresses addresses{QByteArray::fromStdString(rig.serverUrl()),
                                                      QByteArray::fromStdString(rig.remoteServiceUrl()),
                                                      kResumedInstructor};
        QFile file(folder + QStringLiteral("/held-") + QUuid::createUuid().toString(QUuid::WithoutBraces)
                   + QStringLiteral(".json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray bytes = VoteHandlerJournal::encode(addresses, held, VoteHandler::RETRY_DELAY_FIRST_MS, taken);
        ASSERT_EQ(file.write(bytes), bytes.size());
        ASSERT_TRUE(file.flush()); // the write goes before the time is set
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-age.count()), QFileDevice::FileModificationTime));
    }

    VoteHandler *newUploader(const char *classSession, bool allSessions, int retryDelayMs, const char *course = "C-1")
    {
        auto *handler =
            new VoteHandler(2, classSession, "other", rig.serverUrl().c_str(), rig.remoteServiceUrl().c_str(),
                            rig.accessToken.c_str(), nullptr, "desktop", "tag", true, true);
        handler->useServices(rig.services());
        handler->keepHeldVotesIn(folder, kResumedInstructor, allSessions);
        handler->setRetryDelays(retryDelayMs, retryDelayMs);
        handler->setRefusedKeptAfterStop(kKeptAfterStopMs);
        if (!allSessions)
            handler->setQuestionInfo(course, classSession, "A-1", "T-1", "Q-1", {}, "A-1", true);
        return handler;
    }

    // The sign-in's replay, as the gateway starts it: told to stop at once,
    // it takes up every session's file. True once it has.
    bool signInReplay(int retryDelayMs)
    {
        const qsizetype before = adoptions();
        VoteHandler *replay = newUploader("", true, retryDelayMs);
        replay->start();
        replay->shutdown();
        return waitUntil([&] { return adoptions() > before; });
    }

    // The resumed class's uploader, with the answers cast since the resume.
    VoteHandler *resume(const std::vector<QuorixEventData> &votes)
    {
        VoteHandler *session = newUploader("M-1", false, kSessionRetryMs);
        for (const QuorixEventData &vote : votes)
            session->queueStationEvent(vote, 4);
        session->start();
        return session;
    }

    qsizetype adoptions() const { return log.lines().filter(QStringLiteral("held before are sent again")).size(); }

    // The answer of `remote` the cloud kept: the last it took.
    std::string keptAnswerTime(uint32_t remote) const
    {
        std::string kept;
        for (const CastVote &vote : votesTaken(rig.clicker.remoteBatches())) {
            if (vote.remote == remoteText(remote))
                kept = vote.time;
        }
        return kept;
    }

    static std::string timeText(int64_t stamp) { return ClickerUploadBody::eventTimeText(stamp).toStdString(); }

    // Whether `post` carries `vote` of `remote`.
    static bool carries(const TestCloudRequest &post, uint32_t remote, const QuorixEventData &vote)
    {
        for (const CastVote &cast : votesTaken({post})) {
            if (cast.remote == remoteText(remote) && cast.time == timeText(vote.timestamp))
                return true;
        }
        return false;
    }

    // The held votes' files of `folder` as they stand: what a kill now would
    // leave.
    static std::vector<QByteArray> leftByAKillNow(const QString &folder)
    {
        std::vector<QByteArray> left;
        for (const QString &name :
             QDir(folder).entryList({QStringLiteral("held-*.json"), QStringLiteral("claimed-*.json")}, QDir::Files)) {
            QFile file(folder + QLatin1Char('/') + name);
            if (file.open(QIODevice::ReadOnly))
                left.push_back(file.readAll());
        }
        return left;
    }

    // What a kill leaves on disk as the first post carrying `vote` of
    // `remote` reaches the cloud: filled on the cloud's thread.
    struct LeftAtPost
    {
        std::mutex lock;
        std::vector<QByteArray> left;
        bool seen = false;
    };

    // Routes the cloud's remote batch posts through a snapshot of the held
    // votes' files at the first post carrying `vote` of `remote`, then
    // answers them as before.
    std::shared_ptr<LeftAtPost> leftAtPostCarrying(uint32_t remote, const QuorixEventData &vote)
    {
        const std::string path = TestCloudClicker::REMOTE_BATCH_POST;
        auto atPost = std::make_shared<LeftAtPost>();
        const testcloud::TestCloudRouter::Match service = rig.cloud.router().take("POST", path);
        rig.cloud.addRoute(
            "POST", path,
            [=, journals = folder, answer = service.handler](const TestCloudRequest &request) {
                if (carries(request, remote, vote)) {
                    std::lock_guard<std::mutex> lock(atPost->lock);
                    if (!atPost->seen)
                        atPost->left = leftByAKillNow(journals);
                    atPost->seen = true;
                }
                return answer(request);
            },
            service.policy);
        return atPost;
    }

    // Whether what `left` holds brings the next run's cloud to an older
    // answer of `remote` than `last`: a file holds an older one, and none
    // says the cloud took one cast since.
    static bool bringsBackAnOlderAnswer(const std::vector<QByteArray> &left, uint32_t remote,
                                        const QuorixEventData &last)
    {
        bool older = false;
        bool takenSince = false;
        for (const QByteArray &bytes : left) {
            VoteHandlerJournal::Addresses addresses;
            std::list<VoteHandlerHeldEvents> held;
            VoteHandlerJournal::TakenAnswers taken;
            if (!VoteHandlerJournal::decode(bytes, addresses, held, nullptr, &taken))
                continue;
            for (const VoteHandlerHeldEvents &batch : held) {
                for (const VoteHandlerQueueNode &node : batch.events)
                    older = older
                            || (node.event.data.student_vote_string.remote_id == remote
                                && node.event.timestamp < last.timestamp);
            }
            for (const auto &klass : taken) {
                for (const auto &answer : klass.second)
                    takenSince = takenSince || answer.second >= last.timestamp;
            }
        }
        return older && !takenSince;
    }

    static std::string afresh(const char *id)
    {
        return std::string(id) + '-' + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    }

    QStringList files(const QString &pattern = QStringLiteral("*.json")) const
    {
        return QDir(folder).entryList({pattern}, QDir::Files);
    }

    // The replay tries again far later than the class's uploader: the cloud
    // back, the class's votes reach it first.
    static constexpr int kReplayRetryMs = 1500;
    static constexpr int kSessionRetryMs = 100;
    static constexpr int kKeptAfterStopMs = 300;

    LogCapture log;
    ClickerCloudRig rig;
    QTemporaryDir dir;
    QString folder;
};

// Student X answered C, the cloud away, and the run was killed; after the
// restart X answers D in the resumed class. With the cloud back it keeps D,
// in either order of the sign-in's replay and the resume.
TEST_F(ResumedClass, TheCloudKeepsTheAnswerCastAfterTheRestart)
{
    const std::string path = TestCloudClicker::REMOTE_BATCH_POST;
    const QuorixEventData beforeKill = voteString("C", kStudentX, kTime);
    const QuorixEventData otherStudent = voteString("A", kStudentY, kTime + 1000);
    const QuorixEventData afterRestart = voteString("D", kStudentX, kTime + 60000);
    const struct
    {
        const char *name;
        bool replayFirst;
        // The killed run's file: its class's votes alone, or, a replay's,
        // beside another class's.
        std::list<VoteHandlerHeldEvents> left;
    } cases[] = {
        {"the sign-in's replay, then the resume", true, {batchOf("M-1", {beforeKill, otherStudent})}},
        {"the resume, then the sign-in's replay",
         false,
         {batchOf("M-2", {voteString("B", kStudentZ, kTime - 5000)}, "A-2"),
          batchOf("M-1", {beforeKill, otherStudent})}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        rig.clicker.clear();
        leftByAKilledRun(c.left);
        rig.cloud.setFault("POST", path, TestCloudFault::withStatus(503));
        VoteHandler *session = nullptr;
        if (c.replayFirst) {
            ASSERT_TRUE(signInReplay(kReplayRetryMs)) << "the replay took up nothing";
            session = resume({afterRestart});
        } else {
            session = resume({afterRestart});
            ASSERT_TRUE(waitUntil([&] { return session->heldCount() >= 1; }));
            ASSERT_TRUE(signInReplay(kReplayRetryMs)) << "the replay took up nothing";
        }
        ASSERT_TRUE(waitUntil([&] { return rig.cloud.requests("POST", path).size() >= 2; }));
        rig.cloud.clearScripts("POST", path);
        // Everything delivered, nothing left on disk and the replay gone:
        // nothing comes after.
        ASSERT_TRUE(waitUntil([&] {
            return VoteHandler::undeliveredInAllUploaders() == 0 && VoteHandler::liveUploaders() == 1
                   && files().isEmpty();
        })) << files().join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(keptAnswerTime(kStudentX), timeText(afterRestart.timestamp)) << "the cloud keeps X's older answer";
        EXPECT_EQ(keptAnswerTime(kStudentY), timeText(otherStudent.timestamp));
        QSignalSpy destroyed(session, &QObject::destroyed);
        session->shutdown();
        ASSERT_TRUE(destroyed.wait(kWaitMs));
    }
}

// The cloud refuses the killed run's vote past the time a vote of an ended
// class is still tried after the sign-in: the class runs again, so the vote
// is not set aside, and it arrives once the cloud takes it.
TEST_F(ResumedClass, ItsHeldVoteArrivesOnceTheRefusalEnds)
{
    const std::string path = TestCloudClicker::REMOTE_BATCH_POST;
    const QuorixEventData beforeKill = voteString("C", kStudentX, kTime);
    leftByAKilledRun({batchOf("M-1", {beforeKill})});
    rig.cloud.setFault("POST", path, TestCloudFault::withStatus(400));
    ASSERT_TRUE(signInReplay(kSessionRetryMs)) << "the replay took up nothing";
    const auto signedInAt = std::chrono::steady_clock::now();
    VoteHandler *session = resume({});
    const auto refusedSince = [&] {
        std::size_t refused = 0;
        for (const TestCloudRequest &post : rig.cloud.requests("POST", path))
            refused += post.receivedSteady > signedInAt + std::chrono::milliseconds(2 * kKeptAfterStopMs);
        return refused;
    };
    // Refused again well past that time, or set aside.
    ASSERT_TRUE(waitUntil([&] { return refusedSince() >= 2 || !files(QStringLiteral("refused-*.json")).isEmpty(); }));
    EXPECT_TRUE(files(QStringLiteral("refused-*.json")).isEmpty())
        << "set aside: " << files().join(QLatin1Char(',')).toStdString();

    rig.cloud.clearScripts("POST", path);
    EXPECT_TRUE(waitUntil([&] { return keptAnswerTime(kStudentX) == timeText(beforeKill.timestamp); }))
        << "the vote never reached the cloud";
    QSignalSpy destroyed(session, &QObject::destroyed);
    session->shutdown();
    ASSERT_TRUE(destroyed.wait(kWaitMs));
    EXPECT_TRUE(waitUntil([&] { return files().isEmpty(); })) << files().join(QLatin1Char(',')).toStdString();
}

// The cloud refuses the killed run's vote the whole time. The replay holds
// it, trying on its back-off, as long as its class may run again: resumed
// long past the time a vote of an ended class is still tried, the class gets
// the vote, which arrives once the refusal ends; a class that ended for good
// (its end taken, or another class of its course running) has its vote set
// aside only that time after its end.
TEST_F(ResumedClass, AHeldVoteIsSetAsideOnlyOnceItsClassEndedForGood)
{
    const std::string path = TestCloudClicker::REMOTE_BATCH_POST;
    enum class Then { Resumed, EndTaken, AnotherClassOfItsCourse };
    const struct
    {
        const char *name;
        const char *course;
        const char *classSession;
        Then then;
    } cases[] = {
        {"resumed late", "C-1", "M-1", Then::Resumed},
        {"its end taken", "C-2", "M-9", Then::EndTaken},
        {"another class of its course started", "C-3", "M-8", Then::AnotherClassOfItsCourse},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        rig.clicker.clear();
        const QuorixEventData beforeKill = voteString("C", kStudentX, kTime);
        // Which classes ended stays known for the whole process, and a
        // class session's id never comes back once it ended: a run of the
        // case again names its class and course afresh.
        const std::string course = afresh(c.course);
        const std::string classSession = afresh(c.classSession);
        VoteHandlerHeldEvents left = batchOf(classSession.c_str(), {beforeKill});
        left.context.courseId = QByteArray::fromStdString(course);
        leftByAKilledRun({left});
        rig.cloud.setFault("POST", path, TestCloudFault::withStatus(400));
        ASSERT_TRUE(signInReplay(kSessionRetryMs)) << "the replay took up nothing";
        const auto signedInAt = std::chrono::steady_clock::now();
        const auto refusedSince = [&](std::chrono::steady_clock::time_point since) {
            std::size_t refused = 0;
            for (const TestCloudRequest &post : rig.cloud.requests("POST", path))
                refused += post.receivedSteady > since;
            return refused;
        };
        const auto setAside = [&] { return !files(QStringLiteral("refused-*.json")).isEmpty(); };
        // Still tried well past that time after the sign-in, or set aside.
        ASSERT_TRUE(waitUntil([&] {
            return refusedSince(signedInAt + std::chrono::milliseconds(3 * kKeptAfterStopMs)) >= 2 || setAside();
        }));
        ASSERT_FALSE(setAside()) << "set aside before its class ended: "
                                 << files().join(QLatin1Char(',')).toStdString();
        if (c.then == Then::Resumed) {
            VoteHandler *session = newUploader(classSession.c_str(), false, kSessionRetryMs, course.c_str());
            session->start();
            rig.cloud.clearScripts("POST", path);
            EXPECT_TRUE(waitUntil([&] { return keptAnswerTime(kStudentX) == timeText(beforeKill.timestamp); }))
                << "the vote never reached the cloud";
            QSignalSpy destroyed(session, &QObject::destroyed);
            session->shutdown();
            ASSERT_TRUE(destroyed.wait(kWaitMs));
        } else {
            const auto endedAt = std::chrono::steady_clock::now();
            VoteHandler *next = nullptr;
            if (c.then == Then::EndTaken)
                API_classEnded(classSession.c_str());
            else
                next = newUploader(afresh("M-7").c_str(), false, kSessionRetryMs, course.c_str());
            if (next)
                next->start();
            EXPECT_TRUE(waitUntil(setAside)) << "never set aside after its class ended";
            EXPECT_GE(std::chrono::steady_clock::now() - endedAt, std::chrono::milliseconds(kKeptAfterStopMs))
                << "set aside sooner than that time after its end";
            EXPECT_GE(refusedSince(endedAt), 1u) << "not tried after its class ended";
            EXPECT_TRUE(keptAnswerTime(kStudentX).empty());
            rig.cloud.clearScripts("POST", path);
            if (next)
                next->shutdown();
        }
        EXPECT_TRUE(waitUntil([&] { return VoteHandler::liveUploaders() == 0; }));
        EXPECT_TRUE(files(QStringLiteral("held-*.json")).isEmpty()) << files().join(QLatin1Char(',')).toStdString();
        for (const QString &name : files())
            QFile::remove(folder + QLatin1Char('/') + name);
    }
}

// The sign-in's replay has claimed the killed run's file (X's answer C) and
// stands before telling which classes it holds when the resumed class's
// uploader starts with X's later answer D. The class waits for it: what a
// kill leaves the moment the cloud takes D never brings C back.
TEST_F(ResumedClass, AReplayTakingUpAFileHoldsItsClassBackFromTheStart)
{
    const QuorixEventData beforeKill = voteString("C", kStudentX, kTime);
    const QuorixEventData afterRestart = voteString("D", kStudentX, kTime + 60000);
    leftByAKilledRun({batchOf("M-1", {beforeKill})});
    const std::shared_ptr<LeftAtPost> atTake = leftAtPostCarrying(kStudentX, afterRestart);
    LogGate gate(QStringLiteral("held before are sent again"));
    ASSERT_TRUE(signInReplay(kSessionRetryMs)) << "the replay took up nothing";
    ASSERT_TRUE(gate.waitHeld());
    VoteHandler *session = resume({afterRestart});
    ASSERT_TRUE(waitUntil([&] {
        return !keptAnswerTime(kStudentX).empty()
               || log.count(QStringLiteral("wait while another uploader holds votes of their class")) > 0;
    }));
    gate.open();
    ASSERT_TRUE(waitUntil([&] {
        return keptAnswerTime(kStudentX) == timeText(afterRestart.timestamp)
               && VoteHandler::undeliveredInAllUploaders() == 0;
    })) << "D never reached the cloud";
    QSignalSpy destroyed(session, &QObject::destroyed);
    session->shutdown();
    ASSERT_TRUE(destroyed.wait(kWaitMs));
    std::lock_guard<std::mutex> lock(atTake->lock);
    ASSERT_TRUE(atTake->seen);
    EXPECT_FALSE(bringsBackAnOlderAnswer(atTake->left, kStudentX, afterRestart))
        << "a kill as the cloud took D leaves C for the next run, with nothing saying D was taken";
}

// The resumed class's uploader cannot claim what the sign-in's replay
// handed it at its first try (the file's lock held elsewhere a moment): it
// waits, tries again, and Y's held answer arrives; none is left on disk.
TEST_F(ResumedClass, AHandOverNotClaimedAtTheFirstTryIsTakenUpOnceItCanBe)
{
    const std::string path = TestCloudClicker::REMOTE_BATCH_POST;
    const QuorixEventData otherClass = voteString("B", kStudentZ, kTime - 5000);
    const QuorixEventData heldY = voteString("A", kStudentY, kTime + 1000);
    const QuorixEventData afterRestart = voteString("D", kStudentX, kTime + 60000);
    const QuorixEventData later = voteString("B", kStudentW, kTime + 70000);
    leftByAKilledRun({batchOf("M-2", {otherClass}, "A-2"), batchOf("M-1", {heldY})});
    // The cloud takes every post and holds its answer back until told: the
    // class's uploader stands in its post of D meanwhile.
    auto answer = std::make_shared<std::atomic<bool>>(false);
    rig.cloud.setFault(
        "POST", path, TestCloudFault::delayed(std::chrono::milliseconds(0)).until([answer] { return answer->load(); }));
    VoteHandler *session = resume({afterRestart});
    ASSERT_TRUE(waitUntil([&] { return keptAnswerTime(kStudentX) == timeText(afterRestart.timestamp); }));
    ASSERT_TRUE(signInReplay(kReplayRetryMs)) << "the replay took up nothing";
    ASSERT_TRUE(
        waitUntil([&] { return log.count(QStringLiteral("handed to the uploader of their running class")) > 0; }));
    QString handOver;
    for (const QString &name : files(QStringLiteral("held-*.json"))) {
        for (const VoteHandlerQueueNode &node : votesOnDisk(folder, name)) {
            if (node.event.timestamp == heldY.timestamp)
                handOver = name;
        }
    }
    ASSERT_FALSE(handOver.isEmpty()) << files().join(QLatin1Char(',')).toStdString();
    QLockFile elsewhere(folder + QStringLiteral("/lock-") + handOver.mid(5, handOver.size() - 10));
    elsewhere.setStaleLockTime(0);
    ASSERT_TRUE(elsewhere.tryLock(0));
    session->queueStationEvent(later, 4);
    answer->store(true);
    // It has tried: it posts W's answer past the file, or says it will try again.
    ASSERT_TRUE(waitUntil([&] {
        return !keptAnswerTime(kStudentW).empty() || log.count(QStringLiteral("could not be taken up yet")) > 0;
    }));
    elsewhere.unlock();
    EXPECT_TRUE(waitUntil([&] { return keptAnswerTime(kStudentY) == timeText(heldY.timestamp); }))
        << "the vote handed over never reached the cloud";
    EXPECT_TRUE(waitUntil([&] { return keptAnswerTime(kStudentW) == timeText(later.timestamp); }));
    rig.cloud.clearScripts("POST", path);
    QSignalSpy destroyed(session, &QObject::destroyed);
    session->shutdown();
    ASSERT_TRUE(destroyed.wait(kWaitMs));
    EXPECT_TRUE(waitUntil([&] { return VoteHandler::liveUploaders() == 0 && files().isEmpty(); }))
        << files().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(keptAnswerTime(kStudentX), timeText(afterRestart.timestamp));
}

// A killed run left X's answer C in a file beside another class's votes,
// which the resumed class leaves for the sign-in's replay. The class's first
// round posts X's later answer D, then Y's answer to the next question: what
// a kill leaves as that second post reaches the cloud says D was taken.
TEST_F(ResumedClass, AnAnswerTakenIsOnDiskBeforeTheNextPostOfItsRound)
{
    const QuorixEventData beforeKill = voteString("C", kStudentX, kTime);
    const QuorixEventData afterRestart = voteString("D", kStudentX, kTime + 60000);
    const QuorixEventData nextQuestion = voteString("A", kStudentY, kTime + 70000);
    leftByAKilledRun({batchOf("M-2", {voteString("B", kStudentZ, kTime - 5000)}, "A-2"), batchOf("M-1", {beforeKill})});
    const std::shared_ptr<LeftAtPost> atPost = leftAtPostCarrying(kStudentY, nextQuestion);
    VoteHandler *session = newUploader("M-1", false, kSessionRetryMs);
    session->queueStationEvent(afterRestart, 4);
    session->setQuestionInfo("C-1", "M-1", "A-1", "T-1", "Q-2", {}, "A-1", true);
    session->queueStationEvent(nextQuestion, 4);
    session->start();
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard<std::mutex> lock(atPost->lock);
        return atPost->seen;
    })) << "Y's answer never reached the cloud";
    EXPECT_EQ(keptAnswerTime(kStudentX), timeText(afterRestart.timestamp));
    {
        std::lock_guard<std::mutex> lock(atPost->lock);
        EXPECT_FALSE(bringsBackAnOlderAnswer(atPost->left, kStudentX, afterRestart))
            << "a kill as the round went on leaves C for the next run, with nothing saying D was taken";
    }
    QSignalSpy destroyed(session, &QObject::destroyed);
    session->shutdown();
    ASSERT_TRUE(destroyed.wait(kWaitMs));
    ASSERT_TRUE(signInReplay(kSessionRetryMs)) << "the replay took up nothing";
    ASSERT_TRUE(waitUntil([&] { return VoteHandler::liveUploaders() == 0 && files().isEmpty(); }))
        << files().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(keptAnswerTime(kStudentX), timeText(afterRestart.timestamp)) << "the cloud keeps X's older answer";
}

// A killed run left X's answer C in a file beside another class's votes,
// which only the sign-in's replay takes up. The class is resumed first, X
// answers D and the cloud takes it; the class ends. What is on disk then
// says the cloud took D, for whichever run takes C up; a later sign-in's
// replay of this run does not post C over D either.
TEST_F(ResumedClass, AnAnswerTheCloudTookIsNotOvertakenByAnOlderOneTakenUpLater)
{
    const QuorixEventData beforeKill = voteString("C", kStudentX, kTime);
    const QuorixEventData otherClass = voteString("B", kStudentZ, kTime - 5000);
    const QuorixEventData afterRestart = voteString("D", kStudentX, kTime + 60000);
    leftByAKilledRun({batchOf("M-2", {otherClass}, "A-2"), batchOf("M-1", {beforeKill})});
    VoteHandler *session = resume({afterRestart});
    ASSERT_TRUE(waitUntil([&] { return keptAnswerTime(kStudentX) == timeText(afterRestart.timestamp); }))
        << "D never reached the cloud";
    QSignalSpy destroyed(session, &QObject::destroyed);
    session->shutdown();
    ASSERT_TRUE(destroyed.wait(kWaitMs));
    const quint64 answerX = VoteHandler::answerKey(beforeKill, contextOf("M-1", "A-1"));
    qint64 takenOnDisk = 0;
    for (const QString &name : files(QStringLiteral("held-*.json"))) {
        QFile file(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        VoteHandlerJournal::Addresses addresses;
        std::list<VoteHandlerHeldEvents> held;
        VoteHandlerJournal::TakenAnswers taken;
        ASSERT_TRUE(VoteHandlerJournal::decode(file.readAll(), addresses, held, nullptr, &taken));
        const auto klass = taken.find("M-1");
        if (klass != taken.end() && klass->second.count(answerX) != 0)
            takenOnDisk = std::max(takenOnDisk, klass->second.at(answerX));
    }
    EXPECT_EQ(takenOnDisk, afterRestart.timestamp) << "no file says the cloud took X's later answer";

    ASSERT_TRUE(signInReplay(kSessionRetryMs)) << "the replay took up nothing";
    ASSERT_TRUE(waitUntil([&] { return VoteHandler::liveUploaders() == 0 && files().isEmpty(); }))
        << files().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(keptAnswerTime(kStudentZ), timeText(otherClass.timestamp));
    EXPECT_EQ(keptAnswerTime(kStudentX), timeText(afterRestart.timestamp)) << "the cloud keeps X's older answer";
}

// An earlier run's cloud took X's answer D; that run left C, older, in one
// file and, in another of no vote, that D was taken. The next sign-in's
// replay posts Y's answer and never C.
TEST_F(ResumedClass, AFileSayingTheCloudTookTheLaterAnswerKeepsTheOlderOneBack)
{
    const QuorixEventData earlier = voteString("C", kStudentX, kTime);
    const QuorixEventData otherStudent = voteString("A", kStudentY, kTime + 1000);
    const int64_t laterTaken = kTime + 60000;
    const quint64 answerX = VoteHandler::answerKey(earlier, contextOf("M-1", "A-1"));
    leftByAKilledRun(
        {batchOf("M-2", {voteString("B", kStudentZ, kTime - 5000)}, "A-2"), batchOf("M-1", {earlier, otherStudent})},
        std::chrono::seconds(120));
    leftByAKilledRun({}, std::chrono::seconds(60), {{"M-1", {{answerX, laterTaken}}}});
    ASSERT_TRUE(signInReplay(kSessionRetryMs)) << "the replay took up nothing";
    ASSERT_TRUE(waitUntil([&] { return VoteHandler::liveUploaders() == 0 && files().isEmpty(); }))
        << files().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(keptAnswerTime(kStudentY), timeText(otherStudent.timestamp));
    EXPECT_EQ(keptAnswerTime(kStudentZ), timeText(kTime - 5000));
    EXPECT_EQ(keptAnswerTime(kStudentX), "") << "the older answer was posted over the one the cloud took";
}

// A quit in the outage left X's answers in two files, the later answer's
// written first. The next run's replay reads that one first: the cloud
// takes D, and C, older, is never posted after it.
TEST_F(ResumedClass, TheNextRunKeepsTheLaterAnswerWhicheverFileComesFirst)
{
    const QuorixEventData earlier = voteString("C", kStudentX, kTime);
    const QuorixEventData later = voteString("D", kStudentX, kTime + 60000);
    leftByAKilledRun({batchOf("M-1", {later})}, std::chrono::seconds(120));
    leftByAKilledRun({batchOf("M-1", {earlier, voteString("A", kStudentY, kTime + 1000)})}, std::chrono::seconds(60));
    ASSERT_TRUE(signInReplay(kSessionRetryMs)) << "the replay took up nothing";
    ASSERT_TRUE(waitUntil([&] { return VoteHandler::liveUploaders() == 0 && files().isEmpty(); }))
        << files().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(keptAnswerTime(kStudentX), timeText(later.timestamp)) << "the cloud keeps X's older answer";
    EXPECT_EQ(keptAnswerTime(kStudentY), timeText(kTime + 1000));
}

} // namespace resumedclass
