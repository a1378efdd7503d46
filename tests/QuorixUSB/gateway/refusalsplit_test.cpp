// The split of a refused batch against a cloud that refuses any post carrying
// a vote it refuses alone: whatever the order of those votes, the others are
// taken once each, in order, only they are dropped (each refused alone twice,
// the cloud having taken a post between), a refusal of everything drops
// nothing, and the posts stay within the bound. Against a cloud that refuses
// everything for a while, anywhere in a split or across rounds, no good vote
// is dropped.

#include "QuorixUSB/gateway/VoteHandler.h"
#include "QuorixUSB/gateway/VoteRefusalSplit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

using Answer = VoteRefusalSplit::Answer;
using End = VoteRefusalSplit::End;

std::vector<int> range(int from, int to)
{
    std::vector<int> indices(size_t(to - from));
    std::iota(indices.begin(), indices.end(), from);
    return indices;
}

// Votes [from, to) as a set.
std::set<int> run(int from, int to)
{
    const std::vector<int> indices = range(from, to);
    return std::set<int>(indices.begin(), indices.end());
}

// What the halving of `votes` votes with `refused` refused alone costs at
// most, the batch's own post included: a refused part posts its two halves,
// and of the at most 2^l parts on halving level l (l < ceil(log2 votes)) at
// most `refused` are refused; never more than every part posted once. At most
// 1 + 2 refused ceil(log2 votes). Each vote dropped costs one post more: it is
// posted alone once more after the cloud took a later post.
int splitBound(int votes, int refused)
{
    int bound = 1;
    for (int level = 0; (1 << level) < votes; ++level)
        bound += 2 * std::min(refused, 1 << level);
    return std::min(2 * votes - 1, bound);
}

int postBound(int votes, int refused)
{
    return splitBound(votes, refused) + refused;
}

// One split of the votes `held` (their places in the batch as cast) against
// the cloud's answers; what it took and dropped, as places in the batch.
struct Round
{
    VoteRefusalSplit::Result result;
    std::vector<int> taken;
    std::vector<int> dropped;
    int posted = 0; // posts the cloud saw, the batch's own not included
};

Round splitOnce(const std::vector<int> &held, const std::function<Answer(const std::vector<int> &)> &cloud,
                int refusedAhead = 0)
{
    Round round;
    const auto post = [&](int first, int count) {
        ++round.posted;
        const std::vector<int> votes(held.begin() + first, held.begin() + first + count);
        const Answer answer = cloud(votes);
        if (answer == Answer::Taken)
            round.taken.insert(round.taken.end(), votes.begin(), votes.end());
        return answer;
    };
    const auto drop = [&](int index) { round.dropped.push_back(held[size_t(index)]); };
    round.result =
        VoteRefusalSplit(VoteHandler::REFUSAL_POSTS_BASE).resolve(int(held.size()), refusedAhead, post, drop);
    return round;
}

// Refuses any post that carries one of `refused`.
std::function<Answer(const std::vector<int> &)> refusing(const std::set<int> &refused)
{
    return [refused](const std::vector<int> &votes) {
        return std::any_of(votes.begin(), votes.end(), [&](int vote) { return refused.count(vote) != 0; })
                   ? Answer::Refused
                   : Answer::Taken;
    };
}

// One split of `votes` votes with `refused` refused alone, checked against
// all that must hold of it; its posts. The refused votes behind the last good
// one have no post taken after them: they are held, not dropped.
int expectResolved(int votes, const std::set<int> &refused)
{
    const Round round = splitOnce(range(0, votes), refusing(refused));
    const VoteRefusalSplit::Result &result = round.result;
    std::vector<int> good;
    for (int i = 0; i < votes; ++i) {
        if (!refused.count(i))
            good.push_back(i);
    }
    EXPECT_EQ(round.taken, good);
    EXPECT_EQ(result.posts, round.posted + 1);
    if (good.empty()) {
        // Nothing taken: not the votes' fault, every one still held.
        EXPECT_EQ(result.end, End::RefusedWhole);
        EXPECT_TRUE(round.dropped.empty());
        EXPECT_TRUE(result.refusedAlone.empty());
        EXPECT_TRUE(result.taken.empty());
        EXPECT_EQ(result.refusedAhead, votes);
        EXPECT_EQ(result.posts, 2 * votes - 1);
        return result.posts;
    }
    std::vector<int> droppable;
    std::vector<int> last;
    for (const int vote : refused)
        (vote < good.back() ? droppable : last).push_back(vote);
    EXPECT_EQ(result.end, last.empty() ? End::Resolved : End::RefusedLast);
    EXPECT_EQ(round.dropped, droppable);
    EXPECT_EQ(result.refusedAlone, round.dropped);
    EXPECT_EQ(result.refusedAhead, int(last.size()));
    EXPECT_LE(result.posts, splitBound(votes, int(refused.size())) + int(droppable.size()));
    // The ranges reported are the posts the cloud took, in order.
    std::vector<int> reported;
    for (const VoteRefusalSplit::Range &taken : result.taken) {
        const std::vector<int> part = range(taken.first, taken.first + taken.count);
        reported.insert(reported.end(), part.begin(), part.end());
    }
    EXPECT_EQ(reported, good);
    return result.posts;
}

