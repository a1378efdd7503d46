// Clicker votes cast while a class ends, while the application quits or
// while the question changes: the gateway over the real station driver and
// the simulated base, the uploader posting to the loopback test cloud. The
// first-generation base stops its poll when the driver closes it, and the
// driver waits for that stop's answer, which the base sends after every vote
// it took before: a vote the base took is a vote the station handed over.

#include "ClickerCloudRig.h"
#include "JournalOnDisk.h"
#include "QuorixUSB/gateway/ClickerUploadBody.h"
#include "QuorixUSB/gateway/QuorixGateway.h"
#include "QuorixUSB/gateway/VoteHandler.h"
#include "QuorixUSB/gateway/VoteHandlerJournal.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/basesim/BaseSim.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using basesim::RemoteId;
using testcloud::TestCloudClicker;
using testcloud::TestCloudFault;
using testcloud::TestCloudRequest;

constexpr const char *kAtTheEndInstructor = "instructor-A";

// Clickers voting one after the other at a steady pace from a thread of
// their own, each remote once, until stopped; the votes the base took.
class AtTheEndVoteStream
{
public:
    AtTheEndVoteStream(basesim::BaseSim &base, uint8_t group, std::chrono::milliseconds pace)
        : m_thread([this, &base, group, pace] {
            for (int n = 0; !m_stop.load(); ++n) {
                const RemoteId remote(group, uint8_t(n >> 8), uint8_t(n));
                if (base.vote(remote, "B")) {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_taken.push_back(remote.hex());
                }
                std::this_thread::sleep_for(pace);
            }
        })
    {
    }
    ~AtTheEndVoteStream() { stop(); }

    void stop()
    {
        m_stop.store(true);
        if (m_thread.joinable())
            m_thread.join();
    }
    std::vector<std::string> taken() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_taken;
    }

private:
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_taken;
    std::thread m_thread;
};

// The remote of an event as the upload bodies write it.
std::string atTheEndRemoteOf(const QuorixEventData &event)
{
    const uint32_t remote = event.event_type == QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY
                                ? event.data.student_virt_key.remote_id
                                : event.data.student_vote_string.remote_id;
    return ClickerUploadBody::remoteIdentifierText(remote).toStdString();
}

class VotesAtTheEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start()) << rig.cloud.lastError();
        ASSERT_TRUE(dir.isValid());
        rig.toolbar.setResult(QStringLiteral("meetingId"), QStringLiteral("M-1"));
        base.install();
        API_init();
    }

    void TearDown() override
    {
        API_sessionStop();
        API_cleanup();
        rig.cloud.clearScripts("POST", TestCloudClicker::REMOTE_BATCH_POST);
        API_setAccessToken("");
        API_setHeldVotesFolder("", "");
        EXPECT_TRUE(waitUntil([] { return VoteHandler::liveUploaders() == 0; }));
    }

    void startClass(const std::string &sessionId)
    {
        API_sessionStart(2, sessionId.c_str(), "other", "CD", rig.serverUrl().c_str(), rig.remoteServiceUrl().c_str(),
                         rig.accessToken.c_str(), "12345670", "desktop", "tag", true, true);
        startQuestion(sessionId, "Q-1");
    }

    void startQuestion(const std::string &sessionId, const char *questionId)
    {
        API_pollStart("C-1", "M-1", "A-1", "T-1", questionId, 1, sessionId.c_str(), true);
        ASSERT_EQ(base.state(), basesim::BaseState::Voting);
    }

    // Remote -> question of every vote the cloud took.
    std::multimap<std::string, std::string> delivered() const
    {
        std::multimap<std::string, std::string> votes;
        for (const TestCloudRequest &batch : rig.clicker.remoteBatches()) {
            const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(batch.body)).object();
            for (const QJsonValue &e : body.value("remoteEvents").toArray())
                votes.emplace(e.toObject().value("remoteIdentifier").toString().toStdString(),
                              e.toObject().value("questionId").toString().toStdString());
        }
        return votes;
    }

    // The remotes of the votes the files of `folder` keep, in their order.
    static std::vector<std::string> remotesOnDisk(const QString &folder)
    {
        std::vector<std::string> remotes;
        for (const VoteHandlerQueueNode &node : votesOnDisk(folder))
            remotes.push_back(atTheEndRemoteOf(node.event));
        return remotes;
    }

    ClickerCloudRig rig;
    QTemporaryDir dir;
    LogCapture log{LogCapture::Typed};
    basesim::BaseSim base{basesim::BaseKind::Gen1Hid};
};

