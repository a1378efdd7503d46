// Batches the cloud refuses for some of their votes, through the real
// uploader against the loopback cloud: whatever the order of the refused
// votes, every other vote arrives once, in order, and only the votes refused
// alone are kept back (never dropped: set aside on disk once their class has
// ended); while such a batch is split, what is held is on disk.

#include "AtNextRound.h"
#include "JournalOnDisk.h"
#include "RefusingCloudCase.h"
#include "RemoteBatchVotes.h"
#include "QuorixUSB/gateway/QuorixGateway.h"
#include "QuorixUSB/gateway/VoteHandlerJournal.h"
#include "QuorixUSB/gateway/VoteRefusalSplit.h"
#include "VoteEvents.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudReply.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace voteevents;
using testcloud::TestCloudClicker;
using testcloud::TestCloudFault;
using testcloud::TestCloudReply;
using testcloud::TestCloudRequest;

// The posts the split of `votes` votes with `refused` refused alone may cost,
// the batch's own included.
size_t postBound(int votes, int refused)
{
    int levels = 0;
    for (; (1 << levels) < votes; ++levels) {
    }
    return size_t(std::min(2 * votes - 1, 1 + 2 * refused * levels));
}

// Halving levels of a batch of `votes`: ceil(log2 votes), at least 1.
int halvingLevels(int votes)
{
    int levels = 1;
    while ((1 << levels) < votes)
        ++levels;
    return levels;
}

// What the refusal rule took, under its lock. A base of its own, before the
// cloud's: the cloud's route may use it until the cloud has stopped.
struct RuleTaken
{
    mutable std::mutex ruleMutex;
    std::vector<CastVote> ruleTaken;
};

class RefusedVotes : private RuleTaken, public RefusingCloudCase
{
protected:
    RefusedVotes()
        : RefusingCloudCase(100)
    {
    }

    static bool shutDown(VoteHandler *handler)
    {
        QSignalSpy destroyed(handler, &QObject::destroyed);
        handler->shutdown();
        return destroyed.wait(kWaitMs);
    }

    // What is left on disk for a later uploader to send.
    std::vector<int64_t> stampsOnDisk() const
    {
        std::vector<int64_t> stamps;
        for (const VoteHandlerQueueNode &node : votesOnDisk(folder, QStringLiteral("held-*.json")))
            stamps.push_back(node.event.timestamp);
        return stamps;
    }
    // The votes set aside, refused until their class had ended.
    size_t setAsideOnDisk() const { return votesOnDisk(folder, QStringLiteral("refused-*.json")).size(); }

    // The remote batches go to `refuses`, asked under a lock: refused (400)
    // or taken, and then counted in takenByRule.
    void refuseByRule(std::function<bool(const std::vector<CastVote> &votes)> refuses)
    {
        rig.cloud.addRoute("POST", TestCloudClicker::REMOTE_BATCH_POST,
                           [this, refuses = std::move(refuses)](const TestCloudRequest &request) {
                               const std::vector<CastVote> votes = votesTaken({request});
                               std::lock_guard<std::mutex> lock(ruleMutex);
                               if (refuses(votes))
                                   return TestCloudReply::json(400, R"({"error":"BAD_REQUEST"})");
                               ruleTaken.insert(ruleTaken.end(), votes.begin(), votes.end());
                               return TestCloudReply::json(200, "{}");
                           });
    }

    std::vector<CastVote> takenByRule() const
    {
        std::lock_guard<std::mutex> lock(ruleMutex);
        return ruleTaken;
    }
};

