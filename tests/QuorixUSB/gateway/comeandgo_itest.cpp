// A cloud whose refusals come and go (400 whatever the upload carries, on a
// script of its posts over time), through the real uploader and the loopback
// cloud: every good vote reaches it once, the answer each remote cast last is
// the one it holds, and a vote it refuses for itself is never taken, never
// dropped, and set aside on disk once its class has ended.

#include "JournalOnDisk.h"
#include "RefusingCloudCase.h"
#include "RemoteBatchVotes.h"
#include "VoteEvents.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace voteevents;
using testcloud::TestCloudClicker;

// The cloud's answer to its post number n: true refuses it.
using Script = std::function<bool(std::size_t post)>;

Script alternating()
{
    return [](std::size_t post) { return post % 2 == 0; };
}

Script refuseRefuseTake()
{
    return [](std::size_t post) { return post % 3 != 2; };
}

Script refusedFirst(std::size_t posts)
{
    return [posts](std::size_t post) { return post < posts; };
}

// 30 % of the posts refused, the same ones at every run.
Script randomlyRefused()
{
    auto random = std::make_shared<std::mt19937>(71u);
    return [random](std::size_t) { return std::uniform_real_distribution<double>(0.0, 1.0)(*random) < 0.3; };
}

Script takesAll()
{
    return {};
}

struct Cast
{
    uint32_t remote;
    const char *answer;
};

struct Row
{
    std::string name;
    std::vector<Cast> votes; // in the order cast
    std::set<uint32_t> bad;  // remotes the cloud refuses whatever else the upload carries
    std::function<Script()> script;
};

std::vector<Cast> oneEach(int count)
{
    std::vector<Cast> votes;
    for (int i = 0; i < count; ++i)
        votes.push_back({0x20000000u + uint32_t(i), "42"});
    return votes;
}

// `count` votes of as many remotes; the remotes at `badPlaces` refused.
Row row(const std::string &name, int count, std::vector<int> badPlaces, std::function<Script()> script)
{
    Row r{name, oneEach(count), {}, std::move(script)};
    for (const int place : badPlaces)
        r.bad.insert(r.votes[size_t(place)].remote);
    return r;
}

std::vector<Row> rows()
{
    std::vector<Row> rows{
        row("alternating, 8 votes", 8, {}, alternating),
        row("alternating, 64 votes", 64, {}, alternating),
        row("alternating, 64 votes, one bad remote", 64, {17}, alternating),
        row("refuse, refuse, take, 16 votes", 16, {}, refuseRefuseTake),
        row("30 % refused at random, 64 votes", 64, {}, randomlyRefused),
        row("30 % refused at random, 64 votes, one bad remote", 64, {17}, randomlyRefused),
        row("30 % refused at random, 2000 votes, three bad remotes", 2000, {3, 1000, 1999}, randomlyRefused),
        row("2000 votes, one bad remote", 2000, {700}, takesAll),
        row("2000 votes, three bad remotes", 2000, {3, 1000, 1999}, takesAll),
        row("alternating, 2000 votes, one bad remote", 2000, {700}, alternating),
        row("alternating, 2000 votes, three bad remotes", 2000, {3, 1000, 1999}, alternating),
    };
    for (std::size_t k = 1; k <= 16; ++k)
        rows.push_back(
            row("8 votes, the first " + std::to_string(k) + " posts refused", 8, {}, [k] { return refusedFirst(k); }));
    // Remote X answers A, then B; another remote votes between.
    const std::vector<Cast> twice{{0x30000001u, "1"}, {0x30000002u, "2"}, {0x30000001u, "3"}, {0x30000003u, "4"}};
    rows.push_back({"the same remote twice, the first 8 posts refused", twice, {}, [] { return refusedFirst(8); }});
    // Of eight, X answers first and sixth.
    std::vector<Cast> eight = oneEach(8);
    eight[5] = {eight[0].remote, "5"};
    for (std::size_t k = 4; k <= 10; k += 2)
        rows.push_back(
            {"the same remote 1st and 6th of 8, the first " + std::to_string(k) + " posts refused", eight, {}, [k] {
                 return refusedFirst(k);
             }});
    rows.push_back({"the same remote 1st and 6th of 8, alternating", eight, {}, alternating});
    rows.push_back({"the same remote twice, alternating", twice, {}, alternating});
    rows.push_back({"the same remote twice, refuse, refuse, take", twice, {}, refuseRefuseTake});
    return rows;
}

