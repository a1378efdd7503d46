// What held clicker votes cost at the quit and on disk, through real vote
// uploaders and the loopback test cloud.
//
// BM_QuitWithUploadersHolding: three uploaders (a class's and two still
// draining earlier classes) each hold a vote the cloud could not take; at the
// quit the cloud takes their posts and never answers. Time: how long the quit
// holds the application's thread (QUIT_WAIT_MS as built).
//
// BM_HeldVotesWrittenWhileRefused: 20,000 votes held on disk, the cloud
// refusing everything (400, whatever a post carries) for --refused_posts
// posts (default 114) while the class goes on (a vote every 20 ms).
// Counters: bytes_written (what the process wrote to files and pipes, its log
// among them, while the posts went, from /proc/self/io), bytes_per_post,
// posts, file_bytes (the held votes' file at the end).
//
// BM_HeldVotesFileAfterDelivery: 20,001 votes held on disk through an
// outage; the cloud comes back and takes all but one, whose remote it
// refuses. Counters: file_bytes (the held votes' file once the 20,000 are
// delivered and it holds the one vote left), read_ms (reading it back).
//
// BM_HeldVotesRead/N: reading back (the file's bytes, decoded) a file that
// holds N votes in its first line. BM_HeldVotesReadChangeLines/N: a file of
// 20,000 votes in its first line and N lines after it, each of one vote
// more. Counters: file_bytes, lines, votes (read back).
//
//   bench_heldvotes [--refused_posts=114] [benchmark flags]
// Widgets need a platform: run with QT_QPA_PLATFORM=offscreen, or under a
// display.
#include "QtBenchmarkMain.h"

#include "QuorixUSB/gateway/ClickerCloudRig.h"
#include "QuorixUSB/gateway/JournalOnDisk.h"
#include "QuorixUSB/gateway/RemoteBatchVotes.h"
#include "QuorixUSB/gateway/VoteEvents.h"
#include "QuorixUSB/gateway/VoteHandler.h"
#include "QuorixUSB/gateway/VoteHandlerJournal.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudFault.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <list>
#include <string>
#include <vector>

namespace {

using testcloud::TestCloudClicker;
using testcloud::TestCloudFault;

std::size_t g_refusedPosts = 114;

void takeHeldVoteFlags(int &argc, char **argv)
{
    const char *const flag = "--refused_posts=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            g_refusedPosts = std::size_t(std::strtoul(argv[i] + std::strlen(flag), nullptr, 10));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
}

// Bytes this process has written (files, pipes, sockets) so far.
long long bytesWritten()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "wchar:")
            return value;
    }
    return 0;
}

// The loopback cloud, not yet reached by an upload (each post's connection
// dropped: the votes are held), and a folder for the held votes.
struct HeldVotesRig
{
    // False, with the benchmark skipped, when either cannot be had.
    bool start(benchmark::State &state)
    {
        if (!rig.start() || !dir.isValid()) {
            state.SkipWithError("no cloud");
            return false;
        }
        folder = dir.path() + QStringLiteral("/held");
        rig.cloud.setFault("POST", TestCloudClicker::REMOTE_BATCH_POST, TestCloudFault::dropConnection());
        return true;
    }

    VoteHandler *uploader(const char *session)
    {
        auto *handler = new VoteHandler(2, session, "other", rig.serverUrl().c_str(), rig.remoteServiceUrl().c_str(),
                                        rig.accessToken.c_str(), nullptr, "desktop", "tag", true, true);
        handler->useServices(rig.services());
        handler->keepHeldVotesIn(folder, QStringLiteral("instructor-A"), false);
        handler->setQuestionInfo("C-1", "M-1", "A-1", "T-1", "Q-1", {}, session, true);
        return handler;
    }

    std::size_t posts() const { return rig.cloud.requests("POST", TestCloudClicker::REMOTE_BATCH_POST).size(); }

    ClickerCloudRig rig;
    QTemporaryDir dir;
    QString folder;
};

