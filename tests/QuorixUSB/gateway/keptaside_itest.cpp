// A vote the cloud refuses for its remote, through the real uploader and the
// loopback cloud: it is posted again only at its own back-off (refused alone,
// beside votes the cloud takes, kept aside, after its class), a retry the
// cloud answers as before costs the log nothing, and it holds no other vote
// of the class back.

#include "JournalOnDisk.h"
#include "QuorixUSB/gateway/VoteHandlerJournal.h"
#include "RefusingCloudCase.h"
#include "RemoteBatchVotes.h"
#include "VoteEvents.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <iostream>
#include <list>
#include <string>
#include <vector>

namespace {

using namespace voteevents;
using testcloud::TestCloudClicker;
using testcloud::TestCloudRequest;

// The uploader's back-off in these cases: the first delay, doubled up to the
// last.
constexpr int kKeptAsideFirstMs = 50;
constexpr int kKeptAsideMaxMs = 200;

bool keptAsideCarries(const TestCloudRequest &post, const std::string &remote)
{
    const std::vector<CastVote> votes = votesTaken({post});
    return std::any_of(votes.begin(), votes.end(), [&](const CastVote &vote) { return vote.remote == remote; });
}

// The least delay before the i-th retry of a series (0: the first), whatever
// retry of its vote the series began with: the delays never shrink, and each
// doubles the one before until the last.
std::chrono::milliseconds keptAsideLeastDelay(std::size_t i)
{
    int delay = kKeptAsideFirstMs;
    for (std::size_t k = 0; k < i && delay < kKeptAsideMaxMs; ++k)
        delay *= 2;
    return std::chrono::milliseconds(std::min(delay, kKeptAsideMaxMs));
}

// Each post of `posts` (one vote's retries, in arrival order) came no sooner
// after the one before than its back-off lets it.
void expectBackOffBetween(const std::vector<TestCloudRequest> &posts, const char *what)
{
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    std::size_t early = 0;
    std::string first;
    for (std::size_t i = 1; i < posts.size(); ++i) {
        const auto gap = duration_cast<milliseconds>(posts[i].receivedSteady - posts[i - 1].receivedSteady);
        if (gap >= keptAsideLeastDelay(i - 1))
            continue;
        if (early++ == 0)
            first = "retry " + std::to_string(i) + " came " + std::to_string(gap.count()) + " ms after the one "
                    + "before, its back-off is at least " + std::to_string(keptAsideLeastDelay(i - 1).count()) + " ms";
    }
    EXPECT_EQ(early, 0u) << what << ": " << early << " of " << posts.size() << " posts came before their back-off; "
                         << first;
}

class KeptAsideVotes : public RefusingCloudCase
{
protected:
    KeptAsideVotes()
        : RefusingCloudCase(600)
    {
    }

    std::vector<TestCloudRequest> remotePosts() const
    {
        return rig.cloud.requests("POST", TestCloudClicker::REMOTE_BATCH_POST);
    }

    // The posts of `remote` the cloud received from the `from`-th post on.
    std::vector<TestCloudRequest> postsOf(const std::string &remote, std::size_t from = 0) const
    {
        std::vector<TestCloudRequest> carrying;
        const std::vector<TestCloudRequest> all = remotePosts();
        for (std::size_t i = from; i < all.size(); ++i) {
            if (keptAsideCarries(all[i], remote))
                carrying.push_back(all[i]);
        }
        return carrying;
    }

