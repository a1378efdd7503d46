// A clicker vote the cloud refuses keeps its own place and its own back-off,
// through the real uploader and the loopback cloud: refused alone first, it
// holds no later vote of its question back; kept aside after its batch was
// refused whole for a while, it goes on from the delay that batch had
// reached, and so does the next run that reads the file it was left in.

#include "AtNextRound.h"
#include "JournalOnDisk.h"
#include "RefusingCloudCase.h"
#include "RemoteBatchVotes.h"
#include "QuorixUSB/gateway/VoteHandlerJournal.h"
#include "VoteEvents.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace voteevents;
using testcloud::TestCloudClicker;
using testcloud::TestCloudRequest;

CastVote castVote(uint32_t remote, int64_t time)
{
    return {remoteText(remote), ClickerUploadBody::eventTimeText(time).toStdString()};
}

bool carries(const TestCloudRequest &post, const CastVote &vote)
{
    const std::vector<CastVote> votes = votesTaken({post});
    return std::find(votes.begin(), votes.end(), vote) != votes.end();
}

long long msBetween(const TestCloudRequest &earlier, const TestCloudRequest &later)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(later.receivedSteady - earlier.receivedSteady).count();
}

class RefusedOnItsOwn : public RefusingCloudCase
{
protected:
    RefusedOnItsOwn()
        : RefusingCloudCase(100)
    {
    }

    std::vector<TestCloudRequest> remotePosts() const
    {
        return rig.cloud.requests("POST", TestCloudClicker::REMOTE_BATCH_POST);
    }

    std::vector<TestCloudRequest> postsCarrying(const CastVote &vote) const
    {
        std::vector<TestCloudRequest> carrying;
        for (const TestCloudRequest &post : remotePosts()) {
            if (carries(post, vote))
                carrying.push_back(post);
        }
        return carrying;
    }

    bool taken(const CastVote &vote) const
    {
        const std::vector<CastVote> votes = votesTaken(rig.clicker.remoteBatches());
        return std::find(votes.begin(), votes.end(), vote) != votes.end();
    }

    static bool shutDown(VoteHandler *handler)
    {
        QSignalSpy destroyed(handler, &QObject::destroyed);
        handler->shutdown();
        return destroyed.wait(kWaitMs);
    }
};

// The first clicker's vote travels alone and the cloud refuses every post
// carrying it, with the uploader's longest back-off from the start. A later
// vote of the same question (another clicker's, or the first one's newer
// answer), cast once the refusal came or while the refused vote's post waits
// for it, reaches the cloud at once, before the refused vote is posted again.
// The class end tries the refused vote at once, the refusal over: taken,
// unless its remote's newer answer already was.
TEST_F(RefusedOnItsOwn, ALoneRefusedVoteHoldsNoLaterVoteOfItsQuestionBack)
{
    const uint32_t refusedRemote = 0x51000000u;
    const struct
    {
        const char *name;
        uint32_t laterRemote;
        bool duringItsPost; // cast while the refused vote's first post waits for its answer
    } rows[] = {
        {"another clicker's vote", refusedRemote + 1, false},
        {"the same clicker's newer answer", refusedRemote, false},
        {"another clicker's vote, cast during the refused post", refusedRemote + 1, true},
    };
    AtNextRound atNextRound(rig.cloud);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        rig.clicker.clear();
        rig.cloud.clearRequests();
        QDir(folder).removeRecursively();
        const qsizetype logStart = log.lines().size();
        rig.clicker.setRefusedEventValue("1");
        VoteHandler *handler = newHandler();
        handler->setRetryDelays(VoteHandler::RETRY_DELAY_MAX_MS, VoteHandler::RETRY_DELAY_MAX_MS);
        const CastVote refused = castVote(refusedRemote, kTime);
        const int64_t laterTime = kTime + 16000;
        const CastVote later = castVote(row.laterRemote, laterTime);
        QElapsedTimer sinceCast;
        const auto castLater = [&] {
            sinceCast.start();
            handler->queueStationEvent(voteString("2", row.laterRemote, laterTime), 4);
        };
        if (row.duringItsPost)
            atNextRound.run(1, castLater);
        handler->queueStationEvent(voteString("1", refusedRemote, kTime), 4);
        handler->start();
        ASSERT_TRUE(waitUntil([&] {
            return !log.lines()
                        .mid(logStart)
                        .filter(QStringLiteral("the cloud took none of 1 clicker votes"))
                        .isEmpty();
        })) << "the lone vote was not refused";
        const std::size_t refusedPosts = row.duringItsPost ? 1 : postsCarrying(refused).size();
        if (!row.duringItsPost)
            castLater();
        const bool arrived = waitUntil([&] { return taken(later); });
        std::cout << "[ on its own ] " << row.name << ": "
                  << (arrived ? "taken " + std::to_string(sinceCast.elapsed()) + " ms after its cast"
                              : std::string("not taken"))
                  << ", the refused vote posted " << postsCarrying(refused).size() - refusedPosts
                  << " more times meanwhile" << std::endl;
        EXPECT_TRUE(arrived) << "the later vote waited for the refused vote's back-off";
        EXPECT_EQ(postsCarrying(refused).size(), refusedPosts) << "the refused vote went again before the later one";

        rig.clicker.setRefusedEventValue("");
        const bool ended = shutDown(handler);
        ASSERT_TRUE(ended);
        if (row.laterRemote == refusedRemote) {
            EXPECT_FALSE(taken(refused)) << "the cloud took the older answer too";
            EXPECT_EQ(postsCarrying(refused).size(), refusedPosts) << "the older answer posted after the newer";
        } else {
            EXPECT_TRUE(taken(refused)) << "the refused vote was not tried at the class end";
        }
        EXPECT_TRUE(votesOnDisk(folder).empty()) << "a vote left on disk";
    }
}