void BM_QuitWithUploadersHolding(benchmark::State &state)
{
    for (auto _ : state) {
        HeldVotesRig held;
        if (!held.start(state))
            return;
        ClickerCloudRig &rig = held.rig;
        std::vector<VoteHandler *> handlers;
        const char *sessions[] = {"S-1", "S-2", "S-3"};
        for (int i = 0; i < 3; ++i) {
            VoteHandler *handler = held.uploader(sessions[i]);
            handler->setRetryDelays(600000, 600000); // only the quit tries again
            handler->setRequestTimeout(600000);
            handler->queueStationEvent(voteevents::voteString("42", voteevents::kRemote + uint32_t(i)), 4);
            handler->start();
            handlers.push_back(handler);
        }
        waitUntil([&] {
            for (VoteHandler *handler : handlers) {
                if (handler->heldCount() != 1)
                    return false;
            }
            return held.posts() >= 9;
        });
        rig.cloud.clearScripts("POST", TestCloudClicker::REMOTE_BATCH_POST);
        rig.cloud.setFault("POST", TestCloudClicker::REMOTE_BATCH_POST, TestCloudFault::stalledBody());
        QElapsedTimer quit;
        quit.start();
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        state.SetIterationTime(double(quit.nsecsElapsed()) / 1e9);
        rig.cloud.clearScripts("POST", TestCloudClicker::REMOTE_BATCH_POST);
        waitUntil([] { return VoteHandler::liveUploaders() == 0; });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BM_HeldVotesWrittenWhileRefused(benchmark::State &state)
{
    constexpr int kHeld = 20000;
    for (auto _ : state) {
        // Held on disk first: the cloud cannot be reached while they are cast.
        HeldVotesRig held;
        if (!held.start(state))
            return;
        ClickerCloudRig &rig = held.rig;
        const QString &folder = held.folder;
        VoteHandler *handler = held.uploader("S-1");
        handler->setRetryDelays(10, 10);
        for (int i = 0; i < kHeld; ++i)
            handler->queueStationEvent(
                voteevents::voteString("42", 0x20000000u + uint32_t(i), voteevents::kTime + i), 4);
        handler->start();
        const auto heldFileBytes = [&] {
            qint64 bytes = 0;
            for (const QFileInfo &file : QDir(folder).entryInfoList({QStringLiteral("held-*.json")}, QDir::Files))
                bytes += file.size();
            return bytes;
        };
        // All of them in the file before the refusal starts.
        waitUntil([&] { return handler->heldCount() == kHeld && heldFileBytes() > kHeld * 200; }, 600000);
        const std::size_t before = held.posts();
        rig.clicker.setAnswerScript([](std::size_t) { return true; });
        const long long writtenBefore = bytesWritten();
        rig.cloud.clearScripts("POST", TestCloudClicker::REMOTE_BATCH_POST);
        QElapsedTimer feeder;
        feeder.start();
        int cast = kHeld;
        waitUntil(
            [&] {
                if (feeder.elapsed() >= 20) {
                    feeder.restart();
                    handler->queueStationEvent(
                        voteevents::voteString("42", 0x20000000u + uint32_t(cast), voteevents::kTime + cast), 4);
                    ++cast;
                }
                return held.posts() >= before + g_refusedPosts;
            },
            600000);
        const long long written = bytesWritten() - writtenBefore;
        const qint64 fileBytes = heldFileBytes();
        const std::size_t posts = held.posts() - before;
        rig.clicker.setAnswerScript({});
        handler->shutdown();
        waitUntil([] { return VoteHandler::liveUploaders() == 0; }, 600000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.counters["bytes_written"] = double(written);
        state.counters["posts"] = double(posts);
        state.counters["file_bytes"] = double(fileBytes);
        state.counters["bytes_per_post"] = posts == 0 ? 0.0 : double(written) / double(posts);
    }
}

// The held votes' files of `folder` and their bytes in all.
qint64 heldVotesFileBytes(const QString &folder)
{
    qint64 bytes = 0;
    for (const QFileInfo &file : QDir(folder).entryInfoList({QStringLiteral("held-*.json")}, QDir::Files))
        bytes += file.size();
    return bytes;
}

void BM_HeldVotesFileAfterDelivery(benchmark::State &state)
{
    constexpr int kDelivered = 20000;
    const uint32_t refused = 0x20000000u + kDelivered;
    for (auto _ : state) {
        HeldVotesRig held;
        if (!held.start(state))
            return;
        ClickerCloudRig &rig = held.rig;
        VoteHandler *handler = held.uploader("S-1");
        handler->setRetryDelays(10, 10);
        for (int i = 0; i <= kDelivered; ++i)
            handler->queueStationEvent(
                voteevents::voteString("42", 0x20000000u + uint32_t(i), voteevents::kTime + i), 4);
        handler->start();
        waitUntil([&] { return votesOnDisk(held.folder, QStringLiteral("held-*.json")).size() == kDelivered + 1u; },
                  600000);
        rig.clicker.setRefusedRemotes({remoteText(refused)});
        rig.cloud.clearScripts("POST", TestCloudClicker::REMOTE_BATCH_POST);
        waitUntil(
            [&] {
                return votesTaken(rig.clicker.remoteBatches()).size() >= std::size_t(kDelivered)
                       && votesOnDisk(held.folder, QStringLiteral("held-*.json")).size() == 1u;
            },
            600000);
        const qint64 fileBytes = heldVotesFileBytes(held.folder);
        QElapsedTimer reading;
        reading.start();
        const std::size_t readBack = votesOnDisk(held.folder, QStringLiteral("held-*.json")).size();
        const double readMs = double(reading.nsecsElapsed()) / 1e6;
        rig.clicker.setRefusedRemotes({});
        handler->shutdown();
        waitUntil([] { return VoteHandler::liveUploaders() == 0; }, 600000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.counters["file_bytes"] = double(fileBytes);
        state.counters["read_ms"] = readMs;
        state.counters["votes"] = double(readBack);
    }
}

// `count` votes in batches of a post's worth, as an uploader holds them.
std::list<VoteHandlerHeldEvents> heldVotesBatches(int count, int firstStamp = 0)
{
    std::list<VoteHandlerHeldEvents> held;
    for (int i = 0; i < count; ++i) {
        if (held.empty() || int(held.back().events.size()) == VoteHandler::BATCH_LIMIT) {
            held.emplace_back();
            held.back().context.sessionId = "S-1";
            held.back().context.questionId = "Q-1";
            held.back().remoteEvents = true;
        }
        held.back().events.push_back(VoteHandlerQueueNode{
            voteevents::voteString("42", 0x20000000u + uint32_t(firstStamp + i), voteevents::kTime + firstStamp + i),
            4,
            {}});
    }
    return held;
}

// Times reading back the held votes' file `write` leaves in a folder.
template <typename Write>
void heldVotesReadBack(benchmark::State &state, Write write)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/held");
    VoteHandlerJournal::Addresses addresses{"https://cloud.example", "https://remote.example", "instructor-A"};
    {
        VoteHandlerJournal journal(folder, addresses);
        write(journal);
    }
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("held-*.json")}, QDir::Files);
    if (files.size() != 1) {
        state.SkipWithError("no single file");
        return;
    }
    std::size_t votes = 0;
    QByteArray bytes;
    for (auto _ : state) {
        QFile file(files.front().absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("not read");
            return;
        }
        bytes = file.readAll();
        VoteHandlerJournal::Addresses readAddresses;
        std::list<VoteHandlerHeldEvents> held;
        VoteHandlerJournal::decode(bytes, readAddresses, held);
        votes = 0;
        for (const VoteHandlerHeldEvents &batch : held)
            votes += batch.events.size();
    }
    state.counters["file_bytes"] = double(bytes.size());
    state.counters["lines"] = double(bytes.count('\n'));
    state.counters["votes"] = double(votes);
}

void BM_HeldVotesRead(benchmark::State &state)
{
    const int count = int(state.range(0));
    heldVotesReadBack(state, [&](VoteHandlerJournal &journal) { journal.write(heldVotesBatches(count)); });
}

void BM_HeldVotesReadChangeLines(benchmark::State &state)
{
    constexpr int kHeld = 20000;
    const int lines = int(state.range(0));
    heldVotesReadBack(state, [&](VoteHandlerJournal &journal) {
        std::list<VoteHandlerHeldEvents> held = heldVotesBatches(kHeld);
        journal.write(held);
        for (int i = 0; i < lines; ++i) {
            held.back().events.splice(held.back().events.end(), heldVotesBatches(1, kHeld + i).front().events);
            journal.write(held);
        }
    });
}

} // namespace

BENCHMARK(BM_HeldVotesFileAfterDelivery)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeldVotesRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeldVotesReadChangeLines)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuitWithUploadersHolding)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeldVotesWrittenWhileRefused)->Iterations(1)->Unit(benchmark::kMillisecond);

QX_QT_BENCHMARK_MAIN_WITH_FLAGS(QApplication, takeHeldVoteFlags)
