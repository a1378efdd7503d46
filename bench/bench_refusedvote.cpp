// What one clicker vote the cloud refuses for its remote costs the class,
// through a real vote uploader with its own delays and the loopback test
// cloud, with the application's file log on (debug lines included) and its
// gateway error callback.
//
// BM_RefusedVoteRetries: eight remotes vote while the cloud answers 503;
// back, it refuses its next six uploads whatever they carry, and from then on
// every upload that carries the first remote. Once the seven good votes are
// in, for --window_seconds (default 20): posts (of the refused vote; nothing
// else is posted), log_bytes and log_bytes_per_post. Then the class ends:
// posts_after_class and log_bytes_after_class until the uploader has ended.
//
// BM_GoodVoteBesideKeptAside: the cloud refuses every upload of one remote,
// whose vote is kept aside (it came with another remote's, which the cloud
// took); then another remote's vote is cast every 2.5 s,
// --good_votes (default 12) of them. Counters: delay_first_ms, delay_mean_ms,
// delay_max_ms, delay_last_ms, from a vote's cast to the cloud's receipt of
// the post that took it.
//
//   bench_refusedvote [--window_seconds=20] [--good_votes=12] [benchmark flags]
// Widgets need a platform: run with QT_QPA_PLATFORM=offscreen, or under a
// display.
#include "QtBenchmarkMain.h"

#include "QuorixUSB/gateway/ClickerCloudRig.h"
#include "QuorixUSB/gateway/RemoteBatchVotes.h"
#include "QuorixUSB/gateway/VoteEvents.h"
#include "QuorixUSB/gateway/VoteHandler.h"
#include "implementations/Controller.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudFault.h"
#include "util/qxloghandler.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testcloud::TestCloudClicker;
using testcloud::TestCloudFault;
using testcloud::TestCloudRequest;
using RefusedClock = std::chrono::steady_clock;

int g_windowSeconds = 20;
int g_goodVotes = 12;

void takeRefusedVoteFlags(int &argc, char **argv)
{
    const struct
    {
        const char *prefix;
        int *value;
    } flags[] = {{"--window_seconds=", &g_windowSeconds}, {"--good_votes=", &g_goodVotes}};
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        bool taken = false;
        for (const auto &flag : flags) {
            if (std::strncmp(argv[i], flag.prefix, std::strlen(flag.prefix)) == 0) {
                *flag.value = std::max(1, std::atoi(argv[i] + std::strlen(flag.prefix)));
                taken = true;
            }
        }
        if (!taken)
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
}

// The loopback cloud, a folder for the held votes and the application's file
// log in a folder of its own, with every line of the uploader in it.
struct RefusedVoteRig
{
    bool start(benchmark::State &state)
    {
        if (!rig.start() || !dir.isValid()) {
            state.SkipWithError("no cloud");
            return false;
        }
        QFile log(dir.path() + QStringLiteral("/qxdebuglog.txt"));
        if (!log.open(QIODevice::WriteOnly)) {
            state.SkipWithError("no log file");
            return false;
        }
        log.close();
        logPath = log.fileName();
        qxLogFileStartupCheck(dir.path());
        QLoggingCategory::setFilterRules(QStringLiteral("qxCategory.debug=true"));
        API_registerError(&Controller::handleErrorCallback);
        return true;
    }

    ~RefusedVoteRig()
    {
        API_registerError(nullptr);
        QLoggingCategory::setFilterRules(QStringLiteral("qxCategory.debug=false"));
        qInstallMessageHandler(nullptr);
    }

    // With the uploader's own delays.
    VoteHandler *uploader()
    {
        auto *handler = new VoteHandler(2, "S-1", "other", rig.serverUrl().c_str(), rig.remoteServiceUrl().c_str(),
                                        rig.accessToken.c_str(), nullptr, "desktop", "tag", true, true);
        handler->useServices(rig.services());
        handler->keepHeldVotesIn(dir.path() + QStringLiteral("/held"), QStringLiteral("instructor-A"), false);
        handler->setQuestionInfo("C-1", "M-1", "A-1", "T-1", "Q-1", {}, "S-1", true);
        return handler;
    }

    std::vector<TestCloudRequest> posts() const
    {
        return rig.cloud.requests("POST", TestCloudClicker::REMOTE_BATCH_POST);
    }

    bool taken(const CastVote &vote) const
    {
        const std::vector<CastVote> votes = votesTaken(rig.clicker.remoteBatches());
        return std::find(votes.begin(), votes.end(), vote) != votes.end();
    }

    qint64 logBytes() const { return QFileInfo(logPath).size(); }

    // Waits until the uploader has ended and is gone.
    static bool ended(VoteHandler *handler, int timeoutMs)
    {
        QPointer<VoteHandler> alive(handler);
        const bool gone = waitUntil(
            [&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return alive.isNull();
            },
            timeoutMs);
        return gone;
    }

    ClickerCloudRig rig;
    QTemporaryDir dir;
    QString logPath;
};

CastVote refusedVoteCast(uint32_t remote, int64_t time)
{
    return {remoteText(remote), ClickerUploadBody::eventTimeText(time).toStdString()};
}