// One batch (all queued before the uploader starts), with the refused votes in
// the orders that held good votes back: a run at the front, one remote
// pressing many times in a row, one remote's presses before another's.
TEST_F(RefusedVotes, EveryGoodVoteArrivesOnceInOrderWhateverTheOrderOfTheRefused)
{
    const uint32_t kRefusedRemote = 0x50000000u;
    const struct
    {
        const char *name;
        int votes;
        int refusedFrom; // a run of refused votes from here
        int refusedCount;
        bool oneRemote; // the run is one remote's presses
    } cases[] = {
        {"4 votes, the first 3 refused", 4, 0, 3, false},
        {"20 votes, the first 6 refused", 20, 0, 6, false},
        {"2000 votes, one remote's 12 in a row", 2000, 700, 12, true},
        {"one remote's 3 presses, then another remote", 4, 0, 3, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        rig.clicker.clear();
        rig.cloud.clearRequests();
        const qsizetype logBefore = log.lines().size();
        VoteHandler *handler = newHandler();
        std::vector<std::string> refused;
        std::vector<CastVote> good;
        for (int i = 0; i < c.votes; ++i) {
            const bool refuse = i >= c.refusedFrom && i < c.refusedFrom + c.refusedCount;
            const uint32_t remote = refuse && c.oneRemote ? kRefusedRemote : 0x20000000u + uint32_t(i);
            const int64_t time = kTime + i * 1000;
            handler->queueStationEvent(voteString("42", remote, time), 4);
            if (refuse)
                refused.push_back(remoteText(remote));
            else
                good.push_back({remoteText(remote), ClickerUploadBody::eventTimeText(time).toStdString()});
        }
        rig.clicker.setRefusedRemotes(refused);
        handler->start();
        const bool delivered = waitUntil([&] { return votesTaken(rig.clicker.remoteBatches()).size() >= good.size(); });
        EXPECT_TRUE(delivered) << "good votes held back";
        if (!delivered) {
            std::cout << "[ refused  ] " << c.name << ": " << votesTaken(rig.clicker.remoteBatches()).size() << " of "
                      << good.size() << " good votes delivered in " << posts() << " posts" << std::endl;
            rig.clicker.setRefusedRemotes({}); // lets the uploader end
        }
        const size_t postsMade = posts();
        ASSERT_TRUE(shutDown(handler));
        rig.clicker.setRefusedRemotes({});
        if (!delivered)
            continue;
        std::cout << "[ refused  ] " << c.name << ": " << good.size() << " of " << good.size()
                  << " good votes delivered in " << postsMade << " posts" << std::endl;

        EXPECT_EQ(votesTaken(rig.clicker.remoteBatches()), good);
        EXPECT_LE(postsMade, postBound(c.votes, c.refusedCount));
        const QStringList lines = log.lines().mid(logBefore);
        EXPECT_TRUE(lines.filter(QStringLiteral("only it is dropped")).isEmpty());
        EXPECT_EQ(lines.filter(QStringLiteral("until their class had ended")).size(), 1);
        EXPECT_TRUE(stampsOnDisk().empty()) << "a vote still on disk";
        EXPECT_EQ(setAsideOnDisk(), size_t(c.refusedCount));
        QDir(folder).removeRecursively();
    }
}

// A batch the cloud refuses whole, round after round, is split once: each
// later round of it unchanged costs a probe of two posts a halving level
// beyond its own, nothing is dropped, and all of it arrives in order in one
// post once the cloud takes it. Good votes of its question cast meanwhile
// never join it: they go in a post of their own once the round is over,
// while the batch stays refused whole until it is set aside at its class end.
TEST_F(RefusedVotes, ABatchRefusedWholeCostsAProbeARoundAfterItsFirst)
{
    // A first round of 2,000 votes refused whole posts every part of the
    // split, 3,999 posts: a few seconds on two cores of the plain build,
    // minutes under the sanitizers on a loaded machine. Waits go on while
    // the uploader posts, and give up once it stops posting for long.
    const auto waitWhilePosting = [&](const std::function<bool()> &done) {
        for (size_t before = posts();; before = posts()) {
            if (waitUntil(done, kWaitMs))
                return true;
            if (posts() == before)
                return false;
        }
    };
    const struct
    {
        const char *name;
        int votes;
        int goodLater; // of the same question, cast once the batch was refused whole twice
    } cases[] = {
        {"64 votes", 64, 0},
        {"2000 votes", 2000, 0},
        {"64 votes, then 5 good ones", 64, 5},
        {"2000 votes, then 5 good ones", 2000, 5},
    };
    // The cloud takes the batch, or the good votes are cast, from the first
    // post of a round: a round's posts are all refused but the last round's.
    AtNextRound atNextRound(rig.cloud);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        rig.clicker.clear();
        rig.cloud.clearRequests();
        const qsizetype logBefore = log.lines().size();
        // The posts of each round that took nothing, up to the first that
        // took some, from the cloud's record: a round begins with its post
        // of the whole batch (of a post's worth of it), and is over once the
        // next one has begun. Rounds after the one that took (the votes kept
        // aside, tried again) count for nothing here, however soon a slow
        // machine makes them.
        const auto roundsTakingNone = [&] {
            std::vector<int> rounds;
            bool took = false;
            for (const TestCloudRequest &post : rig.cloud.requests("POST", TestCloudClicker::REMOTE_BATCH_POST)) {
                if (rounds.empty() || votesTaken({post}).size() >= size_t(c.votes)) {
                    if (took)
                        break;
                    rounds.push_back(0);
                }
                ++rounds.back();
                took = took || post.replyStatus == 200;
            }
            if (!rounds.empty())
                rounds.pop_back(); // taking some, or not over yet
            return rounds;
        };
        VoteHandler *handler = newHandler();
        std::vector<std::string> refused;
        std::vector<CastVote> cast;
        for (int i = 0; i < c.votes + c.goodLater; ++i) {
            const uint32_t remote = 0x20000000u + uint32_t(i);
            if (i < c.votes)
                refused.push_back(remoteText(remote));
            cast.push_back({remoteText(remote), ClickerUploadBody::eventTimeText(kTime + i).toStdString()});
        }
        const auto castVotes = [&](int from, int to) {
            for (int i = from; i < to; ++i)
                handler->queueStationEvent(voteString("42", 0x20000000u + uint32_t(i), kTime + i), 4);
        };
        // However this case ends, its task is gone before what it uses.
        const auto noTaskLeft = qScopeGuard([&] { atNextRound.run(0, {}); });
        castVotes(0, c.votes);
        rig.clicker.setRefusedRemotes(refused);
        handler->start();
        const size_t roundsBefore = c.goodLater > 0 ? 2 : 3;
        ASSERT_TRUE(waitWhilePosting([&] { return roundsTakingNone().size() >= roundsBefore; }))
            << roundsTakingNone().size() << " rounds refused whole";
        std::vector<CastVote> expected;
        if (c.goodLater > 0) {
            // Queued while that round's first post waits: they go once the
            // round is over.
            atNextRound.run(size_t(c.votes), [&] { castVotes(c.votes, c.votes + c.goodLater); });
            expected.assign(cast.end() - c.goodLater, cast.end());
        } else {
            atNextRound.run(size_t(c.votes), [&] { rig.clicker.setRefusedRemotes({}); });
            expected = cast;
        }
        const bool delivered =
            waitWhilePosting([&] { return votesTaken(rig.clicker.remoteBatches()).size() >= expected.size(); });
        atNextRound.run(0, {}); // if no round came, none of this case's is left for the next
        // The cloud's record holds a post once it has answered it, which may
        // be after its votes were taken: the rounds are counted from the
        // record once it holds the post that delivered.
        const auto deliveringPost = [&] {
            for (const TestCloudRequest &post : rig.cloud.requests("POST", TestCloudClicker::REMOTE_BATCH_POST)) {
                if (post.replyStatus == 200 && !votesTaken({post}).empty()
                    && votesTaken({post}).back() == expected.back())
                    return true;
            }
            return false;
        };
        EXPECT_TRUE(!delivered || waitUntil(deliveringPost)) << "the cloud's record lacks the post that delivered";
        const std::vector<int> rounds = roundsTakingNone();
        ASSERT_TRUE(shutDown(handler)); // what it still refuses is set aside
        rig.clicker.setRefusedRemotes({});
        ASSERT_GE(rounds.size(), roundsBefore);
        int refusedPosts = 0;
        for (const int posts : rounds)
            refusedPosts += posts;
        // Up to the post that took the last of them: the round that delivered.
        const std::vector<TestCloudRequest> all = rig.cloud.requests("POST", TestCloudClicker::REMOTE_BATCH_POST);
        int postsAtDelivery = 0;
        for (size_t i = 0; i < all.size() && postsAtDelivery == 0; ++i) {
            if (all[i].replyStatus == 200 && votesTaken({all[i]}).back() == expected.back())
                postsAtDelivery = int(i) + 1;
        }
        const int lastPosts = postsAtDelivery - refusedPosts;
        std::cout << "[ refused  ] " << c.name << ": first round " << rounds.front() << " posts, later rounds";
        for (size_t round = 1; round < rounds.size(); ++round)
            std::cout << ' ' << rounds[round];
        std::cout << "; delivered " << votesTaken(rig.clicker.remoteBatches()).size() << " of " << expected.size()
                  << " in " << lastPosts << " posts" << std::endl;

        EXPECT_TRUE(delivered);
        EXPECT_EQ(votesTaken(rig.clicker.remoteBatches()), expected);
        EXPECT_EQ(rounds.front(), 2 * c.votes - 1);
        const int probe = 1 + VoteRefusalSplit::PROBE_POSTS_PER_LEVEL * halvingLevels(c.votes);
        EXPECT_EQ(std::vector<int>(rounds.begin() + 1, rounds.end()), std::vector<int>(rounds.size() - 1, probe));
        // The whole batch; with good votes cast, the probe of the round they
        // were cast in and their own post.
        EXPECT_EQ(lastPosts, c.goodLater > 0 ? probe + 1 : 1);
        // Told once: the later rounds were refused as the first.
        EXPECT_EQ(log.lines().mid(logBefore).filter(QStringLiteral("the cloud took none of")).size(), 1);
        EXPECT_TRUE(log.lines().mid(logBefore).filter(QStringLiteral("only it is dropped")).isEmpty());
        EXPECT_TRUE(stampsOnDisk().empty()) << "a vote still on disk";
        // Refused still once the class ended: set aside, none dropped.
        EXPECT_EQ(setAsideOnDisk(), size_t(c.goodLater > 0 ? c.votes : 0));
        QDir(folder).removeRecursively();
    }
}

