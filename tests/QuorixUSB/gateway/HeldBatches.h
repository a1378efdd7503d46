#pragma once
// Held batches as the journal's tests make and compare them.

#include "QuorixUSB/gateway/VoteHandler.h"
#include "VoteEvents.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace heldbatches {

// Votes `from` to `to` (their stamps after voteevents::kTime, each of its own
// remote) of `question`, as remote events of session "S-1".
inline VoteHandlerHeldEvents batchOf(const char *question, int from, int to)
{
    VoteHandlerHeldEvents batch;
    batch.context.sessionId = "S-1";
    batch.context.questionId = question;
    batch.remoteEvents = true;
    for (int i = from; i < to; ++i)
        batch.events.push_back(
            VoteHandlerQueueNode{voteevents::voteString("A", 0x20000000u + uint32_t(i), voteevents::kTime + i), 4, {}});
    return batch;
}

// Batches as (question, kept aside, stamps), to compare what is held with
// what the file says.
inline std::vector<std::string> shape(const std::list<VoteHandlerHeldEvents> &held)
{
    std::vector<std::string> rows;
    for (const VoteHandlerHeldEvents &batch : held) {
        std::string row = batch.context.questionId.toStdString() + (batch.refusedAlone ? " aside:" : ":")
                          + std::to_string(batch.refusedSinceMs);
        for (const VoteHandlerQueueNode &node : batch.events)
            row += ' ' + std::to_string(node.event.timestamp - voteevents::kTime);
        rows.push_back(row);
    }
    return rows;
}

} // namespace heldbatches