    bool taken(const CastVote &vote) const
    {
        const std::vector<CastVote> votes = votesTaken(rig.clicker.remoteBatches());
        return std::find(votes.begin(), votes.end(), vote) != votes.end();
    }
};

// Eight remotes vote in one upload and the cloud refuses every upload that
// carries one of them; before that, it refuses its first few uploads whatever
// they carry, so that good votes are kept aside with the refused one and
// taken later beside it.
TEST_F(KeptAsideVotes, ARefusedVoteIsPostedAgainOnlyAtItsOwnBackOff)
{
    struct Row
    {
        int badPlace;          // of the eight votes
        std::size_t refusedAt; // the first this many posts are refused whatever they carry
    };
    const Row rows[] = {{0, 0}, {7, 0}, {0, 6}, {3, 6}, {7, 6}, {0, 4}, {7, 8}};
    constexpr int kVotes = 8;
    constexpr std::size_t kRetries = 5;
    for (const Row &row : rows) {
        const std::string name =
            "bad vote " + std::to_string(row.badPlace) + ", " + std::to_string(row.refusedAt) + " posts refused first";
        SCOPED_TRACE(name);
        rig.clicker.clear();
        rig.cloud.clearRequests();
        QDir(folder).removeRecursively();
        const qsizetype rowStart = log.lines().size();
        const uint32_t badRemote = 0x40000000u + uint32_t(row.badPlace);
        const std::string bad = remoteText(badRemote);
        rig.clicker.setRefusedRemotes({bad});
        const std::size_t refusedAt = row.refusedAt;
        rig.clicker.setAnswerScript([refusedAt](std::size_t post) { return post < refusedAt; });
        VoteHandler *handler = newHandler();
        std::vector<CastVote> good;
        for (int i = 0; i < kVotes; ++i) {
            const int64_t time = kTime + i * 1000;
            handler->queueStationEvent(voteString("42", 0x40000000u + uint32_t(i), time), 4);
            if (i != row.badPlace)
                good.push_back(
                    {remoteText(0x40000000u + uint32_t(i)), ClickerUploadBody::eventTimeText(time).toStdString()});
        }
        handler->start();
        ASSERT_TRUE(waitUntil([&] {
            return std::all_of(good.begin(), good.end(), [&](const CastVote &vote) { return taken(vote); });
        })) << "good votes lost";

        // From the post that took the last good vote on, only the refused
        // vote is posted, and only at its back-off.
        const std::vector<TestCloudRequest> all = remotePosts();
        std::size_t lastTake = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i].replyStatus == 200)
                lastTake = i + 1;
        }
        // The round that took it may post the refused vote after it; the log
        // is read from the next round on.
        ASSERT_TRUE(waitUntil([&] { return postsOf(bad, lastTake).size() >= 2; }));
        const std::size_t postsAtStart = postsOf(bad, lastTake).size();
        const qsizetype linesAtStart = log.lines().size();
        const bool retried = waitUntil([&] { return postsOf(bad, lastTake).size() >= postsAtStart + kRetries; });
        const qsizetype lines = log.lines().size() - linesAtStart;
        const std::vector<TestCloudRequest> retries = postsOf(bad, lastTake);
        const std::size_t window = retries.size() - postsAtStart;
        std::cout << "[ kept aside ] " << name << ": " << retries.size() << " posts of the refused vote after the "
                  << "good votes were in, " << lines << " log lines for " << window << " of them" << std::endl;
        EXPECT_TRUE(retried);
        EXPECT_EQ(postsOf(bad, lastTake).size(), remotePosts().size() - lastTake) << "a good vote posted again";
        expectBackOffBetween(retries, "while its class runs");
        EXPECT_EQ(lines, 0) << "the log tells retries whose answer did not change";
        // Told refused when it was kept aside, it is not told so again, also
        // after the cloud took a vote kept aside with it.
        const QStringList logged = log.lines().mid(rowStart);
        const qsizetype keptAside = logged.indexOf(QRegularExpression(QStringLiteral(".*they are kept aside.*")));
        ASSERT_GE(keptAside, 0);
        EXPECT_EQ(logged.mid(keptAside).filter(QStringLiteral("errMsg=")).size(), 0)
            << "a refusal told again after the vote was kept aside";

        // The class ends: one try at once, then its back-off until it is set
        // aside on disk.
        const std::size_t beforeTheEnd = remotePosts().size();
        QSignalSpy destroyed(handler, &QObject::destroyed);
        handler->shutdown();
        const bool ended = destroyed.wait(kWaitMs);
        std::vector<TestCloudRequest> afterTheEnd = postsOf(bad, beforeTheEnd);
        rig.clicker.setRefusedRemotes({});
        rig.clicker.setAnswerScript({});
        if (!ended) {
            ASSERT_TRUE(destroyed.wait(kWaitMs));
        }
        EXPECT_TRUE(ended) << "the uploader outlived its class";
        std::cout << "[ kept aside ] " << name << ": " << afterTheEnd.size() << " posts after its class" << std::endl;
        EXPECT_FALSE(afterTheEnd.empty()) << "not tried at the class end";
        // A post in flight at the stop may come just before the class end's
        // own try.
        if (!afterTheEnd.empty())
            afterTheEnd.erase(afterTheEnd.begin());
        expectBackOffBetween(afterTheEnd, "after its class");
        const std::vector<VoteHandlerQueueNode> aside = votesOnDisk(folder, QStringLiteral("refused-*.json"));
        ASSERT_EQ(aside.size(), 1u) << "the refused vote is not set aside";
        EXPECT_EQ(aside.front().event.timestamp, kTime + row.badPlace * 1000);
    }
}

