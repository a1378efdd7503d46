#include "QuorixUSB/gateway/VoteRefusalSplit.h"

#include <algorithm>

namespace {

// Halving levels of a batch of `count` votes: ceil(log2 count).
int voteRefusalSplitLevels(int count)
{
    int levels = 0;
    while ((1LL << levels) < count)
        ++levels;
    return levels;
}

} // namespace

int VoteRefusalSplit::postBudget(int count, int refusedAlone, int postsBase)
{
    const long long budget = postsBase + 2LL * std::max(voteRefusalSplitLevels(count), 1) * (refusedAlone + 1LL);
    return int(std::min<long long>(budget, std::max(2LL * count - 1, 1LL)));
}

VoteRefusalSplit::Result VoteRefusalSplit::resolve(int count, int refusedAhead, const Post &post,
                                                   const Drop &drop) const
{
    struct Part
    {
        int first;
        int count;
        bool refused;
        // The second half of a refused part: refused as well when the first
        // half was taken whole.
        bool secondHalf;
    };
    Result result;
    result.posts = 1; // the batch's own
    int found = 0;    // refused alone, dropped or not yet
    // Refused alone while the cloud has taken nothing of the batch: held
    // until it takes a post. In index order: while nothing is taken, every
    // part is split down, the first half first.
    std::vector<int> suspects;
    const auto dropSuspects = [&] {
        for (const int index : suspects) {
            if (drop)
                drop(index);
            result.refusedAlone.push_back(index);
        }
        suspects.clear();
    };
    const auto end = [&](End how) {
        if (!result.taken.empty())
            dropSuspects();
        result.end = how == End::Resolved && result.taken.empty() ? End::RefusedWhole : how;
        result.refusedAhead = int(suspects.size());
        return result;
    };
    const int ahead = std::clamp(refusedAhead, 0, std::max(count, 0));
    for (int index = 0; index < ahead; ++index)
        suspects.push_back(index);
    found = ahead;
    // Depth first, first half on top: what the cloud takes keeps its order.
    // The votes behind those known refused were never posted without them.
    std::vector<Part> parts;
    if (count > ahead)
        parts.push_back({ahead, count - ahead, ahead == 0, false});
    while (!parts.empty()) {
        const Part part = parts.back();
        parts.pop_back();
        if (!part.refused) {
            if (result.posts >= postBudget(count, found, m_postsBase))
                return end(result.taken.empty() ? End::RefusedWhole : End::OutOfPosts);
            ++result.posts;
            const Answer answer = post(part.first, part.count);
            if (answer == Answer::Failed)
                return end(End::Failed);
            if (answer == Answer::Taken) {
                result.taken.push_back({part.first, part.count});
                dropSuspects();
                // A first half taken whole: its sibling holds the refusal. A
                // single vote is still posted alone.
                if (!part.secondHalf && !parts.empty() && parts.back().secondHalf && parts.back().count > 1)
                    parts.back().refused = true;
                continue;
            }
        }
        if (part.count == 1) {
            suspects.push_back(part.first);
            ++found;
            continue;
        }
        const int firstCount = part.count / 2;
        parts.push_back({part.first + firstCount, part.count - firstCount, false, true});
        parts.push_back({part.first, firstCount, false, false});
    }
    return end(End::Resolved);
}
