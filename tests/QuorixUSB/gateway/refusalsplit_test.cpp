// The split of a refused batch against a cloud that refuses any post carrying
// a vote it refuses alone: whatever the order of those votes, the others are
// taken once each, in order, only they are found refused alone (and handed
// back, still held: the split drops nothing), a refusal of everything finds
// none, and the posts stay within the bound. Against a cloud that refuses
// everything for a while, anywhere in a split or across rounds, every good
// vote is taken.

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
// 1 + 2 refused ceil(log2 votes).
int splitBound(int votes, int refused)
{
    int bound = 1;
    for (int level = 0; (1 << level) < votes; ++level)
        bound += 2 * std::min(refused, 1 << level);
    return std::min(2 * votes - 1, bound);
}

// One split of the votes `held` (their places in the batch as cast) against
// the cloud's answers; what it took and what goes aside (found refused alone
// in a round that took some), as places in the batch.
struct Round
{
    VoteRefusalSplit::Result result;
    std::vector<int> taken;
    std::vector<int> aside;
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
    round.result = VoteRefusalSplit(VoteHandler::REFUSAL_POSTS_BASE).resolve(int(held.size()), refusedAhead, post);
    if (!round.result.taken.empty()) {
        for (const int index : round.result.refusedAlone)
            round.aside.push_back(held[size_t(index)]);
    }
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
// all that must hold of it; its posts.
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
        EXPECT_TRUE(round.aside.empty());
        EXPECT_TRUE(result.taken.empty());
        EXPECT_EQ(result.refusedAhead, votes);
        EXPECT_EQ(result.posts, 2 * votes - 1);
        return result.posts;
    }
    EXPECT_EQ(result.end, End::Resolved);
    EXPECT_EQ(round.aside, std::vector<int>(refused.begin(), refused.end()));
    EXPECT_EQ(result.refusedAhead, 0);
    EXPECT_LE(result.posts, splitBound(votes, int(refused.size())));
    // The ranges reported are the posts the cloud took, in order.
    std::vector<int> reported;
    for (const VoteRefusalSplit::Range &taken : result.taken) {
        const std::vector<int> part = range(taken.first, taken.first + taken.count);
        reported.insert(reported.end(), part.begin(), part.end());
    }
    EXPECT_EQ(reported, good);
    return result.posts;
}

TEST(RefusalSplit, OnlyTheVotesRefusedAloneAreFoundWhateverTheirOrder)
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
        {"20, the last 6", 20, run(14, 20)},
        {"2000, the last 12", 2000, run(1988, 2000)},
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
        for (int refused = 1; votes == 8 && refused <= votes; ++refused)
            EXPECT_EQ(mostPosts[size_t(refused)], splitBound(votes, refused)) << refused << " refused";
    }
}

// A later round of a batch, knowing its first votes refused alone: with
// votes behind them, each known vote goes alone first, then those behind
// together; with none behind, a probe of two posts a halving level splits all
// of them again. Once the cloud takes some, every vote it refused alone goes
// aside, dropped by none; while it takes none, all it learned is kept for the
// next round.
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
        std::vector<int> aside;
    } cases[] = {
        {"64 known, unchanged: a probe", 64, 64, run(0, 64), -1, 1 + 2 * 6, End::RefusedWhole, 64, none, none},
        {"2000 known, unchanged: a probe", 2000, 2000, run(0, 2000), -1, 1 + 2 * 11, End::RefusedWhole, 2000, none,
         none},
        {"64 known, one refused now: the probe finds it", 64, 64, {5}, -1, 12, End::Resolved, 0, allButFive, {5}},
        {"64 known, 5 new refused too", 69, 64, run(0, 69), -1, 1 + 64 + 9, End::RefusedWhole, 69, none, none},
        {"2000 known, 5 new good", 2005, 2000, run(0, 2000), -1, 1 + 2000 + 1, End::Resolved, 0, range(2000, 2005),
         range(0, 2000)},
        {"64 known, 5 new, one refused", 69, 64, knownAndOneNew, -1, 1 + 64 + 4, End::Resolved, 0, newButSixtySix,
         knownThenSixtySix},
        {"3 known of 8, all refused", 8, 3, run(0, 8), -1, 1 + 3 + 9, End::RefusedWhole, 8, none, none},
        {"64 known, 5 new refused, a failure at the first known alone", 69, 64, run(0, 69), 0, 2, End::Failed, 64, none,
         none},
        {"64 known, 5 new refused, a failure at their post", 69, 64, run(0, 69), 64, 66, End::Failed, 64, none, none},
        {"64 known, 5 new good, a failure at their post", 69, 64, run(0, 64), 64, 66, End::Failed, 64, none, none},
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
        EXPECT_EQ(round.aside, c.aside);
    }
}

