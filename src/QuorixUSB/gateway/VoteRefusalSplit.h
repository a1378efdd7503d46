#pragma once
// How a batch the cloud refused together is split to find the votes it
// refuses alone: in halves, depth first, the first half resolved before the
// second goes, so what the cloud takes keeps the order the votes were cast
// in. The second half of a refused part whose first half was taken whole is
// known refused and split without a post of its own; a single vote is always
// posted alone before it counts as refused alone.
//
// A vote refused alone is the vote's fault only once the cloud has taken
// another post of the batch: until then it is held, so a refusal of
// everything drops nothing. Each vote found refused alone raises the budget
// of posts at once, so whatever the order of the refused votes the rest of
// the batch is always tried. While the cloud refuses exactly the posts that
// carry a vote it refuses alone, r such votes in n cost at most
// min(2n - 1, 1 + 2 sum over l < ceil(log2 n) of min(r, 2^l)) posts, so at
// most 1 + 2 r ceil(log2 n) (the batch's own included): a refused part posts
// its two halves, and of the parts of one halving level at most r are
// refused. Until the split ends, at most ceil(log2 n) refused parts are not
// yet resolved, so the budget never ends it; it ends only a split whose
// answers follow no such rule. A refusal of everything costs 2n - 1.
//
// What a refusal of everything taught is not learned again: the first k
// votes found refused alone while the cloud took nothing are passed to the
// next round, which splits only the votes behind them (those that joined the
// batch since), their first post being all of them together. The k are
// dropped with the others refused alone once the cloud takes a post of
// those; while it takes none they are held, and a batch grown by none costs
// no post beyond its own.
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
    enum class Answer { Taken, Refused, Failed };
    enum class End {
        Resolved,     // every vote taken or refused alone
        RefusedWhole, // the cloud took nothing: every vote is still held
        OutOfPosts,   // the budget ended after the cloud took some
        Failed,       // another failure: every vote not taken nor dropped is still held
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
        // The first votes of what is still held, each refused alone while
        // the cloud took nothing of the batch (0 once it took a post).
        int refusedAhead = 0;
    };
    // Posts votes [first, first + count) of the batch.
    using Post = std::function<Answer(int first, int count)>;
    // A vote found refused alone is dropped (once the cloud took another post).
    using Drop = std::function<void(int index)>;

    explicit VoteRefusalSplit(int postsBase)
        : m_postsBase(postsBase)
    {
    }

    // Splits a batch of `count` votes that one post, counted here, found
    // refused together, of which the first `refusedAhead` were each refused
    // alone in an earlier round that took nothing (a Result's refusedAhead;
    // 0 is always safe: every vote is split). With some known, that post may
    // have carried only the first votes: those behind the known ones are
    // posted together before they are split.
    Result resolve(int count, int refusedAhead, const Post &post, const Drop &drop = {}) const;

    // Posts a refused batch of `count` votes may cost while `refusedAlone`
    // of them were found refused alone: base + 2 ceil(log2 count)
    // (refusedAlone + 1), never more than every part of the split posted once
    // (2 count - 1).
    static int postBudget(int count, int refusedAlone, int postsBase);

private:
    const int m_postsBase;
};
