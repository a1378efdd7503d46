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

int VoteRefusalSplit::postBudget(int count, int refusedAlone, int postsBase, int ahead)
{
    const long long levels = std::max(voteRefusalSplitLevels(count), 1);
    const long long budget = postsBase + std::max(ahead, 0) + 2LL * levels * (refusedAlone + 1LL);
    return int(std::min<long long>(budget, std::max(2LL * count - 1, 1LL)));
}

VoteRefusalSplit::Result VoteRefusalSplit::resolve(int count, int refusedAhead, const Post &post) const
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
    count = std::max(count, 0);
    const int ahead = std::clamp(refusedAhead, 0, count);
    // Every vote known refused alone and nothing behind them: split all again,
    // but only as far as a probe goes while the cloud takes nothing.
    const bool probing = ahead > 0 && ahead == count;
    const int probePosts = PROBE_POSTS_PER_LEVEL * std::max(voteRefusalSplitLevels(count), 1);
    Result result;
    result.posts = 1; // the batch's own
    std::vector<bool> held(size_t(count), true);
    std::vector<bool> refusedAlone(size_t(count), false); // in this round or the one before
    for (int index = 0; index < ahead; ++index)
        refusedAlone[size_t(index)] = true;
    int found = 0; // refused alone in this round
    const auto budgetLeft = [&] { return result.posts < postBudget(count, found, m_postsBase, probing ? 0 : ahead); };
    const auto finish = [&](End how) {
        result.end = how;
        if (result.taken.empty() && (how == End::Resolved || how == End::OutOfPosts))
            result.end = End::RefusedWhole;
        // Once the cloud took something, the votes it refused alone go aside
        // (the caller's): nothing known is left at the front.
        result.refusedAhead = 0;
        if (!result.taken.empty())
            return result;
        for (int index = 0; index < count; ++index) {
            if (!held[size_t(index)])
                continue;
            if (!refusedAlone[size_t(index)])
                break;
            ++result.refusedAhead;
        }
        return result;
    };
    const auto taken = [&](int first, int n) {
        result.taken.push_back({first, n});
        for (int index = first; index < first + n; ++index)
            held[size_t(index)] = false;
    };
    // Depth first, first on top: what the cloud takes keeps its order. The
    // votes behind those known refused were never posted without them; the
    // known ones go alone first.
    std::vector<Part> parts;
    if (probing) {
        parts.push_back({0, count, true, false});
    } else {
        if (count > ahead)
            parts.push_back({ahead, count - ahead, ahead == 0, false});
        for (int index = ahead - 1; index >= 0; --index)
            parts.push_back({index, 1, false, false});
    }
    while (!parts.empty()) {
        const Part part = parts.back();
        parts.pop_back();
        if (!part.refused) {
            if (probing && result.taken.empty() && result.posts > probePosts)
                return finish(End::RefusedWhole);
            if (!budgetLeft())
                return finish(End::OutOfPosts);
            ++result.posts;
            const Answer answer = post(part.first, part.count);
            if (answer == Answer::Failed)
                return finish(End::Failed);
            if (answer == Answer::Taken) {
                taken(part.first, part.count);
                // A first half taken whole: its sibling holds the refusal. A
                // single vote is still posted alone.
                if (!part.secondHalf && !parts.empty() && parts.back().secondHalf && parts.back().count > 1)
                    parts.back().refused = true;
                continue;
            }
        }
        if (part.count == 1) {
            result.refusedAlone.push_back(part.first);
            refusedAlone[size_t(part.first)] = true;
            ++found;
            continue;
        }
        const int firstCount = part.count / 2;
        parts.push_back({part.first + firstCount, part.count - firstCount, false, true});
        parts.push_back({part.first, firstCount, false, false});
    }
    return finish(End::Resolved);
}