// What a round refused whole learned is trusted only for a while: a cloud
// that takes all but one vote of the batch again gets the others once the
// batch is split whole again, in order, and only that vote is dropped. The
// cloud changes its mind on a post of the whole batch, so no round sees both
// minds.
TEST_F(RefusedVotes, ABatchRefusedWholeIsSplitAgainOnceWhatWasLearnedIsOld)
{
    constexpr int kVotes = 8;
    constexpr int kRefusedLater = 3; // the only vote refused once the cloud changed its mind
    int wholePosts = 0;
    std::vector<CastVote> cast;
    for (int i = 0; i < kVotes; ++i)
        cast.push_back(
            {remoteText(0x20000000u + uint32_t(i)), ClickerUploadBody::eventTimeText(kTime + i).toStdString()});
    refuseByRule([&](const std::vector<CastVote> &votes) {
        if (votes.size() == size_t(kVotes))
            ++wholePosts;
        return wholePosts < 3 || std::find(votes.begin(), votes.end(), cast[kRefusedLater]) != votes.end();
    });
    VoteHandler *handler = newHandler();
    handler->setRefusedAloneKept(300);
    for (int i = 0; i < kVotes; ++i)
        handler->queueStationEvent(voteString("42", 0x20000000u + uint32_t(i), kTime + i), 4);
    handler->start();
    std::vector<CastVote> good = cast;
    good.erase(good.begin() + kRefusedLater);
    ASSERT_TRUE(waitUntil([&] { return takenByRule().size() >= good.size(); }))
        << "the cloud's change of mind not found";
    ASSERT_TRUE(shutDown(handler));
    EXPECT_EQ(takenByRule(), good);
    EXPECT_EQ(log.count(QStringLiteral("only it is dropped")), 0);
    EXPECT_EQ(setAsideOnDisk(), 1u);
    EXPECT_GE(log.count(QStringLiteral("the cloud took none of 8 clicker votes in 15 posts")), 1);
    std::cout << "[ refused  ] refused whole, then all but one: " << posts() << " posts in all" << std::endl;
    EXPECT_TRUE(stampsOnDisk().empty()) << "a vote still on disk";
}

