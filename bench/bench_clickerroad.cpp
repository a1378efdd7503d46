// The clicker road at its line rate.
//
// BM_ClickerRoad: the simulated 2.4 GHz serial base (a pseudo-terminal) sends
// student votes as fast as its serial line would carry them: 115200 baud, 10
// bits a byte, nine-byte frames, so 1,280 frames a second, from 2,000
// remotes, for --road_seconds (default 60). They go through the real station
// driver (serial reader thread and decoder), the gateway's station callback,
// the vote uploader posting multiple-choice batches to the loopback test
// cloud's remote-events service, and the vote engine a remote-only course
// tallies them with (the toolbar's remote-vote tally, fed with each delivered
// batch as the uploader hands it on).
//
// Counters:
// - station_cpu_pct: CPU of the station driver's threads (reader, decoder,
//   station callback) as % of one core over the burst;
// - engine_cpu_pct: CPU of the vote engine's tally over the burst;
// - uploader_cpu_pct: the uploader thread without the tally, and Qt's network
//   threads it drives;
// - requests_per_vote, votes_per_request: upload requests the cloud received
//   during the burst;
// - sent, recorded, lost, duplicated, reordered: what the base sent against
//   what the cloud's record holds, per remote and answer.
// Per-thread CPU comes from /proc/self/task; the station's threads are found
// by the name the creating thread had when the session opened the base.
//
//   bench_clickerroad [--road_seconds=60] [benchmark flags]
// Widgets need a platform: run with QT_QPA_PLATFORM=offscreen, or under
// a display.
#include "QuorixUSB/gateway/QuorixGateway.h"
#include "QuorixUSB/gateway/VoteHandler.h"
#include "api/clsVellSocketJsonParser.h"
#include "support/RecordingToolbarSink.h"
#include "support/TestWait.h"
#include "support/basesim/BaseSim.h"
#include "support/testcloud/TestCloudClicker.h"

// The cloud, its clicker services and the main window the uploader reaches.
#include "QuorixUSB/gateway/ClickerCloudRig.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "AnswerParserOutputs.h"
#include "QtBenchmarkMain.h"

