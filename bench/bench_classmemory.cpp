// Memory of a class's stored responses.
//
// BM_ClassMemory: a class of 1,000 students answers 20 multiple-choice
// questions, each a poll of the vote-session stack (the vote engine, which
// keeps every session of the meeting and every vote in it): started, 1,000
// votes, finished and finalised. Two identical classes run one after the
// other, each released before the next.
//
// Counters (bytes):
// - heap_per_response, rss_per_response: heap in use and resident memory
//   added by the live class, divided by its 20,000 responses;
// - raw_event_bytes: one vote as the station driver hands it to the
//   application (the event record); raw_frame_bytes: as the 2.4 GHz base
//   sends it on the serial line; raw_json_bytes: as uploaded to the cloud;
// - heap_ratio, rss_ratio: per response against raw_event_bytes (target at
//   most 4);
// - heap_growth, rss_growth: what the second class left behind beyond what
//   the first did, both measured after release (target 0 for the heap; the
//   resident size also follows the allocator's caching).
#include "QuorixUSB/gateway/VoteHandler.h"
#include "config/QuorixSettings.h"
#include "config/QuorixVariables.h"
#include "implementations/VoteElement.h"
#include "implementations/VoteEventsQt.h"
#include "implementations/VoteSessionStack.h"
#include "interfaces/IVoteSession.h"

#include <benchmark/benchmark.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QDir>
#include <QJsonDocument>
#include <QMap>
#include <QTemporaryDir>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include "QtBenchmarkMain.h"

namespace {

constexpr int kClassStudents = 1000;
constexpr int kClassQuestions = 20;
// A 2.4 GHz vote on the serial line: start byte, command, length, answer,
// three remote id bytes, sequence number, checksum.
constexpr int kClassFrameBytes = 9;

struct ClassMemory
{
    long long heapBytes = 0;
    long long residentBytes = 0;
};

// After returning freed pages to the system, so both figures show what is
// held rather than what the allocator keeps cached.
ClassMemory classMemoryNow()
{
    malloc_trim(0);
    ClassMemory now;
    now.heapBytes = (long long)mallinfo2().uordblks;
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    now.residentBytes = resident * (long long)sysconf(_SC_PAGESIZE);
    return now;
}

std::string classClickerId(int student)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", unsigned(0x20000000u + unsigned(student)));
    return text;
}

// One class meeting: its course folder, settings and vote-session stack.
struct ClassMeeting
{
    ClassMeeting()
    {
        const QString course = root.path() + QStringLiteral("/Course1");
        QDir().mkpath(course + QStringLiteral("/SessionData"));
        settings.setCurrentCoursePath(course);
    }

    // Every question polled, answered by every student, finished and finalised.
    void runQuestions()
    {
        static const char *const letters[] = {"A", "B", "C", "D", "E"};
        for (int question = 1; question <= kClassQuestions; ++question) {
            const VoteSessionID id = stack.newVoteSession(IVoteConstants::MC, false, false, unsigned(question));
            IVoteSession *session = stack.pointToSessionFromVoteSessionID(id);
            session->setVoteStatus(IVoteSession::Running);
            const boost::posix_time::ptime now = boost::posix_time::microsec_clock::local_time();
            for (int student = 0; student < kClassStudents; ++student)
                session->addVote(new VoteElement(now, classClickerId(student), letters[(student + question) % 5],
                                                 IVoteConstants::MC, 0, false, false, -1, 0));
            session->setVoteStatus(IVoteSession::Finished);
            QMap<QString, unsigned int> counts;
            stack.finalize(counts);
        }
    }

    QTemporaryDir root;
    QuorixVariables variables;
    QuorixSettings settings{&variables, nullptr};
    VoteEventsQt events;
    VoteSessionStack stack{&events, &settings, nullptr};
};

long long rawJsonBytes()
{
    QuorixEventData event{};
    event.event_type = QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING;
    event.timestamp = 1700000000123;
    event.data.student_vote_string.remote_id = 0x20000001u;
    event.data.student_vote_string.vote_string[0] = 'B';
    return QJsonDocument(VoteHandler::toRemoteEventJson(event, QStringLiteral("question-01"))).toJson(QJsonDocument::Compact).size();
}

void BM_ClassMemory(benchmark::State &state)
{
    const long long responses = (long long)kClassStudents * kClassQuestions;
    ClassMemory baseline, live[2], released[2];
    for (auto _ : state) {
        baseline = classMemoryNow();
        for (int run = 0; run < 2; ++run) {
            auto meeting = std::make_unique<ClassMeeting>();
            meeting->runQuestions();
            live[run] = classMemoryNow();
            meeting.reset();
            released[run] = classMemoryNow();
        }
    }
    const double rawEvent = double(sizeof(QuorixEventData));
    const double heapPerResponse = double(live[0].heapBytes - baseline.heapBytes) / double(responses);
    const double rssPerResponse = double(live[0].residentBytes - baseline.residentBytes) / double(responses);
    state.counters["heap_per_response"] = heapPerResponse;
    state.counters["rss_per_response"] = rssPerResponse;
    state.counters["heap_per_response_2nd"] = double(live[1].heapBytes - released[0].heapBytes) / double(responses);
    state.counters["raw_event_bytes"] = rawEvent;
    state.counters["raw_frame_bytes"] = kClassFrameBytes;
    state.counters["raw_json_bytes"] = double(rawJsonBytes());
    state.counters["heap_ratio"] = heapPerResponse / rawEvent;
    state.counters["rss_ratio"] = rssPerResponse / rawEvent;
    state.counters["heap_growth"] = double(released[1].heapBytes - released[0].heapBytes);
    state.counters["rss_growth"] = double(released[1].residentBytes - released[0].residentBytes);
    state.counters["heap_left_by_first"] = double(released[0].heapBytes - baseline.heapBytes);
}

BENCHMARK(BM_ClassMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

QX_QT_BENCHMARK_MAIN()