// A long split (slow refusals, each answered well within the time a waiting
// post goes on disk) keeps what is held on disk: the batch and the votes the
// station queued meanwhile are in the file shortly after the first refused
// post, so a kill during the split loses none of them.
TEST_F(RefusedVotes, ABatchBeingSplitIsOnDiskWithWhatCameMeanwhile)
{
    constexpr int kVotes = 2000;
    constexpr int kLater = 100;
    const std::set<int> refusedPlaces{100, 600, 1100, 1500, 1900};
    struct Good
    {
        int64_t stamp;
        CastVote vote;
    };
    std::vector<Good> good;
    std::vector<std::string> refused;
    VoteHandler *handler = newHandler();
    const auto cast = [&](int i, bool refuse) {
        const uint32_t remote = 0x20000000u + uint32_t(i);
        const int64_t stamp = kTime + i;
        handler->queueStationEvent(voteString("42", remote, stamp), 4);
        if (refuse)
            refused.push_back(remoteText(remote));
        else
            good.push_back({stamp, {remoteText(remote), ClickerUploadBody::eventTimeText(stamp).toStdString()}});
    };
    for (int i = 0; i < kVotes; ++i)
        cast(i, refusedPlaces.count(i) != 0);
    rig.clicker.setRefusedRemotes(refused);
    rig.cloud.setFault("POST", TestCloudClicker::REMOTE_BATCH_POST,
                       TestCloudFault::delayed(std::chrono::milliseconds(300)));
    handler->start();
    ASSERT_TRUE(waitUntil([&] { return posts() >= 1; }));
    // Queued while the batch's own post waits for its refusal.
    for (int i = kVotes; i < kVotes + kLater; ++i)
        cast(i, false);

    // The file is read before what the cloud took: a good vote in neither
    // left the file before the cloud had it. The later votes go only once
    // the split is over, so finding them on disk finds the file written
    // while it went on.
    const auto heldOnDisk = [&] {
        const std::vector<int64_t> onDisk = stampsOnDisk();
        const std::set<int64_t> disk(onDisk.begin(), onDisk.end());
        const std::vector<CastVote> taken = votesTaken(rig.clicker.remoteBatches());
        const auto wasTaken = [&](const CastVote &vote) {
            return std::find(taken.begin(), taken.end(), vote) != taken.end();
        };
        const bool laterOnDisk =
            std::all_of(good.end() - kLater, good.end(), [&](const Good &g) { return disk.count(g.stamp) != 0; });
        const bool batchKept = std::all_of(good.begin(), good.end() - kLater,
                                           [&](const Good &g) { return disk.count(g.stamp) != 0 || wasTaken(g.vote); });
        return laterOnDisk && batchKept && std::is_sorted(onDisk.begin(), onDisk.end());
    };
    const bool kept = waitUntil(heldOnDisk);
    std::cout << "[ refused  ] a split with slow refusals: " << (kept ? "on disk" : "not on disk") << " after "
              << posts() << " posts" << std::endl;
    EXPECT_TRUE(kept) << "the batch being split and the votes queued meanwhile are not on disk";

    rig.cloud.clearScripts("POST", TestCloudClicker::REMOTE_BATCH_POST);
    // The rest of a split of 2000 votes: a hundred or so posts of up to 2000
    // votes each, which under the sanitizers on two loaded cores outlast the
    // usual bound.
    ASSERT_TRUE(waitUntil([&] { return votesTaken(rig.clicker.remoteBatches()).size() >= good.size(); }, 3 * kWaitMs));
    ASSERT_TRUE(shutDown(handler));
    rig.clicker.setRefusedRemotes({});
    std::vector<CastVote> expected;
    for (const Good &g : good)
        expected.push_back(g.vote);
    EXPECT_EQ(votesTaken(rig.clicker.remoteBatches()), expected);
    EXPECT_TRUE(stampsOnDisk().empty()) << "delivered votes left on disk";
    std::cout << "[ refused  ] a split with slow refusals: " << posts() << " posts in all" << std::endl;
}

