// The live channel's inbound path.
//
// BM_AnswerBurst: the loopback cloud sends a burst of "answer" events on a
// course channel to a connected client (plain or TLS) whose handler appends
// each to a queue standing in for the toolbar's answer queue. Reports events
// per second from the first send to the last append, and the latency of each
// event from its send to its append.
//
// BM_ClientDispatch and BM_RapidJsonParse: the client's parse and dispatch of
// pre-built frames (no socket) against a bare RapidJSON document parse of the
// same frames. For instructions per event, run each under callgrind and
// divide the inclusive cost of its run_* function by the events it handled:
//   valgrind --tool=callgrind --toggle-collect='*run_client_dispatch*'
//       bench_pusherevents --benchmark_filter=BM_ClientDispatch
// (and '*run_rapidjson_parse*' with BM_RapidJsonParse).
#include "api/pusher/pusher_client.h"
#include "api/pusher/pusher_event.h"
#include "config/clsLiveChannelSettings.h"
#include "support/testcloud/TestCloud.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLoggingCategory>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "QtBenchmarkMain.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBurst = 10000;
constexpr int kFrames = 1000;
const char kChannel[] = "private-course-5f0c2a9e41b7";

long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// An answer as the cloud sends it: data is a JSON string holding the answer.
std::string answerFrame(int index, long long sentAtNs)
{
    return std::string(R"({"event":"answer","channel":")") + kChannel +
        R"(","data":"{\"questionId\":\"q-000123\",\"studentId\":\"s-)" + std::to_string(index) +
        R"(\",\"answer\":\"B\",\"sentAt\":)" + std::to_string(sentAtNs) + R"(}"})";
}

long long sentAtOf(const std::string &data)
{
    const auto at = data.rfind("\"sentAt\":");
    return at == std::string::npos ? 0 : std::stoll(data.substr(at + 9));
}

// Stands in for the toolbar's answer queue: appends under its lock.
struct AnswerQueue
{
    std::mutex mutex;
    std::condition_variable grown;
    std::deque<std::pair<std::string, long long>> items; // data, append time

    void append(const std::string &data)
    {
        const long long at = nowNs();
        {
            std::lock_guard<std::mutex> lock(mutex);
            items.emplace_back(data, at);
        }
        grown.notify_one();
    }
};

void BM_AnswerBurst(benchmark::State &state)
{
    const bool tls = state.range(0) != 0;
    testcloud::TestCloud cloud;
    std::mutex socketMutex;
    std::condition_variable socketOpened;
    std::weak_ptr<testcloud::TestCloudWebSocket> socket;
    testcloud::TestCloudWebSocketHandler handler;
    handler.opened = [&](const std::shared_ptr<testcloud::TestCloudWebSocket> &s, const testcloud::TestCloudRequest &) {
        {
            std::lock_guard<std::mutex> lock(socketMutex);
            socket = s;
        }
        socketOpened.notify_all();
    };
    cloud.addWebSocketRoute("/app/:key", handler);
    if (!cloud.start()) {
        state.SkipWithError("the test cloud did not start");
        return;
    }

    clsLiveChannelSettings::Values settings;
    settings.domain = QStringLiteral("pusher.localhost");
    settings.port = tls ? cloud.tlsPort() : cloud.port();
    settings.tls = tls;
    settings.connectAddress = QStringLiteral("127.0.0.1");
    settings.caFile = QString::fromStdString(testcloud::TestCloud::caCertificatePath());
    clsLiveChannelSettings::setValues(settings);

    AnswerQueue queue;
    boost::asio::io_context ios;
    std::unique_ptr<pusher::basic_client> client = pusher::make_client(ios, "qx-live-key", "qx1");
    clsLiveChannelSettings::reset();
    client->connect();
    client->bind_all([](const pusher::event &) {});
    client->subscribe(kChannel, "qx-live-key:0").bind("answer",
                                                        [&](const pusher::event &e) { queue.append(e.data); });
    std::thread io([&] { ios.run(); });

    std::shared_ptr<testcloud::TestCloudWebSocket> peer;
    {
        std::unique_lock<std::mutex> lock(socketMutex);
        socketOpened.wait_for(lock, std::chrono::seconds(20), [&] { return !socket.expired(); });
        peer = socket.lock();
    }
    if (!peer) {
        state.SkipWithError("no connection");
    } else {
        std::vector<double> latencyUs;
        double seconds = 0;
        for (auto _ : state) {
            {
                std::lock_guard<std::mutex> lock(queue.mutex);
                queue.items.clear();
            }
            const long long begin = nowNs();
            for (int i = 0; i < kBurst; ++i)
                peer->sendText(answerFrame(i, nowNs()));
            std::unique_lock<std::mutex> lock(queue.mutex);
            if (!queue.grown.wait_for(lock, std::chrono::seconds(60), [&] { return queue.items.size() >= std::size_t(kBurst); })) {
                state.SkipWithError("the burst did not arrive");
                break;
            }
            seconds += double(queue.items.back().second - begin) / 1e9;
            for (const auto &item : queue.items)
                latencyUs.push_back(double(item.second - sentAtOf(item.first)) / 1e3);
        }
        std::sort(latencyUs.begin(), latencyUs.end());
        const auto percentile = [&](double q) {
            return latencyUs.empty() ? 0.0 : latencyUs[std::size_t(q * double(latencyUs.size() - 1))];
        };
        state.SetItemsProcessed(state.iterations() * kBurst);
        state.counters["events_per_s"] = seconds > 0 ? double(state.iterations()) * kBurst / seconds : 0.0;
        state.counters["latency_us_p50"] = percentile(0.50);
        state.counters["latency_us_p99"] = percentile(0.99);
        state.counters["latency_us_max"] = latencyUs.empty() ? 0.0 : latencyUs.back();
    }

    ios.stop();
    io.join();
    client.reset();
    peer.reset();
}