class RefusalsComeAndGo : public RefusingCloudCase
{
protected:
    RefusalsComeAndGo()
        : RefusingCloudCase(300)
    {
    }
};

TEST_F(RefusalsComeAndGo, EveryGoodVoteArrivesOnceAndEachRemotesLastAnswerIsTheOneKept)
{
    for (const Row &r : rows()) {
        SCOPED_TRACE(r.name);
        rig.clicker.clear();
        rig.cloud.clearRequests();
        QDir(folder).removeRecursively();
        const qsizetype logBefore = log.lines().size();
        std::vector<std::string> bad;
        for (const uint32_t remote : r.bad)
            bad.push_back(remoteText(remote));
        rig.clicker.setRefusedRemotes(bad);
        rig.clicker.setAnswerScript(r.script());

        // What must reach the cloud: each good vote once, but for one whose
        // remote answered again later, which may be left out once the later
        // answer is taken; and, per remote, its last answer last.
        std::vector<CastVote> good;
        std::map<std::string, CastVote> lastOf;
        std::set<std::string> replaced; // good votes a later answer of their remote replaces
        VoteHandler *handler = newHandler();
        for (std::size_t i = 0; i < r.votes.size(); ++i) {
            const int64_t time = kTime + int64_t(i) * 1000;
            handler->queueStationEvent(voteString(r.votes[i].answer, r.votes[i].remote, time), 4);
            if (r.bad.count(r.votes[i].remote))
                continue;
            const CastVote vote{remoteText(r.votes[i].remote), ClickerUploadBody::eventTimeText(time).toStdString()};
            good.push_back(vote);
            if (lastOf.count(vote.remote))
                replaced.insert(lastOf[vote.remote].time);
            lastOf[vote.remote] = vote;
        }
        handler->start();
        const auto dropped = [&] {
            return log.lines().mid(logBefore).filter(QStringLiteral("only it is dropped")).size();
        };
        const auto goodArrived = [&] {
            const std::vector<CastVote> taken = votesTaken(rig.clicker.remoteBatches());
            return std::count_if(good.begin(), good.end(), [&](const CastVote &vote) {
                return replaced.count(vote.time) != 0 || std::find(taken.begin(), taken.end(), vote) != taken.end();
            });
        };
        // Every good vote there, or (where votes are dropped) every vote
        // either there or dropped.
        const bool settled = waitUntil([&] {
            return std::size_t(goodArrived()) == good.size()
                   || std::size_t(goodArrived() + dropped()) >= r.votes.size();
        });
        const std::size_t postsMade = posts();
        const std::vector<CastVote> taken = votesTaken(rig.clicker.remoteBatches());
        std::size_t goodTaken = 0;
        for (const CastVote &vote : good)
            goodTaken += std::find(taken.begin(), taken.end(), vote) != taken.end();
        // The remotes whose last answer the cloud holds is not their last.
        std::map<std::string, CastVote> heldLast;
        for (const CastVote &vote : taken)
            heldLast[vote.remote] = vote;
        int lastWrong = 0;
        for (const auto &[remote, vote] : lastOf)
            lastWrong += !(heldLast.count(remote) && heldLast[remote] == vote);
        std::cout << "[ come&go  ] " << r.name << ": " << goodTaken << " of " << good.size() << " good votes taken in "
                  << postsMade << " posts, " << dropped() << " dropped, " << lastWrong
                  << " remotes not holding their last answer" << std::endl;

        EXPECT_TRUE(settled);
        EXPECT_EQ(goodArrived(), qsizetype(good.size())) << "good votes lost";
        EXPECT_EQ(dropped(), 0) << "a refusal dropped a vote";
        EXPECT_EQ(lastWrong, 0) << "a remote's older answer was taken after its later one";
        std::set<CastVote, bool (*)(const CastVote &, const CastVote &)> once([](const CastVote &a, const CastVote &b) {
            return a.remote != b.remote ? a.remote < b.remote : a.time < b.time;
        });
        for (const CastVote &vote : taken)
            EXPECT_TRUE(once.insert(vote).second) << "taken twice: " << vote;
        for (const CastVote &vote : taken)
            EXPECT_FALSE(std::count(bad.begin(), bad.end(), vote.remote)) << "a refused remote's vote taken";

        // The class ends: what the cloud goes on refusing is set aside on
        // disk, told, and the uploader ends.
        QSignalSpy destroyed(handler, &QObject::destroyed);
        handler->shutdown();
        EXPECT_TRUE(destroyed.wait(kWaitMs)) << "the uploader outlived its class";
        rig.clicker.setAnswerScript({});
        rig.clicker.setRefusedRemotes({});
        if (destroyed.isEmpty()) {
            ASSERT_TRUE(destroyed.wait(kWaitMs));
        }
        EXPECT_TRUE(votesOnDisk(folder, QStringLiteral("held-*.json")).empty()) << "votes left to adopt";
        EXPECT_EQ(votesOnDisk(folder, QStringLiteral("refused-*.json")).size(), r.bad.size())
            << "the refused votes are not set aside";
        EXPECT_EQ(log.lines().mid(logBefore).filter(QStringLiteral("until their class had ended")).isEmpty(),
                  r.bad.empty());
    }
}