// A cloud whose refusals follow no vote (here: every post of more than one)
// runs the split out of posts after it took some: what it took is told, the
// rest is held and goes in the next rounds, each vote once, in order, none
// dropped.
TEST_F(RefusedVotes, ASplitOutOfPostsTellsWhatWasDeliveredAndHoldsTheRest)
{
    refuseByRule([](const std::vector<CastVote> &votes) { return votes.size() > 1; });
    VoteHandler *handler = newHandler();
    std::vector<CastVote> cast;
    for (int i = 0; i < 8; ++i) {
        const uint32_t remote = 0x20000000u + uint32_t(i);
        handler->queueStationEvent(voteString("42", remote, kTime + i), 4);
        cast.push_back({remoteText(remote), ClickerUploadBody::eventTimeText(kTime + i).toStdString()});
    }
    handler->start();
    ASSERT_TRUE(waitUntil([&] { return takenByRule().size() >= cast.size(); }));
    ASSERT_TRUE(shutDown(handler));
    EXPECT_EQ(takenByRule(), cast);
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("the cloud took 4 of 8 clicker votes in 8 posts (HTTP 400); "
                                                          "4 are held")));
    EXPECT_TRUE(log.lines().filter(QStringLiteral("the cloud took none")).isEmpty());
    EXPECT_TRUE(log.lines().filter(QStringLiteral("only it is dropped")).isEmpty());
    EXPECT_TRUE(stampsOnDisk().empty()) << "delivered votes left on disk";
}