namespace {

using RoadClock = std::chrono::steady_clock;

// 115200 baud, a start and a stop bit around each byte, nine bytes a frame.
constexpr int kRoadFramesPerSecond = 115200 / 10 / 9;
constexpr int kRoadRemotes = 2000;
constexpr char kRoadQuestionId[] = "question-road";
// The name the station's threads inherit from the thread that opens the base.
constexpr char kRoadStationThreadName[] = "qx-station";
// The bench's own thread standing in for the serial line; not measured.
constexpr char kRoadLineThreadName[] = "qx-line";

int g_roadSeconds = 60;

// Takes --road_seconds=N out of the arguments before the benchmark library
// sees them.
void takeRoadFlags(int &argc, char **argv)
{
    const char prefix[] = "--road_seconds=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, sizeof prefix - 1) == 0)
            g_roadSeconds = std::max(1, std::atoi(argv[i] + sizeof prefix - 1));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
}

basesim::RemoteId roadRemote(int index)
{
    return basesim::RemoteId(0x20, uint8_t(index >> 8), uint8_t(index & 0xff));
}

// Multiple choice, A to E, changing with each round of the class.
char roadAnswer(int remote, int round)
{
    return char('A' + (remote + round) % 5);
}

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// CPU seconds and name of each live thread of this process.
struct RoadThread
{
    std::string name;
    double cpuSeconds = 0;
};

std::map<int, RoadThread> roadThreads()
{
    std::map<int, RoadThread> threads;
    const double tick = double(sysconf(_SC_CLK_TCK));
    DIR *dir = opendir("/proc/self/task");
    if (!dir)
        return threads;
    while (dirent *entry = readdir(dir)) {
        const int tid = std::atoi(entry->d_name);
        if (tid <= 0)
            continue;
        const std::string base = std::string("/proc/self/task/") + entry->d_name;
        std::ifstream comm(base + "/comm");
        std::ifstream stat(base + "/stat");
        RoadThread thread;
        std::getline(comm, thread.name);
        std::string line;
        std::getline(stat, line);
        // Fields after the parenthesised name: state is field 3, utime 14, stime 15.
        const auto close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(line.substr(close + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        for (int n = 3; n <= 15 && fields >> field; ++n) {
            if (n == 14)
                utime = std::stoull(field);
            else if (n == 15)
                stime = std::stoull(field);
        }
        thread.cpuSeconds = double(utime + stime) / tick;
        threads[tid] = thread;
    }
    closedir(dir);
    return threads;
}

// The toolbar of a remote-only course as far as clicker votes go: each
// delivered multiple-choice batch is tallied by the vote engine, whose CPU
// time is summed here.
class RoadToolbar : public RecordingToolbarWidget
{
public:
    void addAnswerEventIntoQueue(QJsonDocument answerEvent, bool, bool) override
    {
        const double start = threadCpuSeconds();
        EventOutputs out;
        m_parser.answerBodyForRemoteOnlyCourse(1, out.answers, out.answersSecond, out.questionId, out.found, out.count,
                                               out.second, out.resultIdMap, out.answerType, out.questionsObj,
                                               answerEvent, m_remoteVotes);
        m_remotesCounted.store(out.count);
        m_engineNs.fetch_add((long long)((threadCpuSeconds() - start) * 1e9));
    }

    double engineCpuSeconds() const { return double(m_engineNs.load()) / 1e9; }
    int remotesCounted() const { return m_remotesCounted.load(); }

private:
    clsVellSocketJsonParser m_parser;
    RemoteVoteMap m_remoteVotes;
    std::atomic<long long> m_engineNs{0};
    std::atomic<int> m_remotesCounted{0};
};

// What the cloud's record holds against what the base sent.
struct RoadTally
{
    long long recorded = 0;
    long long lost = 0;
    long long duplicated = 0;
    long long reordered = 0; // remotes whose answers arrived in another order
};

RoadTally compareWithCloud(const std::map<std::string, std::string> &sent,
                           const std::vector<testcloud::TestCloudRequest> &batches)
{
    std::map<std::string, std::string> received; // remote hex -> answers in arrival order
    RoadTally tally;
    for (const testcloud::TestCloudRequest &batch : batches) {
        const QJsonArray events =
            QJsonDocument::fromJson(QByteArray::fromStdString(batch.body)).object().value("remoteEvents").toArray();
        for (const QJsonValue &event : events) {
            received[event["remoteIdentifier"].toString().toStdString()] += event["value"].toString().toStdString();
            ++tally.recorded;
        }
    }
    std::set<std::string> remotes;
    for (const auto &entry : sent)
        remotes.insert(entry.first);
    for (const auto &entry : received)
        remotes.insert(entry.first);
    for (const std::string &remote : remotes) {
        const auto s = sent.find(remote);
        const auto r = received.find(remote);
        const std::string want = s == sent.end() ? std::string() : s->second;
        const std::string got = r == received.end() ? std::string() : r->second;
        std::map<char, long long> count;
        for (char c : want)
            ++count[c];
        for (char c : got)
            --count[c];
        for (const auto &c : count) {
            if (c.second > 0)
                tally.lost += c.second;
            else
                tally.duplicated -= c.second;
        }
        if (want != got && want.size() == got.size())
            ++tally.reordered;
    }
    return tally;
}

void BM_ClickerRoad(benchmark::State &state)
{
    ClickerCloudRig rig;
    if (!rig.start()) {
        state.SkipWithError(("the test cloud did not start: " + rig.cloud.lastError()).c_str());
        return;
    }
    RoadToolbar toolbar;
    rig.mainWindow.toolbar = &toolbar;
    basesim::BaseSim base(basesim::BaseKind::Ghz24Serial);
    base.install();
    API_init();

    // The base is opened on this thread by the session start: its threads
    // inherit the name given here.
    char ownName[16] = {};
    prctl(PR_GET_NAME, ownName);
    const std::map<int, RoadThread> before = roadThreads();
    prctl(PR_SET_NAME, kRoadStationThreadName);
    API_sessionStart(2, "session-road", "other-road", "CD", rig.serverUrl().c_str(), rig.remoteServiceUrl().c_str(),
                     rig.accessToken.c_str(), "12345670", "desktop", "client-tag", true, true);
    prctl(PR_SET_NAME, ownName);
    API_pollStart("course-road", "meeting-road", "activity-road", "attendance-road", kRoadQuestionId, 1,
                  "session-road", true);
    if (!waitUntil([&] { return base.state() == basesim::BaseState::Voting; })) {
        state.SkipWithError("the base did not start the poll");
        API_sessionStop();
        API_cleanup();
        return;
    }

    const long long frames = (long long)kRoadFramesPerSecond * g_roadSeconds;
    std::map<std::string, std::string> sent;
    RoadTally tally;
    double burstSeconds = 0;
    size_t requests = 0;
    std::map<int, RoadThread> startThreads, endThreads;
    double engineStart = 0, engineEnd = 0;
    for (auto _ : state) {
        rig.clicker.clear();
        rig.cloud.clearRequests();
        startThreads = roadThreads();
        engineStart = toolbar.engineCpuSeconds();
        const auto begin = RoadClock::now();
        std::thread line([&] {
            prctl(PR_SET_NAME, kRoadLineThreadName);
            // Frame i leaves when the line has carried the i before it.
            for (long long i = 0; i < frames; ++i) {
                const auto due = begin + std::chrono::nanoseconds(i * 1000000000LL / kRoadFramesPerSecond);
                std::this_thread::sleep_until(due);
                const int remote = int(i % kRoadRemotes);
                const char answer = roadAnswer(remote, int(i / kRoadRemotes));
                if (base.vote(roadRemote(remote), std::string(1, answer)))
                    sent[roadRemote(remote).hex()] += answer;
            }
        });
        // The main thread runs the application's events meanwhile.
        QEventLoop burst;
        QTimer::singleShot(g_roadSeconds * 1000, &burst, &QEventLoop::quit);
        burst.exec();
        line.join();
        long long sentCount = 0;
        for (const auto &entry : sent)
            sentCount += (long long)entry.second.size();
        // The last batch leaves within the uploader's collection interval.
        waitUntil([&] {
            long long recorded = 0;
            for (const auto &batch : rig.clicker.remoteBatches())
                recorded += QJsonDocument::fromJson(QByteArray::fromStdString(batch.body))["remoteEvents"]
                                .toArray()
                                .size();
            return recorded >= sentCount;
        });
        burstSeconds = std::chrono::duration<double>(RoadClock::now() - begin).count();
        endThreads = roadThreads();
        engineEnd = toolbar.engineCpuSeconds();
        requests = rig.cloud.requests("POST", testcloud::TestCloudClicker::REMOTE_BATCH_POST).size();
        tally = compareWithCloud(sent, rig.clicker.remoteBatches());
        state.SetIterationTime(burstSeconds);
    }

    // Threads by name, CPU over the burst; those started with the session only.
    std::map<std::string, double> cpuByName;
    for (const auto &entry : endThreads) {
        if (before.count(entry.first) || entry.second.name == kRoadLineThreadName)
            continue;
        const auto start = startThreads.find(entry.first);
        cpuByName[entry.second.name] +=
            entry.second.cpuSeconds - (start == startThreads.end() ? 0.0 : start->second.cpuSeconds);
    }
    const double engineCpu = engineEnd - engineStart;
    double stationCpu = 0, uploaderCpu = 0;
    for (const auto &entry : cpuByName) {
        std::fprintf(stderr, "  thread %-16s %8.3f s CPU\n", entry.first.c_str(), entry.second);
        if (entry.first == kRoadStationThreadName)
            stationCpu += entry.second;
        else
            uploaderCpu += entry.second;
    }
    uploaderCpu -= engineCpu; // the tally ran on the uploader's thread

    long long sentCount = 0;
    for (const auto &entry : sent)
        sentCount += (long long)entry.second.size();
    const double seconds = std::max(burstSeconds, 1e-9);
    state.counters["sent"] = double(sentCount);
    state.counters["recorded"] = double(tally.recorded);
    state.counters["lost"] = double(tally.lost);
    state.counters["duplicated"] = double(tally.duplicated);
    state.counters["reordered"] = double(tally.reordered);
    state.counters["remotes_tallied"] = double(toolbar.remotesCounted());
    state.counters["frames_per_s"] = double(sentCount) / double(g_roadSeconds);
    state.counters["station_cpu_pct"] = 100.0 * stationCpu / seconds;
    state.counters["engine_cpu_pct"] = 100.0 * engineCpu / seconds;
    state.counters["uploader_cpu_pct"] = 100.0 * uploaderCpu / seconds;
    state.counters["requests"] = double(requests);
    state.counters["requests_per_vote"] = sentCount ? double(requests) / double(sentCount) : 0.0;
    state.counters["votes_per_request"] = requests ? double(sentCount) / double(requests) : 0.0;

    API_pollStop();
    API_sessionStop();
    API_cleanup();
    waitUntil([] { return VoteHandler::liveUploaders() == 0; });
}

BENCHMARK(BM_ClickerRoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

QX_QT_BENCHMARK_MAIN_WITH_FLAGS(QApplication, takeRoadFlags)