// The cloud refuses the last vote of a batch for itself: no later vote of
// the batch can be taken after it. It is kept, never taken, never dropped;
// once the class ends it is set aside on disk, told, and the uploader ends.
TEST_F(RefusalsComeAndGo, AVoteRefusedLastInItsBatchDoesNotOutliveItsClass)
{
    constexpr int kVotes = 4;
    const uint32_t refused = 0x20000000u + kVotes - 1;
    rig.clicker.setRefusedRemotes({remoteText(refused)});
    VoteHandler *handler = newHandler();
    for (int i = 0; i < kVotes; ++i)
        handler->queueStationEvent(voteString("42", 0x20000000u + uint32_t(i), kTime + i), 4);
    handler->start();
    ASSERT_TRUE(waitUntil([&] { return votesTaken(rig.clicker.remoteBatches()).size() == size_t(kVotes - 1); }));
    EXPECT_TRUE(waitUntil([&] { return votesOnDisk(folder).size() == 1u; })) << "the refused vote is not on disk";

    QSignalSpy destroyed(handler, &QObject::destroyed);
    handler->shutdown();
    const bool ended = destroyed.wait(kWaitMs);
    const size_t postsAtTheEnd = posts();
    rig.clicker.setRefusedRemotes({});
    if (!ended) {
        ASSERT_TRUE(destroyed.wait(kWaitMs));
    }
    EXPECT_TRUE(ended) << "the uploader kept posting after its class ended (" << postsAtTheEnd << " posts)";
    const std::vector<VoteHandlerQueueNode> aside = votesOnDisk(folder, QStringLiteral("refused-*.json"));
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside.front().event.timestamp, kTime + kVotes - 1);
    EXPECT_TRUE(votesOnDisk(folder, QStringLiteral("held-*.json")).empty());
    EXPECT_EQ(log.count(QStringLiteral("the cloud refused 1 clicker votes until their class had ended")), 1);
    EXPECT_EQ(log.count(QStringLiteral("only it is dropped")), 0);
    EXPECT_EQ(votesTaken(rig.clicker.remoteBatches()).size(), size_t(kVotes - 1));
}

} // namespace