// Five votes held through an outage (the cloud refuses the connection at
// once), then a vote every 10 ms while the application quits: the file
// keeps the five and every vote the base took, and nothing later replaces
// it. Ten quits.
TEST_F(VotesAtTheEnd, AQuitKeepsEveryVoteNotDeliveredOnDisk)
{
    constexpr int kQuits = 10;
    int streamedTaken = 0;
    int streamedKept = 0;
    int heldKept = 0;
    for (int quit = 0; quit < kQuits; ++quit) {
        SCOPED_TRACE(quit);
        const QString folder = dir.path() + QStringLiteral("/run-%1").arg(quit);
        API_setHeldVotesFolder(folder.toUtf8().constData(), kAtTheEndInstructor);
        rig.cloud.setFault("POST", TestCloudClicker::REMOTE_BATCH_POST, TestCloudFault::dropConnection());
        startClass("S-" + std::to_string(quit));
        std::vector<std::string> held;
        for (int i = 0; i < 5; ++i) {
            const RemoteId remote(0x10, uint8_t(quit), uint8_t(i));
            ASSERT_TRUE(base.vote(remote, "A"));
            held.push_back(remote.hex());
        }
        ASSERT_TRUE(waitUntil([&] { return remotesOnDisk(folder).size() == 5; })) << "the outage's votes not on disk";

        AtTheEndVoteStream stream(base, uint8_t(0x20 + quit), std::chrono::milliseconds(10));
        ASSERT_TRUE(waitUntil([] { return API_heldVoteCount() > 5; })) << "the stream's votes do not arrive";
        const int lostBefore = VoteHandler::lostAfterEndInAllUploaders();
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        // What a quit that left the class running would have to close.
        API_sessionStop();
        stream.stop();
        ASSERT_TRUE(waitUntil([] { return VoteHandler::liveUploaders() == 0; }));

        const std::vector<std::string> onDisk = remotesOnDisk(folder);
        const std::set<std::string> kept(onDisk.begin(), onDisk.end());
        for (const std::string &remote : held)
            heldKept += int(kept.count(remote));
        const std::vector<std::string> taken = stream.taken();
        streamedTaken += int(taken.size());
        for (const std::string &remote : taken)
            streamedKept += int(kept.count(remote));
        EXPECT_EQ(onDisk.size(), held.size() + taken.size()) << "votes on disk that were never cast, or twice";
        EXPECT_EQ(std::vector<std::string>(onDisk.begin(), onDisk.begin() + std::min<size_t>(5, onDisk.size())), held)
            << "the outage's votes are not the first on disk";
        EXPECT_EQ(VoteHandler::lostAfterEndInAllUploaders(), lostBefore);
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("%1 clicker votes not delivered before quitting; kept "
                                                               "for the next sign-in")
                                                    .arg(held.size() + taken.size())));
        EXPECT_TRUE(rig.clicker.remoteBatches().empty());
        log.clear();
        rig.cloud.clearScripts("POST", TestCloudClicker::REMOTE_BATCH_POST);
        if (HasFatalFailure())
            return;
    }
    std::printf("quit: %d of %d held votes and %d of %d streamed votes on disk after %d quits\n", heldKept, 5 * kQuits,
                streamedKept, streamedTaken, kQuits);
    EXPECT_EQ(heldKept, 5 * kQuits);
    EXPECT_EQ(streamedKept, streamedTaken);
}