// A cloud that refuses every post for a while, whatever it carries, then
// takes everything (or all but one remote's vote): no good vote is lost, each
// arrives once, and the vote the cloud goes on refusing is kept back, never
// dropped, and set aside once the class ends. The refusal ends anywhere in
// the split, or only in a later round.
TEST_F(RefusedVotes, ARefusalOfEverythingThatEndsMidSplitLosesNoGoodVote)
{
    const std::string refusalBody = R"({"error":"BAD_REQUEST"})";
    struct Row
    {
        std::string name;
        int votes;
        int refusedPosts; // the first posts the cloud refuses whatever they carry
        int refusedVote;  // the one it refuses after that, -1: none
    };
    std::vector<Row> rows;
    for (int k = 1; k <= 16; ++k)
        rows.push_back({"8 votes, the first " + std::to_string(k) + " posts refused", 8, k, -1});
    rows.push_back({"2 votes, the first 2 posts refused", 2, 2, -1});
    rows.push_back({"8 votes, 4 posts refused, then vote 0 only", 8, 4, 0});
    rows.push_back({"8 votes, 6 posts refused, then vote 3 only", 8, 6, 3});
    rows.push_back({"8 votes, 9 posts refused, then vote 5 only", 8, 9, 5});
    rows.push_back({"8 votes, 20 posts refused, then vote 2 only", 8, 20, 2});
    rows.push_back({"64 votes, 40 posts refused, then vote 17 only", 64, 40, 17});
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        rig.clicker.clear();
        rig.cloud.clearRequests();
        const qsizetype logBefore = log.lines().size();
        const auto dropped = [&] {
            return log.lines().mid(logBefore).filter(QStringLiteral("only it is dropped")).size();
        };
        VoteHandler *handler = newHandler();
        std::vector<CastVote> good;
        for (int i = 0; i < row.votes; ++i) {
            const uint32_t remote = 0x20000000u + uint32_t(i);
            const int64_t time = kTime + i * 1000;
            handler->queueStationEvent(voteString("42", remote, time), 4);
            if (i == row.refusedVote)
                rig.clicker.setRefusedRemotes({remoteText(remote)});
            else
                good.push_back({remoteText(remote), ClickerUploadBody::eventTimeText(time).toStdString()});
        }
        for (int post = 0; post < row.refusedPosts; ++post)
            rig.cloud.queueFault("POST", TestCloudClicker::REMOTE_BATCH_POST,
                                 TestCloudFault::withStatus(400, refusalBody));
        handler->start();
        // Every good vote taken.
        const bool settled = waitUntil([&] { return votesTaken(rig.clicker.remoteBatches()).size() >= good.size(); });
        const size_t postsMade = posts();
        const std::vector<CastVote> taken = votesTaken(rig.clicker.remoteBatches());
        const size_t goodTaken = size_t(std::count_if(good.begin(), good.end(), [&](const CastVote &vote) {
            return std::find(taken.begin(), taken.end(), vote) != taken.end();
        }));
        std::cout << "[ changing ] " << row.name << ": " << goodTaken << " of " << good.size()
                  << " good votes delivered in " << posts() << " posts, " << dropped() << " dropped" << std::endl;
        EXPECT_TRUE(settled) << "good votes not taken";
        rig.cloud.clearScripts("POST", TestCloudClicker::REMOTE_BATCH_POST);
        ASSERT_TRUE(shutDown(handler));
        rig.clicker.setRefusedRemotes({});

        // Each good vote once; those refused during the refusal may come
        // after the first the cloud took.
        std::vector<CastVote> sortedTaken = taken;
        std::vector<CastVote> sortedGood = good;
        const auto byTime = [](const CastVote &a, const CastVote &b) { return a.time < b.time; };
        std::sort(sortedTaken.begin(), sortedTaken.end(), byTime);
        std::sort(sortedGood.begin(), sortedGood.end(), byTime);
        EXPECT_EQ(sortedTaken, sortedGood);
        EXPECT_EQ(dropped(), 0);
        // Each part of a round's split posted once, in the round that ends
        // the refusal and the one before it, and what is kept aside tried;
        // one probe a round while it lasts.
        const int levels = halvingLevels(row.votes);
        const int probe = 1 + VoteRefusalSplit::PROBE_POSTS_PER_LEVEL * levels;
        EXPECT_LE(int(postsMade), row.refusedPosts + probe + 2 * (3 * row.votes - 1));
        EXPECT_TRUE(stampsOnDisk().empty()) << "a vote still on disk";
        EXPECT_EQ(setAsideOnDisk(), size_t(row.refusedVote < 0 ? 0 : 1));
        QDir(folder).removeRecursively();
    }
}

