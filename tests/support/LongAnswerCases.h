#pragma once
// Answers longer than any bound, for tests that show the application cuts
// them and its memory stays where it was: one that never ends and one past a
// JSON document's bound (padded with spaces, so read whole it is the
// ordinary answer still).
//
//     for (const LongAnswerCase &c : longAnswerCases()) {
//         cloud.queueFault("GET", route, c.fault);
//         auto memory = watchMemoryDroppingConnectionsOf(cloud);
//         ... the request ...
//         EXPECT_LT(reportGrowth("tally", c, *memory), LONG_ANSWER_GROWTH_BOUND_BYTES);
//     }

#include "support/ProcessMemoryWatch.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudFault.h"

#include <cstdio>
#include <memory>
#include <vector>

// Coarse: a document's bound and what reading it costs, well under this.
constexpr qint64 LONG_ANSWER_GROWTH_BOUND_BYTES = Q_INT64_C(100) * 1024 * 1024;
// Past this the cloud drops its connections, so a failing case ends with its
// figure instead of taking the machine's memory.
constexpr qint64 LONG_ANSWER_SAFETY_LIMIT_BYTES = Q_INT64_C(400) * 1024 * 1024;

struct LongAnswerCase
{
    const char *name;
    testcloud::TestCloudFault fault;
};

inline std::vector<LongAnswerCase> longAnswerCases()
{
    return {
        {"endless", testcloud::TestCloudFault::endlessBody()},
        {"past its bound", testcloud::TestCloudFault::oversizedBody(48u * 1024 * 1024)},
    };
}

// The memory of the process `pid` (0: this one).
inline std::unique_ptr<ProcessMemoryWatch> watchMemoryDroppingConnectionsOf(testcloud::TestCloud &cloud, qint64 pid = 0)
{
    return std::make_unique<ProcessMemoryWatch>(
        LONG_ANSWER_SAFETY_LIMIT_BYTES,
        [&cloud] {
            cloud.setAway(true);
            cloud.setAway(false);
        },
        pid);
}

// Prints the figure and returns the peak growth.
inline qint64 reportGrowth(const char *what, const LongAnswerCase &answer, const ProcessMemoryWatch &memory)
{
    const qint64 growth = memory.peakGrowthBytes();
    std::printf("[ figure ] %s, %s answer: resident memory %lld MB at the start, peak growth %lld MB\n", what,
                answer.name, memory.startBytes() / (1024 * 1024), growth / (1024 * 1024));
    return growth;
}
