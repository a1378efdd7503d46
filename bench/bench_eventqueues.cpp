// Hand-over through an inbound event queue: producers append from their own
// threads, the listener thread posts each element to the GUI thread, where the
// receiver takes it. Reports elements per second from the first append to the
// last element processed, the producers' cost per append, and the latency of
// each element from its append to its processing on the GUI thread.
//
// The attendance queue is measured (its receiver is a plain object); the
// answer and binary-message queues run the same queue and listener code.
#include "api/implementations/AttendanceEventsParser.h"
#include "api/implementations/BaseDataEvents.h"
#include "api/implementations/IRawData.h"
#include "api/implementations/IRosterWindow.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QJsonObject>
#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>
#include "QtBenchmarkMain.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPerProducer = 20000;

class BenchRoster : public QObject, public IRosterWindow
{
public:
    // Slot (producer * kPerProducer + index) holds the element's append time.
    std::vector<Clock::time_point> appendedAt;
    std::vector<double> latencyUs;
    int received = 0;

    void processAttendanceSessionCheckedIn(QJsonDocument doc) override
    {
        const auto now = Clock::now();
        const int slot = doc.object().value(QLatin1String("s")).toInt();
        latencyUs.push_back(std::chrono::duration<double, std::micro>(now - appendedAt[size_t(slot)]).count());
        ++received;
    }
};

void BM_HandOver(benchmark::State &state)
{
    const int producers = int(state.range(0));
    const int total = producers * kPerProducer;

    IRawData rawData;
    BaseDataEvents dataEvents;
    AttendanceEventsParser parser(nullptr, &rawData, &dataEvents, nullptr, nullptr);
    BenchRoster roster;
    parser.setRosterWindow(&roster);
    std::thread listener([&] { parser.listenWait(); });

    // Documents are built before the clock runs: they arrive built.
    std::vector<QJsonDocument> docs;
    docs.reserve(size_t(total));
    for (int s = 0; s < total; ++s)
        docs.emplace_back(QJsonObject{{QLatin1String("s"), s}});
    roster.appendedAt.resize(size_t(total));

    std::vector<double> allLatencies;
    double appendNs = 0;
    for (auto _ : state) {
        roster.received = 0;
        roster.latencyUs.clear();
        roster.latencyUs.reserve(size_t(total));
        std::atomic<long long> producerNs{0};
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p) {
            threads.emplace_back([&, p] {
                const auto begin = Clock::now();
                for (int i = 0; i < kPerProducer; ++i) {
                    const int slot = p * kPerProducer + i;
                    roster.appendedAt[size_t(slot)] = Clock::now();
                    parser.addAttendanceEventIntoQueue(docs[size_t(slot)]);
                }
                producerNs += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - begin).count();
            });
        }
        while (roster.received < total)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        for (std::thread &t : threads)
            t.join();
        appendNs += double(producerNs.load()) / total;
        allLatencies.insert(allLatencies.end(), roster.latencyUs.begin(), roster.latencyUs.end());
    }
    parser.stopListening();
    listener.join();

    std::sort(allLatencies.begin(), allLatencies.end());
    auto percentile = [&](double q) {
        return allLatencies.empty() ? 0.0 : allLatencies[size_t(q * double(allLatencies.size() - 1))];
    };
    double sum = 0;
    for (double v : allLatencies)
        sum += v;
    state.SetItemsProcessed(state.iterations() * total);
    state.counters["append_ns"] = benchmark::Counter(appendNs / double(state.iterations()));
    state.counters["latency_us_mean"] = allLatencies.empty() ? 0.0 : sum / double(allLatencies.size());
    state.counters["latency_us_p50"] = percentile(0.50);
    state.counters["latency_us_p99"] = percentile(0.99);
    state.counters["latency_us_max"] = allLatencies.empty() ? 0.0 : allLatencies.back();
}

} // namespace

BENCHMARK(BM_HandOver)->ArgName("producers")->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

QX_QT_BENCHMARK_MAIN()