TEST(RefusalSplit, OnlyTheVotesRefusedAloneAreLostWhateverTheirOrder)
{
    std::set<int> everySeventh;
    for (int i = 3; i < 2000; i += 7)
        everySeventh.insert(i);
    std::set<int> everyOther;
    for (int i = 0; i < 16; i += 2)
        everyOther.insert(i);
    const struct
    {
        const char *name;
        int votes;
        std::set<int> refused;
    } cases[] = {
        {"4, the first 3", 4, run(0, 3)},
        {"20, the first 6", 20, run(0, 6)},
        {"2000, the first 100", 2000, run(0, 100)},
        {"20, the last 6 (held)", 20, run(14, 20)},
        {"2000, the last 12 (held)", 2000, run(1988, 2000)},
        {"2000, 5 scattered", 2000, {100, 600, 1100, 1500, 1900}},
        {"2000, every seventh", 2000, everySeventh},
        {"16, every other", 16, everyOther},
        {"2000, a run of 12 in the middle", 2000, run(700, 712)},
        {"2000, all but the last", 2000, run(0, 1999)},
        {"1, refused", 1, {0}},
        {"4, all refused", 4, run(0, 4)},
        {"64, all refused", 64, run(0, 64)},
        {"2000, all refused", 2000, run(0, 2000)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectResolved(c.votes, c.refused);
    }
}

// Every order of refused votes in batches of up to twelve: the outcome and
// the bound hold for each (it is reached for eight), so the budget never ends
// a split the cloud answers this way.
TEST(RefusalSplit, TheBoundHoldsForEveryOrderOfSmallBatches)
{
    for (int votes = 1; votes <= 12; ++votes) {
        std::vector<int> mostPosts(size_t(votes + 1), 0); // by the number refused
        for (unsigned mask = 1; mask < (1u << votes); ++mask) {
            std::set<int> refused;
            for (int i = 0; i < votes; ++i) {
                if (mask & (1u << i))
                    refused.insert(i);
            }
            SCOPED_TRACE(std::to_string(votes) + " votes, refused mask " + std::to_string(mask));
            int &most = mostPosts[refused.size()];
            most = std::max(most, expectResolved(votes, refused));
            if (::testing::Test::HasFailure())
                return;
        }
        // All refused, nothing is posted alone once more: every part once.
        for (int refused = 1; votes == 8 && refused <= votes; ++refused)
            EXPECT_EQ(mostPosts[size_t(refused)], refused == votes ? 2 * votes - 1 : postBound(votes, refused))
                << refused << " refused";
    }
}

// A later round of a batch, knowing its first votes refused alone: with
// votes behind them, each known vote goes alone first, then those behind
// together; with none behind, a probe of two posts a halving level splits all
// of them again. Only what this round finds drops a vote: each known vote
// refused alone again and once more after the cloud took a later post; while
// it takes none, all it learned is kept for the next round.
TEST(RefusalSplit, ALaterRoundPostsTheVotesKnownRefusedAloneFirst)
{
    std::set<int> knownAndOneNew = run(0, 64);
    knownAndOneNew.insert(66);
    const std::vector<int> none;
    std::vector<int> allButFive = range(0, 64);
    allButFive.erase(allButFive.begin() + 5);
    std::vector<int> knownThenSixtySix = range(0, 64);
    knownThenSixtySix.push_back(66);
    const std::vector<int> newButSixtySix{64, 65, 67, 68};
    const std::vector<int> firstOnly{0};
    const struct
    {
        const char *name;
        int votes;
        int refusedAhead;
        std::set<int> refused;
        int failAt; // the post that fails for another reason, -1: none
        int posts;  // the batch's own included
        End end;
        int refusedAheadAfter;
        std::vector<int> taken;
        std::vector<int> dropped;
    } cases[] = {
        {"64 known, unchanged: a probe", 64, 64, run(0, 64), -1, 1 + 2 * 6, End::RefusedWhole, 64, none, none},
        {"2000 known, unchanged: a probe", 2000, 2000, run(0, 2000), -1, 1 + 2 * 11, End::RefusedWhole, 2000, none,
         none},
        {"64 known, one refused now: the probe finds it", 64, 64, {5}, -1, 13, End::Resolved, 0, allButFive, {5}},
        {"64 known, 5 new refused too", 69, 64, run(0, 69), -1, 1 + 64 + 9, End::RefusedWhole, 69, none, none},
        {"2000 known, 5 new good", 2005, 2000, run(0, 2000), -1, 1 + 2000 + 1 + 2000, End::Resolved, 0,
         range(2000, 2005), range(0, 2000)},
        {"64 known, 5 new, one refused", 69, 64, knownAndOneNew, -1, 1 + 64 + 3 + 64 + 2, End::Resolved, 0,
         newButSixtySix, knownThenSixtySix},
        {"3 known of 8, all refused", 8, 3, run(0, 8), -1, 1 + 3 + 9, End::RefusedWhole, 8, none, none},
        {"64 known, 5 new refused, a failure at the first known alone", 69, 64, run(0, 69), 0, 2, End::Failed, 64, none,
         none},
        {"64 known, 5 new refused, a failure at their post", 69, 64, run(0, 69), 64, 66, End::Failed, 64, none, none},
        {"64 known, 5 new good, a failure at their post", 69, 64, run(0, 64), 64, 66, End::Failed, 64, none, none},
        {"64 known, 5 new good, a failure at the first known alone once more", 69, 64, run(0, 64), 65, 67, End::Failed,
         64, range(64, 69), none},
        {"64 known, 5 new good, a failure at the second known alone once more", 69, 64, run(0, 64), 66, 68, End::Failed,
         63, range(64, 69), firstOnly},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int post = 0;
        const Round round = splitOnce(
            range(0, c.votes),
            [&](const std::vector<int> &votes) {
                return post++ == c.failAt ? Answer::Failed : refusing(c.refused)(votes);
            },
            c.refusedAhead);
        EXPECT_EQ(round.result.end, c.end);
        EXPECT_EQ(round.result.posts, c.posts);
        EXPECT_EQ(round.result.posts, round.posted + 1);
        EXPECT_EQ(round.result.refusedAhead, c.refusedAheadAfter);
        EXPECT_EQ(round.taken, c.taken);
        EXPECT_EQ(round.dropped, c.dropped);
        EXPECT_EQ(round.result.refusedAlone, round.dropped);
    }
}

// Rounds of a batch as the uploader runs them: the whole batch first, then,
// refused, its split with what the round before learned; until every vote
// is taken or dropped, or only votes refused whole are left. `cloud` sees
// each post with its number across all rounds.
struct Rounds
{
    std::vector<int> taken;
    std::vector<int> dropped;
    std::vector<int> held;
    int posts = 0;
    int mostInARound = 0;
};

Rounds roundsUntilSettled(int votes, const std::function<Answer(const std::vector<int> &votes, int post)> &cloud)
{
    Rounds rounds;
    rounds.held = range(0, votes);
    int refusedAhead = 0;
    for (int round = 0; !rounds.held.empty() && round < 50; ++round) {
        const int before = rounds.posts;
        if (cloud(rounds.held, rounds.posts++) == Answer::Taken) {
            rounds.taken.insert(rounds.taken.end(), rounds.held.begin(), rounds.held.end());
            rounds.held.clear();
            refusedAhead = 0;
        } else {
            const Round r = splitOnce(
                rounds.held, [&](const std::vector<int> &part) { return cloud(part, rounds.posts++); }, refusedAhead);
            refusedAhead = r.result.refusedAhead;
            rounds.taken.insert(rounds.taken.end(), r.taken.begin(), r.taken.end());
            rounds.dropped.insert(rounds.dropped.end(), r.dropped.begin(), r.dropped.end());
            std::vector<int> left;
            for (const int vote : rounds.held) {
                if (std::find(r.taken.begin(), r.taken.end(), vote) == r.taken.end()
                    && std::find(r.dropped.begin(), r.dropped.end(), vote) == r.dropped.end())
                    left.push_back(vote);
            }
            rounds.held = left;
        }
        rounds.mostInARound = std::max(rounds.mostInARound, rounds.posts - before);
    }
    return rounds;
}

// A cloud that refuses every post for a while, whatever it carries, and
// otherwise the posts carrying one vote (or none): wherever the refusal
// starts and however long it lasts, in the first round or across several,
// every good vote is taken once and none dropped; the refused vote is never
// taken, and dropped only once a good vote behind it was taken.
TEST(RefusalSplit, APassingRefusalOfEverythingDropsNoGoodVote)
{
    for (int votes = 1; votes <= 9; ++votes) {
        for (int refusedVote = -1; refusedVote < votes; ++refusedVote) {
            for (int from = 0; from <= 2 * votes; ++from) {
                for (int length = 1; length <= 4 * votes; ++length) {
                    SCOPED_TRACE(std::to_string(votes) + " votes, vote " + std::to_string(refusedVote)
                                 + " refused, every post refused from post " + std::to_string(from) + " for "
                                 + std::to_string(length));
                    const Rounds rounds = roundsUntilSettled(votes, [&](const std::vector<int> &part, int post) {
                        if (post >= from && post < from + length)
                            return Answer::Refused;
                        return std::find(part.begin(), part.end(), refusedVote) != part.end() ? Answer::Refused
                                                                                              : Answer::Taken;
                    });
                    std::vector<int> good;
                    for (int i = 0; i < votes; ++i) {
                        if (i != refusedVote)
                            good.push_back(i);
                    }
                    std::vector<int> taken = rounds.taken;
                    std::sort(taken.begin(), taken.end());
                    EXPECT_EQ(taken, good);
                    EXPECT_TRUE(rounds.dropped.empty() || rounds.dropped == std::vector<int>{refusedVote});
                    if (refusedVote >= 0 && refusedVote < votes - 1) {
                        EXPECT_EQ(rounds.dropped, std::vector<int>{refusedVote});
                    }
                    // Each part posted once and each vote refused alone once
                    // more, or a probe, in a round.
                    EXPECT_LE(rounds.mostInARound, 1 + 3 * votes - 1);
                    if (::testing::Test::HasFailure())
                        return;
                }
            }
        }
    }
}

// The split stops at the first other failure (or, against a cloud whose
// refusals follow no vote, at its budget): what was neither taken nor dropped
// is held in order, and the rounds after deliver each good vote once, in the
// order cast.
TEST(RefusalSplit, WhatASplitLeavesIsHeldInOrderForTheNextRound)
{
    const std::set<int> refused{0, 1, 2, 3, 4, 5, 13};
    constexpr int kVotes = 20;
    std::vector<int> good;
    for (int i = 0; i < kVotes; ++i) {
        if (!refused.count(i))
            good.push_back(i);
    }
    const auto deliverInRounds = [&](const std::function<Answer(const std::vector<int> &, int post)> &cloud,
                                     End firstEnd, std::vector<int> expected) {
        std::vector<int> held = range(0, kVotes);
        std::vector<int> delivered;
        int refusedAhead = 0; // what a round that took nothing found, as the uploader keeps it
        for (int round = 0; !held.empty() && round < 100; ++round) {
            int post = 0;
            const Round r = splitOnce(
                held, [&](const std::vector<int> &votes) { return cloud(votes, post++); }, refusedAhead);
            refusedAhead = r.result.refusedAhead;
            if (round == 0) {
                EXPECT_EQ(r.result.end, firstEnd);
                if (firstEnd == End::OutOfPosts) {
                    EXPECT_EQ(r.result.posts, VoteRefusalSplit::postBudget(kVotes, 0, VoteHandler::REFUSAL_POSTS_BASE));
                }
            }
            for (const int vote : r.dropped)
                EXPECT_TRUE(refused.count(vote)) << "good vote " << vote << " dropped";
            delivered.insert(delivered.end(), r.taken.begin(), r.taken.end());
            std::vector<int> left;
            for (const int vote : held) {
                if (std::find(r.taken.begin(), r.taken.end(), vote) == r.taken.end()
                    && std::find(r.dropped.begin(), r.dropped.end(), vote) == r.dropped.end())
                    left.push_back(vote);
            }
            held = left;
            // Refused votes only, with nothing else to take: held, the cloud
            // refuses them whole.
            if (r.result.end == End::RefusedWhole)
                break;
        }
        EXPECT_EQ(delivered, expected);
    };
    for (int failAt = 0; failAt < 12; ++failAt) {
        SCOPED_TRACE("another failure at post " + std::to_string(failAt + 1));
        bool failed = false;
        deliverInRounds(
            [&](const std::vector<int> &votes, int post) {
                if (!failed && post == failAt) {
                    failed = true;
                    return Answer::Failed;
                }
                return refusing(refused)(votes);
            },
            End::Failed, good);
    }
    {
        SCOPED_TRACE("a cloud that refuses every post of more than one vote");
        deliverInRounds(
            [](const std::vector<int> &votes, int) { return votes.size() > 1 ? Answer::Refused : Answer::Taken; },
            End::OutOfPosts, range(0, kVotes));
    }
}

} // namespace
