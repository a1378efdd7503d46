#pragma once
// How a batch the cloud refused together is split to find the votes it
// refuses alone: in halves, depth first, the first half resolved before the
// second goes, so what the cloud takes keeps the order the votes were cast
// in. The second half of a refused part whose first half was taken whole is
// known refused and split without a post of its own; a single vote is always
// posted alone before it counts as refused alone.
//
// The cloud's answers may change during a split (a refusal of everything
// that ends, or begins, part way), so one refusal alone proves nothing: a
// vote refused alone is posted alone once more right after the cloud takes a
// later post, and dropped only if it is refused that second time. A passing
// refusal of everything therefore drops no vote wherever it falls in the
// split: two refusals with a post taken between them cannot both lie in it.
// A vote refused alone with no post taken after it is held, never dropped.
//
// Cost, while the cloud refuses exactly the posts that carry a vote it
// refuses alone, for r such votes in n (L = ceil(log2 n)): the split posts
// at most min(2n - 1, 1 + 2 sum over l < L of min(r, 2^l)) (the batch's own
// included: a refused part posts its two halves, and of the parts of one
// halving level at most r are refused), and each of the r is posted alone
// once more: at most 1 + r (2L + 1) in all. Whatever the cloud answers, each
// part is posted at most once and each vote found refused alone once more:
// never more than 2n - 1 + f posts for f found. A refusal of everything
// costs 2n - 1. The budget grows with each vote found refused alone, so it
// never ends a split whose refusals follow the votes.
//
// What a round learned only shapes the next one: the first k votes still
// held, each refused alone, are passed to it (a Result's refusedAhead). With
// votes behind them, it posts each of the k alone first (so what the cloud
// takes keeps its order), then splits those behind, whose first post is all
// of them together: at most 1 + 2k plus the bound above for the votes
// behind. With none behind, it probes: it splits all n again, and ends
// refused whole after PROBE_POSTS_PER_LEVEL L posts without a take, so a
// batch the cloud still refuses whole costs at most 1 + 2L posts a round, and
// one it takes again but for a few votes is resolved. Nothing a round learned
// drops a vote: only the two refusals of one round do.
//
// Plain: the posts are a callback, answered synchronously.
//
//     VoteRefusalSplit split(VoteHandler::REFUSAL_POSTS_BASE);
//     const VoteRefusalSplit::Result result = split.resolve(count, refusedAhead, post, drop);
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
        Resolved,     // every vote taken or dropped
        RefusedWhole, // the cloud took nothing: every vote is still held
        OutOfPosts,   // the budget ended after the cloud took some
        Failed,       // another failure: every vote not taken nor dropped is still held
        // The cloud took some, but no post after the last votes it refused
        // alone: those are held, for a round that can tell.
        RefusedLast,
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
        std::vector<int> refusedAlone; // dropped, in the order they were dropped
        int posts = 0;                 // the batch's own included
        End end = End::Resolved;
        // The first votes of what is still held, each refused alone (in this
        // round, or in the earlier one that passed them on).
        int refusedAhead = 0;
    };
    // Posts votes [first, first + count) of the batch.
    using Post = std::function<Answer(int first, int count)>;
    // A vote refused alone twice, the cloud having taken a post between.
    using Drop = std::function<void(int index)>;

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
    Result resolve(int count, int refusedAhead, const Post &post, const Drop &drop = {}) const;

    // Posts a refused batch of `count` votes may cost while `refusedAlone`
    // of them were found refused alone and the first `ahead` are posted
    // alone first: base + ahead + 2 L (refusedAlone + 1) + refusedAlone,
    // never more than every part of the split posted once and every vote
    // found refused alone once more (2 count - 1 + refusedAlone).
    static int postBudget(int count, int refusedAlone, int postsBase, int ahead = 0);

private:
    const int m_postsBase;
};
