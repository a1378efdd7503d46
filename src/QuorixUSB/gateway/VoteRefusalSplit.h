#pragma once
// How a batch the cloud refused together is split to find the votes it
// refuses alone: in halves, depth first, the first half resolved before the
// second goes, so what the cloud takes keeps the order the votes were cast
// in. The second half of a refused part whose first half was taken whole is
// known refused and split without a post of its own; a single vote is always
// posted alone before it counts as refused alone.
//
// The cloud's answers may change at any moment (a refusal of everything that
// comes and goes, a balancer with one refusing backend), and a refusal says
// nothing of which vote it is for: no order of answers proves a vote at
// fault. The split drops nothing: the votes it finds refused alone are handed
// back, still held, for the caller to keep aside and post again later, and
// it posts no vote twice in one round.
//
// Cost, while the cloud refuses exactly the posts that carry a vote it
// refuses, for r such votes in n (L = ceil(log2 n)): the split posts at most
// min(2n - 1, 1 + 2 sum over l < L of min(r, 2^l)) (the batch's own
// included: a refused part posts its two halves, and of the parts of one
// halving level at most r are refused), so at most 1 + 2rL; such a vote is
// carried by at most L + 1 of them. Whatever the cloud answers, each part is
// posted at most once: never more than 2n - 1. A refusal of everything costs
// 2n - 1. The budget grows with each vote found refused alone, so it never
// ends a split whose refusals follow the votes.
//
// What a round that took nothing learned shapes the next one: the first k
// votes still held, each refused alone, are passed to it (a Result's
// refusedAhead). With votes behind them, it posts each of the k alone first
// (so what the cloud takes keeps its order), then splits those behind, whose
// first post is all of them together: at most 1 + 2k plus the bound above for
// the votes behind. With none behind, it probes: it splits all n again, and
// ends refused whole after PROBE_POSTS_PER_LEVEL L posts without a take, so
// a batch the cloud still refuses whole costs at most 1 + 2L posts a round.
//
// Plain: the posts are a callback, answered synchronously.
//
//     VoteRefusalSplit split(VoteHandler::REFUSAL_POSTS_BASE);
//     const VoteRefusalSplit::Result result = split.resolve(count, refusedAhead, post);
//     refusedAhead = result.refusedAhead; // for the next round of what is held

#include <functional>
#include <vector>

class VoteRefusalSplit
{
public:
    // Posts without a take, per halving level, that a round of votes all
    // known refused alone spends before it counts the batch refused whole.
    static constexpr int PROBE_POSTS_PER_LEVEL = 2;

    enum class Answer { Taken, Refused, Failed };
    enum class End {
        Resolved,     // every vote taken or found refused alone
        RefusedWhole, // the cloud took nothing: every vote is still held
        OutOfPosts,   // the budget ended after the cloud took some
        Failed,       // another failure: every vote not taken is still held
    };
    struct Range
    {
        int first;
        int count;
        bool operator==(const Range &other) const { return first == other.first && count == other.count; }
    };
    struct Result
    {
        std::vector<Range> taken;      // in the order they were taken
        std::vector<int> refusedAlone; // found refused alone, still held, in batch order
        int posts = 0;                 // the batch's own included
        End end = End::Resolved;
        // The first votes of what is still held, each refused alone (in this
        // round, or in the earlier one that passed them on); 0 once the cloud
        // took something.
        int refusedAhead = 0;
    };
    // Posts votes [first, first + count) of the batch.
    using Post = std::function<Answer(int first, int count)>;

    explicit VoteRefusalSplit(int postsBase)
        : m_postsBase(postsBase)
    {
    }

    // Splits a batch of `count` votes that one post, counted here, found
    // refused together, of which the first `refusedAhead` were each refused
    // alone in an earlier round (a Result's refusedAhead; 0 is always safe:
    // every vote is split). With some known, that post may have carried only
    // the first votes: those behind the known ones are posted together
    // before they are split.
    Result resolve(int count, int refusedAhead, const Post &post) const;

    // Posts a refused batch of `count` votes may cost while `refusedAlone`
    // of them were found refused alone and the first `ahead` are posted
    // alone first: base + ahead + 2 L (refusedAlone + 1), never more than
    // every part of the split posted once (2 count - 1).
    static int postBudget(int count, int refusedAlone, int postsBase, int ahead = 0);

private:
    const int m_postsBase;
};