// Two votes the cloud refuses whole, round after round, until their back-off
// has reached its longest delay; then it takes the one and refuses the other
// alone, which is kept aside. That vote's next try comes no sooner than the
// longest delay, and its file keeps the delay: a next run reading the file
// as the uploader left it goes on from it too.
TEST_F(RefusedOnItsOwn, AVoteKeptAsideKeepsTheBackOffItHadReached)
{
    constexpr int kFirstMs = 100;
    constexpr int kLongestMs = 1600; // reached by the fifth round refused whole
    constexpr std::size_t kRoundsToLongest = 5;
    const uint32_t badRemote = 0x52000000u;
    const CastVote bad = castVote(badRemote, kTime);
    const CastVote good = castVote(badRemote + 1, kTime + 1);
    AtNextRound atNextRound(rig.cloud);
    rig.clicker.setAnswerScript([](std::size_t) { return true; });
    VoteHandler *handler = newHandler();
    handler->setRetryDelays(kFirstMs, kLongestMs);
    handler->queueStationEvent(voteString("1", badRemote, kTime), 4);
    handler->queueStationEvent(voteString("2", badRemote + 1, kTime + 1), 4);
    handler->start();
    // Each round refused whole begins with the post of both.
    const auto wholePosts = [&] {
        const std::vector<TestCloudRequest> all = remotePosts();
        return std::size_t(std::count_if(all.begin(), all.end(),
                                         [](const TestCloudRequest &post) { return votesTaken({post}).size() == 2; }));
    };
    ASSERT_TRUE(waitUntil([&] { return wholePosts() >= kRoundsToLongest; }));
    atNextRound.run(2, [&] {
        rig.clicker.setAnswerScript({});
        rig.clicker.setRefusedRemotes({bad.remote});
    });
    ASSERT_TRUE(waitUntil([&] { return taken(good); })) << "the cloud's change of mind not found";
    // The last post of the bad vote before the good one was taken, and its
    // first try after.
    const auto tryAfterTake = [&](const std::vector<TestCloudRequest> &posts, TestCloudRequest &before,
                                  TestCloudRequest &after) {
        bool tookGood = false;
        for (const TestCloudRequest &post : posts) {
            if (post.replyStatus == 200 && carries(post, good))
                tookGood = true;
            else if (carries(post, bad) && !tookGood)
                before = post;
            else if (carries(post, bad)) {
                after = post;
                return true;
            }
        }
        return false;
    };
    TestCloudRequest before;
    TestCloudRequest after;
    ASSERT_TRUE(waitUntil([&] { return tryAfterTake(remotePosts(), before, after); }))
        << "the vote kept aside was not tried again";
    const long long keptAsideGap = msBetween(before, after);
    std::cout << "[ on its own ] kept aside at a back-off of " << kLongestMs << " ms: tried again " << keptAsideGap
              << " ms later" << std::endl;
    EXPECT_GE(keptAsideGap, kLongestMs) << "the take beside it started its back-off again";

    // What a kill now would leave: the file as it stands, the vote kept aside
    // in it with the delay it reached.
    QByteArray leftByAKill;
    const auto keptWithItsDelay = [&] {
        for (const QString &name : QDir(folder).entryList({QStringLiteral("held-*.json")}, QDir::Files)) {
            QFile file(folder + QLatin1Char('/') + name);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            VoteHandlerJournal::Addresses addresses;
            std::list<VoteHandlerHeldEvents> held;
            if (!VoteHandlerJournal::decode(bytes, addresses, held))
                continue;
            for (const VoteHandlerHeldEvents &batch : held) {
                if (batch.refusedAlone && batch.refusalDelayMs == kLongestMs && batch.events.size() == 1
                    && batch.events.front().event.timestamp == kTime) {
                    leftByAKill = bytes;
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(waitUntil(keptWithItsDelay)) << "the file does not keep the vote's back-off";
    ASSERT_TRUE(shutDown(handler)); // still refused: set aside once its class ended
    if (leftByAKill.isEmpty())
        return;

    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/held-") + QUuid::createUuid().toString(QUuid::WithoutBraces)
               + QStringLiteral(".json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_EQ(file.write(leftByAKill), leftByAKill.size());
    file.close();
    rig.cloud.clearRequests();
    VoteHandler *next = newHandler();
    next->setRetryDelays(kFirstMs, kLongestMs);
    next->start();
    ASSERT_TRUE(waitUntil([&] { return postsCarrying(bad).size() >= 2; })) << "the next run did not try it twice";
    const std::vector<TestCloudRequest> nextRun = postsCarrying(bad);
    const long long nextRunGap = msBetween(nextRun[0], nextRun[1]);
    std::cout << "[ on its own ] read back at a back-off of " << kLongestMs << " ms: tried at once, then " << nextRunGap
              << " ms later" << std::endl;
    EXPECT_GE(nextRunGap, kLongestMs) << "the next run started the back-off again";
    ASSERT_TRUE(shutDown(next));
    EXPECT_EQ(votesOnDisk(folder, QStringLiteral("refused-*.json")).size(), 1u);
}

// The cloud refuses every post while votes come one at a time, each refused
// before the next is cast: the votes refused at one step of the back-off
// share a batch, so what is held comes down to one batch, in the order cast,
// not a batch (and its posts) for each vote. Once the cloud takes again,
// every vote arrives once, in order.
TEST_F(RefusedOnItsOwn, VotesRefusedAtOneStepOfTheBackOffShareABatch)
{
    constexpr int kVotes = 20;
    AtNextRound atNextRound(rig.cloud);
    rig.clicker.setAnswerScript([](std::size_t) { return true; });
    VoteHandler *handler = newHandler();
    handler->start();
    std::vector<CastVote> cast;
    for (int i = 0; i < kVotes; ++i) {
        const uint32_t remote = 0x53000000u + uint32_t(i);
        cast.push_back(castVote(remote, kTime + i));
        handler->queueStationEvent(voteString("1", remote, kTime + i), 4);
        ASSERT_TRUE(waitUntil([&] { return !postsCarrying(cast.back()).empty(); })) << "vote " << i << " not posted";
    }
    const auto oneBatchOnDisk = [&] {
        const std::vector<JournalOnDisk> journals = journalsOnDisk(folder, QStringLiteral("held-*.json"));
        return journals.size() == 1 && journals.front().held.size() == 1
               && journals.front().held.front().events.size() == std::size_t(kVotes);
    };
    EXPECT_TRUE(waitUntil(oneBatchOnDisk)) << "the refused votes stay in batches of their own";
    const std::vector<int64_t> stamps = stampsOnDisk(folder);
    EXPECT_TRUE(std::is_sorted(stamps.begin(), stamps.end())) << "held out of the order cast";
    std::cout << "[ on its own ] " << kVotes << " votes refused one at a time: " << remotePosts().size()
              << " posts while the cloud refused everything" << std::endl;

    // Between two rounds: a change of mind inside one keeps aside what it
    // refused before.
    atNextRound.run(std::size_t(kVotes), [&] { rig.clicker.setAnswerScript({}); });
    ASSERT_TRUE(waitUntil([&] { return votesTaken(rig.clicker.remoteBatches()).size() >= cast.size(); }));
    ASSERT_TRUE(shutDown(handler));
    EXPECT_EQ(votesTaken(rig.clicker.remoteBatches()), cast);
}

} // namespace