// Rounds of a batch as the uploader runs them: the votes kept aside first,
// together and then each alone, then the whole batch, then, refused, its
// split with what the round before learned; until every vote is taken, or
// only votes kept aside are left and every other is taken. `cloud` sees each
// post with its number across all rounds.
struct Rounds
{
    std::vector<int> taken;
    std::vector<int> aside;
    std::vector<int> held;
    int posts = 0;
    int mostInARound = 0;
};

Rounds roundsUntilSettled(int votes, const std::function<Answer(const std::vector<int> &votes, int post)> &cloud,
                          const std::set<int> &refusedForGood)
{
    Rounds rounds;
    rounds.held = range(0, votes);
    int refusedAhead = 0;
    const auto settled = [&] {
        return rounds.held.empty()
               && std::all_of(rounds.aside.begin(), rounds.aside.end(), [&](int v) { return refusedForGood.count(v); });
    };
    for (int round = 0; !settled() && round < 100; ++round) {
        const int before = rounds.posts;
        if (!rounds.aside.empty()) {
            std::vector<int> left;
            if (cloud(rounds.aside, rounds.posts++) == Answer::Taken) {
                rounds.taken.insert(rounds.taken.end(), rounds.aside.begin(), rounds.aside.end());
            } else {
                for (const int vote : rounds.aside) {
                    if (rounds.aside.size() > 1 && cloud({vote}, rounds.posts++) == Answer::Taken)
                        rounds.taken.push_back(vote);
                    else
                        left.push_back(vote);
                }
            }
            rounds.aside = left;
        }
        if (!rounds.held.empty() && cloud(rounds.held, rounds.posts++) == Answer::Taken) {
            rounds.taken.insert(rounds.taken.end(), rounds.held.begin(), rounds.held.end());
            rounds.held.clear();
            refusedAhead = 0;
        } else if (!rounds.held.empty()) {
            const Round r = splitOnce(
                rounds.held, [&](const std::vector<int> &part) { return cloud(part, rounds.posts++); }, refusedAhead);
            refusedAhead = r.result.refusedAhead;
            rounds.taken.insert(rounds.taken.end(), r.taken.begin(), r.taken.end());
            rounds.aside.insert(rounds.aside.end(), r.aside.begin(), r.aside.end());
            std::vector<int> left;
            for (const int vote : rounds.held) {
                if (std::find(r.taken.begin(), r.taken.end(), vote) == r.taken.end()
                    && std::find(r.aside.begin(), r.aside.end(), vote) == r.aside.end())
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
// every good vote is taken once; the refused vote is never taken and stays
// aside.
TEST(RefusalSplit, APassingRefusalOfEverythingDropsNoGoodVote)
{
    for (int votes = 1; votes <= 9; ++votes) {
        for (int refusedVote = -1; refusedVote < votes; ++refusedVote) {
            for (int from = 0; from <= 2 * votes; ++from) {
                for (int length = 1; length <= 4 * votes; ++length) {
                    SCOPED_TRACE(std::to_string(votes) + " votes, vote " + std::to_string(refusedVote)
                                 + " refused, every post refused from post " + std::to_string(from) + " for "
                                 + std::to_string(length));
                    const std::set<int> refusedForGood = refusedVote < 0 ? std::set<int>{} : std::set<int>{refusedVote};
                    const Rounds rounds = roundsUntilSettled(
                        votes,
                        [&](const std::vector<int> &part, int post) {
                            if (post >= from && post < from + length)
                                return Answer::Refused;
                            return std::find(part.begin(), part.end(), refusedVote) != part.end() ? Answer::Refused
                                                                                                  : Answer::Taken;
                        },
                        refusedForGood);
                    std::vector<int> good;
                    for (int i = 0; i < votes; ++i) {
                        if (i != refusedVote)
                            good.push_back(i);
                    }
                    std::vector<int> taken = rounds.taken;
                    std::sort(taken.begin(), taken.end());
                    EXPECT_EQ(taken, good);
                    EXPECT_TRUE(rounds.held.empty() || refusedVote >= 0);
                    // Each part posted once, or a probe, and each vote kept
                    // aside at most twice, in a round.
                    EXPECT_LE(rounds.mostInARound, 2 * votes - 1 + 1 + votes);
                    if (::testing::Test::HasFailure())
                        return;
                }
            }
        }
    }
}

// The split stops at the first other failure (or, against a cloud whose
// refusals follow no vote, at its budget): what was neither taken nor kept
// aside is held in order, and the rounds after deliver each good vote once, in the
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
            for (const int vote : r.aside)
                EXPECT_TRUE(refused.count(vote)) << "good vote " << vote << " kept aside";
            delivered.insert(delivered.end(), r.taken.begin(), r.taken.end());
            std::vector<int> left;
            for (const int vote : held) {
                if (std::find(r.taken.begin(), r.taken.end(), vote) == r.taken.end()
                    && std::find(r.aside.begin(), r.aside.end(), vote) == r.aside.end())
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