// Ten good votes, each refused alone while the cloud refused everything, then
// five more, held while the cloud is away, one of which it refuses once it
// takes again: what the first round learned drops none of the ten. All go in
// the order cast, and only the one refused vote is kept back.
TEST_F(RefusedVotes, WhatAPassingRefusalTaughtDropsNoVoteOfTheNextRound)
{
    constexpr int kFirst = 10;
    constexpr int kLater = 5;
    constexpr int kRefusedLater = 2; // of the later five
    std::vector<CastVote> cast;
    for (int i = 0; i < kFirst + kLater; ++i)
        cast.push_back(
            {remoteText(0x20000000u + uint32_t(i)), ClickerUploadBody::eventTimeText(kTime + i).toStdString()});
    VoteHandler *handler = newHandler();
    const auto castVotes = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            handler->queueStationEvent(voteString("42", 0x20000000u + uint32_t(i), kTime + i), 4);
    };
    // Every post of the first round's split refused, then the cloud is
    // unreachable (503) until the later votes are held.
    rig.cloud.setFault("POST", TestCloudClicker::REMOTE_BATCH_POST, TestCloudFault::withStatus(503));
    for (int post = 0; post < 2 * kFirst - 1; ++post)
        rig.cloud.queueFault("POST", TestCloudClicker::REMOTE_BATCH_POST,
                             TestCloudFault::withStatus(400, R"({"error":"BAD_REQUEST"})"));
    castVotes(0, kFirst);
    handler->start();
    ASSERT_TRUE(waitUntil([&] {
        return log.count(QStringLiteral("the cloud took none of 10 clicker votes in 19 posts")) >= 1;
    })) << "the first round did not split the ten";
    rig.clicker.setRefusedRemotes({cast[size_t(kFirst + kRefusedLater)].remote});
    castVotes(kFirst, kFirst + kLater);
    ASSERT_TRUE(waitUntil([&] { return stampsOnDisk().size() == size_t(kFirst + kLater); }))
        << "the later votes are not held";
    const size_t postsBefore = posts();
    rig.cloud.clearScripts("POST", TestCloudClicker::REMOTE_BATCH_POST);

    std::vector<CastVote> good = cast;
    good.erase(good.begin() + kFirst + kRefusedLater);
    const auto dropped = [&] { return log.count(QStringLiteral("only it is dropped")); };
    const bool settled = waitUntil([&] { return votesTaken(rig.clicker.remoteBatches()).size() >= good.size(); });
    const size_t postsMade = posts();
    const std::vector<CastVote> taken = votesTaken(rig.clicker.remoteBatches());
    std::cout << "[ changing ] ten refused alone while the cloud refused everything, then five more, one refused: "
              << taken.size() << " of " << good.size() << " good votes delivered in " << posts() - postsBefore
              << " posts after the refusal (" << posts() << " in all), " << dropped() << " dropped" << std::endl;
    EXPECT_TRUE(settled) << "good votes not taken";
    ASSERT_TRUE(shutDown(handler));
    rig.clicker.setRefusedRemotes({});
    EXPECT_EQ(taken, good);
    EXPECT_EQ(dropped(), 0);
    // The ten (together, or alone), the five together and their halves.
    EXPECT_LE(postsMade - postsBefore, size_t(1 + kFirst + 2 * kLater));
    EXPECT_TRUE(stampsOnDisk().empty()) << "a vote still on disk";
    EXPECT_EQ(setAsideOnDisk(), 1u);
}

} // namespace