std::vector<std::string> prebuiltFrames()
{
    std::vector<std::string> frames;
    for (int i = 0; i < kFrames; ++i)
        frames.push_back(answerFrame(i, 1700000000000000000LL + i));
    return frames;
}

// A client without a socket: frames go straight into its parse and dispatch.
class DispatchOnlyClient : public pusher::basic_client
{
public:
    DispatchOnlyClient()
        : basic_client("qx-live-key", "qx1", "pusher.localhost")
    {
        connect_dispatchers();
        bind_all([](const pusher::event &) {});
    }
    void connect() override {}
    pusher::detail::client::signal_filter &subscribe(const std::string &channel, const std::string &) override
    {
        bool inserted = false;
        return channel_dispatcher(channel, inserted);
    }
    void ping() override {}
    void disconnect() override {}
    void deliver(const std::string &frame) { dispatch_message(frame.data(), frame.size()); }
};

__attribute__((noinline)) std::size_t run_client_dispatch(DispatchOnlyClient &client,
                                                          const std::vector<std::string> &frames,
                                                          std::vector<std::string> &queue)
{
    queue.clear();
    for (const std::string &frame : frames)
        client.deliver(frame);
    return queue.size();
}

__attribute__((noinline)) std::size_t run_rapidjson_parse(const std::vector<std::string> &frames)
{
    std::size_t seen = 0;
    for (const std::string &frame : frames) {
        rapidjson::Document doc;
        doc.Parse(frame.data(), frame.size());
        seen += doc.HasParseError() ? 0 : doc["data"].GetStringLength();
    }
    return seen;
}

void BM_ClientDispatch(benchmark::State &state)
{
    const std::vector<std::string> frames = prebuiltFrames();
    std::vector<std::string> queue;
    queue.reserve(frames.size());
    DispatchOnlyClient client;
    client.subscribe(kChannel, "").bind("answer", [&](const pusher::event &e) { queue.push_back(e.data); });
    for (auto _ : state) {
        if (run_client_dispatch(client, frames, queue) != frames.size()) {
            state.SkipWithError("an answer was not dispatched");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_RapidJsonParse(benchmark::State &state)
{
    const std::vector<std::string> frames = prebuiltFrames();
    for (auto _ : state)
        benchmark::DoNotOptimize(run_rapidjson_parse(frames));
    state.SetItemsProcessed(state.iterations() * kFrames);
}

} // namespace

BENCHMARK(BM_AnswerBurst)->ArgName("tls")->Arg(0)->Arg(1)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientDispatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RapidJsonParse)->Unit(benchmark::kMicrosecond);

QX_QT_BENCHMARK_MAIN()