void BM_RefusedVoteRetries(benchmark::State &state)
{
    constexpr int kVotes = 8;
    constexpr uint32_t kFirstRemote = 0x50000000u;
    for (auto _ : state) {
        RefusedVoteRig refused;
        if (!refused.start(state))
            return;
        ClickerCloudRig &rig = refused.rig;
        rig.cloud.setFault("POST", TestCloudClicker::REMOTE_BATCH_POST, TestCloudFault::withStatus(503));
        VoteHandler *handler = refused.uploader();
        std::vector<CastVote> good;
        for (int i = 0; i < kVotes; ++i) {
            const int64_t time = voteevents::kTime + i * 1000;
            handler->queueStationEvent(voteevents::voteString("42", kFirstRemote + uint32_t(i), time), 4);
            if (i != 0)
                good.push_back(refusedVoteCast(kFirstRemote + uint32_t(i), time));
        }
        handler->start();
        waitUntil([&] { return !refused.posts().empty(); }, 60000);
        rig.clicker.setAnswerScript([](std::size_t post) { return post < 6; });
        rig.clicker.setRefusedRemotes({remoteText(kFirstRemote)});
        rig.cloud.clearScripts("POST", TestCloudClicker::REMOTE_BATCH_POST);
        if (!waitUntil(
                [&] {
                    return std::all_of(good.begin(), good.end(),
                                       [&](const CastVote &vote) { return refused.taken(vote); });
                },
                120000)) {
            state.SkipWithError("the good votes did not arrive");
            return;
        }

        const std::size_t postsBefore = refused.posts().size();
        const qint64 logBefore = refused.logBytes();
        waitUntil([] { return false; }, g_windowSeconds * 1000);
        const std::size_t posts = refused.posts().size() - postsBefore;
        const qint64 logBytes = refused.logBytes() - logBefore;

        const std::size_t postsAtTheEnd = refused.posts().size();
        const qint64 logAtTheEnd = refused.logBytes();
        handler->shutdown();
        RefusedVoteRig::ended(handler, 600000);
        state.counters["posts"] = double(posts);
        state.counters["log_bytes"] = double(logBytes);
        state.counters["log_bytes_per_post"] = posts == 0 ? 0.0 : double(logBytes) / double(posts);
        state.counters["posts_after_class"] = double(refused.posts().size() - postsAtTheEnd);
        state.counters["log_bytes_after_class"] = double(refused.logBytes() - logAtTheEnd);
    }
}

void BM_GoodVoteBesideKeptAside(benchmark::State &state)
{
    constexpr uint32_t kRefusedRemote = 0x51000000u;
    constexpr int kCastEveryMs = 2500;
    for (auto _ : state) {
        RefusedVoteRig refused;
        if (!refused.start(state))
            return;
        ClickerCloudRig &rig = refused.rig;
        rig.clicker.setRefusedRemotes({remoteText(kRefusedRemote)});
        VoteHandler *handler = refused.uploader();
        handler->setRefusedKeptAfterStop(1000); // not measured: the uploader ends soon after
        // Cast with another remote's vote, which the cloud takes: it is kept
        // aside, not refused whole.
        handler->queueStationEvent(voteevents::voteString("1", kRefusedRemote, voteevents::kTime), 4);
        handler->queueStationEvent(voteevents::voteString("1", kRefusedRemote + 0x100u, voteevents::kTime + 1), 4);
        handler->start();
        waitUntil([&] { return refused.taken(refusedVoteCast(kRefusedRemote + 0x100u, voteevents::kTime + 1)); },
                  60000);

        std::vector<double> delaysMs;
        for (int i = 1; i <= g_goodVotes; ++i) {
            const RefusedClock::time_point castAt = RefusedClock::now();
            const int64_t time = voteevents::kTime + i * kCastEveryMs;
            handler->queueStationEvent(voteevents::voteString("2", kRefusedRemote + uint32_t(i), time), 4);
            const CastVote vote = refusedVoteCast(kRefusedRemote + uint32_t(i), time);
            waitUntil([&] { return refused.taken(vote); }, 120000);
            for (const TestCloudRequest &post : refused.posts()) {
                const std::vector<CastVote> votes = votesTaken({post});
                if (post.replyStatus == 200 && std::find(votes.begin(), votes.end(), vote) != votes.end())
                    delaysMs.push_back(std::chrono::duration<double, std::milli>(post.receivedSteady - castAt).count());
            }
            const RefusedClock::time_point next = castAt + std::chrono::milliseconds(kCastEveryMs);
            waitUntil([&] { return RefusedClock::now() >= next; }, kCastEveryMs * 2);
        }
        rig.clicker.setRefusedRemotes({});
        handler->shutdown();
        RefusedVoteRig::ended(handler, 120000);
        if (delaysMs.empty()) {
            state.SkipWithError("no good vote arrived");
            return;
        }
        double sum = 0;
        for (const double delay : delaysMs)
            sum += delay;
        state.counters["delay_first_ms"] = delaysMs.front();
        state.counters["delay_last_ms"] = delaysMs.back();
        state.counters["delay_max_ms"] = *std::max_element(delaysMs.begin(), delaysMs.end());
        state.counters["delay_mean_ms"] = sum / double(delaysMs.size());
    }
}

} // namespace

BENCHMARK(BM_RefusedVoteRetries)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodVoteBesideKeptAside)->Iterations(1)->Unit(benchmark::kMillisecond);

QX_QT_BENCHMARK_MAIN_WITH_FLAGS(QApplication, takeRefusedVoteFlags)