// A class ends while its poll runs and clickers vote every 20 ms: every vote
// the base took reaches the cloud once, and counts as not delivered until
// it has. Ten class ends.
TEST_F(VotesAtTheEnd, AClassEndSendsEveryVoteTakenWhileItEnds)
{
    constexpr int kClassEnds = 10;
    int cast = 0;
    int lost = 0;
    for (int end = 0; end < kClassEnds; ++end) {
        SCOPED_TRACE(end);
        rig.clicker.clear();
        startClass("S-" + std::to_string(end));
        AtTheEndVoteStream stream(base, uint8_t(0x30 + end), std::chrono::milliseconds(20));
        ASSERT_TRUE(waitUntil([&] { return delivered().size() >= 3; })) << "the class's votes do not arrive";
        API_sessionStop();
        // The station is closed: nothing the base takes from now on is ours,
        // and what it took is delivered or counted for the quit prompt.
        const int undelivered = API_heldVoteCount();
        const size_t deliveredAtStop = delivered().size();
        stream.stop();
        const std::vector<std::string> taken = stream.taken();
        EXPECT_GE(size_t(undelivered) + deliveredAtStop, taken.size()) << "votes not counted as not delivered";
        ASSERT_TRUE(waitUntil([] { return VoteHandler::liveUploaders() == 0; }));
        const std::multimap<std::string, std::string> votes = delivered();
        EXPECT_LE(votes.size(), taken.size()) << "a vote went twice";
        int lostHere = 0;
        for (const std::string &remote : taken)
            lostHere += votes.count(remote) == 0;
        EXPECT_EQ(lostHere, 0) << "of " << taken.size() << "; " << undelivered << " counted after the stop";
        cast += int(taken.size());
        lost += lostHere;
        if (HasFatalFailure())
            return;
    }
    std::printf("class end: %d of %d votes lost over %d class ends\n", lost, cast, kClassEnds);
}

// The first question's votes wait behind a slow post while the next question
// starts: they go as answers to the first, the next one's as answers to it.
TEST_F(VotesAtTheEnd, VotesGoUnderTheQuestionTheyWereCastFor)
{
    constexpr int kRounds = 5;
    int misfiled = 0;
    int waited = 0;
    startClass("S-1");
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const std::string first = "Q-" + std::to_string(2 * round + 1);
        const std::string next = "Q-" + std::to_string(2 * round + 2);
        rig.clicker.clear();
        startQuestion("S-1", first.c_str());
        // The cloud answers the first post late: the votes after it wait.
        rig.cloud.setFault("POST", TestCloudClicker::REMOTE_BATCH_POST,
                           TestCloudFault::delayed(std::chrono::milliseconds(1000)));
        const auto posts = [&] { return rig.cloud.requests("POST", TestCloudClicker::REMOTE_BATCH_POST).size(); };
        const size_t postsBefore = posts();
        const RemoteId opener(0x40, uint8_t(round), 0);
        ASSERT_TRUE(base.vote(opener, "A"));
        ASSERT_TRUE(waitUntil([&] { return posts() > postsBefore; })) << "the first vote is not posted";
        rig.cloud.clearScripts("POST", TestCloudClicker::REMOTE_BATCH_POST);
        std::vector<std::string> ofFirst;
        for (uint8_t i = 1; i <= 2; ++i) {
            const RemoteId remote(0x40, uint8_t(round), i);
            ASSERT_TRUE(base.vote(remote, "B"));
            ofFirst.push_back(remote.hex());
        }
        API_pollStop();
        startQuestion("S-1", next.c_str());
        const RemoteId ofNext(0x40, uint8_t(round), 9);
        ASSERT_TRUE(base.vote(ofNext, "C"));
        ASSERT_TRUE(waitUntil([&] { return delivered().size() == 4; }));
        API_pollStop();

        const std::multimap<std::string, std::string> votes = delivered();
        EXPECT_EQ(votes.find(opener.hex())->second, first);
        for (const std::string &remote : ofFirst) {
            ASSERT_EQ(votes.count(remote), 1u);
            EXPECT_EQ(votes.find(remote)->second, first) << remote;
            misfiled += votes.find(remote)->second != first;
            ++waited;
        }
        ASSERT_EQ(votes.count(ofNext.hex()), 1u);
        EXPECT_EQ(votes.find(ofNext.hex())->second, next);
    }
    std::printf("next question: %d of %d votes of the first question recorded under the next\n", misfiled, waited);
}

} // namespace