// A vote kept aside that an earlier run left in its file (which keeps no
// back-off): the next run posts it at once, then at its back-off.
TEST_F(KeptAsideVotes, AVoteKeptAsideInAnEarlierRunsFileKeepsToItsBackOff)
{
    const uint32_t badRemote = 0x43000000u;
    const std::string bad = remoteText(badRemote);
    rig.clicker.setRefusedRemotes({bad});
    {
        VoteHandlerHeldEvents aside;
        aside.context.sessionType = 2;
        aside.context.sessionId = "S-1";
        aside.context.sessionOther = "other";
        aside.context.courseId = "C-1";
        aside.context.meetingId = "M-1";
        aside.context.activityId = "A-1";
        aside.context.attendanceId = "T-1";
        aside.context.questionId = "Q-1";
        aside.context.questionType = 4;
        aside.remoteEvents = true;
        aside.refusedAlone = true;
        aside.events.push_back(VoteHandlerQueueNode{voteString("1", badRemote, kTime), 4, {}});
        std::list<VoteHandlerHeldEvents> held;
        held.push_back(std::move(aside));
        VoteHandlerJournal earlierRun(folder, {QByteArray::fromStdString(rig.serverUrl()),
                                               QByteArray::fromStdString(rig.remoteServiceUrl()), "instructor-A"});
        earlierRun.write(held);
        ASSERT_TRUE(earlierRun.written());
    }
    VoteHandler *handler = newHandler();
    handler->start();
    EXPECT_TRUE(waitUntil([&] { return postsOf(bad).size() >= 5; }));
    expectBackOffBetween(postsOf(bad), "read back from the file");

    QSignalSpy destroyed(handler, &QObject::destroyed);
    handler->shutdown();
    ASSERT_TRUE(destroyed.wait(kWaitMs));
    EXPECT_EQ(votesOnDisk(folder, QStringLiteral("refused-*.json")).size(), 1u);
}

// The cloud refuses every upload of one remote, and new votes of other
// remotes come while its vote waits at the longest back-off: each reaches the
// cloud before the vote kept aside is posted again.
TEST_F(KeptAsideVotes, AVoteKeptAsideHoldsNoOtherVoteBack)
{
    const uint32_t badRemote = 0x41000000u;
    const std::string bad = remoteText(badRemote);
    rig.clicker.setRefusedRemotes({bad});
    VoteHandler *handler = newHandler();
    handler->setRetryDelays(VoteHandler::RETRY_DELAY_MAX_MS, VoteHandler::RETRY_DELAY_MAX_MS);
    handler->queueStationEvent(voteString("1", badRemote, kTime), 4);
    handler->queueStationEvent(voteString("2", badRemote + 1, kTime + 1), 4);
    handler->start();
    const CastVote first{remoteText(badRemote + 1), ClickerUploadBody::eventTimeText(kTime + 1).toStdString()};
    ASSERT_TRUE(waitUntil([&] { return taken(first); }));
    ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("they are kept aside")); }));
    const std::size_t badPosts = postsOf(bad).size();

    for (uint32_t i = 2; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const int64_t time = kTime + i * 2500;
        handler->queueStationEvent(voteString("3", badRemote + i, time), 4);
        const CastVote vote{remoteText(badRemote + i), ClickerUploadBody::eventTimeText(time).toStdString()};
        const bool arrived = waitUntil([&] { return taken(vote); });
        EXPECT_TRUE(arrived) << "the new vote waited for the one kept aside";
        EXPECT_EQ(postsOf(bad).size(), badPosts) << "the vote kept aside went again before the new one";
        if (!arrived)
            break;
    }

    QSignalSpy destroyed(handler, &QObject::destroyed);
    handler->shutdown();
    ASSERT_TRUE(destroyed.wait(kWaitMs));
    EXPECT_EQ(votesOnDisk(folder, QStringLiteral("refused-*.json")).size(), 1u);
}

// A question's votes the cloud refuses whole wait at the longest back-off;
// the next question's votes go at once.
TEST_F(KeptAsideVotes, AQuestionRefusedWholeHoldsNoVoteOfTheNextBack)
{
    rig.clicker.setRefusedActivity("A-1");
    VoteHandler *handler = newHandler();
    handler->setRetryDelays(VoteHandler::RETRY_DELAY_MAX_MS, VoteHandler::RETRY_DELAY_MAX_MS);
    handler->queueStationEvent(voteString("1", 0x42000000u, kTime), 4);
    handler->start();
    ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("the cloud took none of 1 clicker votes")); }));
    const std::size_t refusedPosts = remotePosts().size();

    handler->setQuestionInfo("C-1", "M-1", "A-2", "T-1", "Q-2", {}, "S-1", true);
    handler->queueStationEvent(voteString("2", 0x42000001u, kTime + 1000), 4);
    const CastVote next{remoteText(0x42000001u), ClickerUploadBody::eventTimeText(kTime + 1000).toStdString()};
    EXPECT_TRUE(waitUntil([&] { return taken(next); })) << "the next question's vote waited for the refused one";
    EXPECT_EQ(remotePosts().size(), refusedPosts + 1) << "the refused question went again before the next one";

    rig.clicker.setRefusedActivity("");
    QSignalSpy destroyed(handler, &QObject::destroyed);
    handler->shutdown();
    ASSERT_TRUE(destroyed.wait(kWaitMs));
}

} // namespace
