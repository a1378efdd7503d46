// The results view of one poll while a class answers it.
//
// BM_ResultsViewBurst/kind/students: a results pane (the one the results
// window shows) holds a running poll question of the kind (0 multiple choice,
// 1 numeric, 2 short answer, 3 formula) while the class answers within 10 s. As the
// application fetches the tally, the pane gets it once a second with every
// answer given so far (the test cloud's demo answers: a big class gives many
// different numbers and words), then once more with the last answer.
//
// Counters:
// - stall_max_ms, stall_p99_ms: the GUI thread's longest and 99th-percentile
//   gap between ticks of a 1 ms timer during the burst, less the 1 ms;
// - shown_ms: from the last tally reaching the pane to the pane painted with it;
// - cpu_pct_before, cpu_pct_during, cpu_pct_after: the process's CPU over
//   wall time (percent of one core) in a quiet second before, during the
//   burst and in a quiet second after;
// - rss_mb_before, rss_mb_during (highest), rss_mb_after (pane still open),
//   rss_mb_closed (pane closed); heap_mb_growth: heap in use after the burst
//   less before, heap_mb_left: heap in use after the pane closed less before.
//
// Widgets need a platform: run with QT_QPA_PLATFORM=offscreen, or under
// xvfb-run.

#include "BenchGuiStalls.h"
#include "QtBenchmarkMain.h"

#include "api/clsQuestionTypes.h"
#include "data/clsQuestionResults.h"
#include "support/testcloud/TestCloudDemoStudents.h"
#include "ui/results/IResultContentsOwner.h"
#include "ui/results/clsResultContents.h"
#include "util/AnswerBody.h"
#include "util/clsUPixmap.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QMap>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace benchgui;

constexpr int kAnswerSpreadMs = 10000;
constexpr int kTallyIntervalMs = 1000;
constexpr int kQuietMs = 1000;

double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double rssMb()
{
    long pages = 0;
    long resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double heapMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The results window as the pane sees it: one question.
class BenchOwner : public QWidget, public IResultContentsOwner
{
public:
    int getInstance() const override { return 0; }
    int handleGetQuestionCount(bool) override { return 1; }
    int handleGetIndex(clsQuestionResults *) override { return 0; }
    int handleGetLast(bool) override { return 0; }
    void handleRefreshQuestionListView() override {}
    void turnOffQuizShareIfOn() override {}
};

struct Kind
{
    int questionType;
    const char *answerType;
};

const Kind kKinds[] = {
    {clsQuestionTypes::POLL_QUESTION_MC, "SINGLE_ANSWER"},
    {clsQuestionTypes::POLL_QUESTION_NUMERIC, "NUMERIC_ANSWER"},
    {clsQuestionTypes::POLL_QUESTION_SA, "SHORT_ANSWER"},
    {clsQuestionTypes::POLL_QUESTION_STEM, "STEM_ANSWER"},
};

// The tally of the first `answered` students, bucketed by answer as the cloud buckets them.
AnswerBody tallyOf(const Kind &kind, int answered)
{
    QMap<QString, int> counts;
    QStringList order;
    for (int student = 0; student < answered; ++student) {
        const QString answer =
            QString::fromStdString(testcloud::TestCloudDemoStudents::answerFor(kind.answerType, std::size_t(student)));
        if (!counts.contains(answer))
            order << answer;
        ++counts[answer];
    }
    AnswerBody body;
    int key = 0;
    for (const QString &answer : order) {
        QuestionAnswerBucket bucket;
        bucket.bucketLabel = answer;
        bucket.countValue = counts.value(answer);
        body.questionAnswerBuckets.insert(QStringLiteral("b%1").arg(key++, 6, 10, QLatin1Char('0')), bucket);
    }
    body.count = answered;
    return body;
}

void resultsViewBurst(benchmark::State &state)
{
    const Kind &kind = kKinds[state.range(0)];
    const int students = int(state.range(1));
    Stalls stalls;
    double shownMs = 0;
    double cpuBefore = 0, cpuDuring = 0, cpuAfter = 0;
    double rssBefore = 0, rssDuring = 0, rssAfter = 0, rssClosed = 0, heapGrowth = 0, heapLeft = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const double heapBefore = heapMb();
        auto window = std::make_unique<BenchOwner>();
        auto *pane = new clsResultContents(window.get(), window.get(), false, nullptr, false, 0);
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(pane);
        window->resize(800, 600);
        window->show();
        auto question = std::make_unique<clsQuestionResults>(clsUPixmap(), 1, false, QStringLiteral("q"));
        question->m_questionType = kind.questionType;
        question->m_questionUuid = QStringLiteral("q-bench-1");
        question->setQuestionState(clsQuestionResults::STATE_RUNNING);
        pane->handleQuestionData(question.get(), 0, false);
        runEvents(kQuietMs / 2);

        rssBefore = rssMb();
        double cpu = processCpuMs();
        auto wall = Clock::now();
        runEvents(kQuietMs);
        cpuBefore = 100.0 * (processCpuMs() - cpu) / msOf(Clock::now() - wall);

        stalls = stallsDuring([&] {
            cpu = processCpuMs();
            wall = Clock::now();
            const int tallies = kAnswerSpreadMs / kTallyIntervalMs;
            for (int i = 1; i <= tallies; ++i) {
                runEvents(kTallyIntervalMs);
                // The students answer evenly over the spread.
                question->saveAnswers(tallyOf(kind, students * i / tallies), Answers(), Answers(), StringToStringMap());
                const auto handed = Clock::now();
                pane->handleQuestionData(question.get(), 0, false);
                window->repaint();
                if (i == tallies)
                    shownMs = msOf(Clock::now() - handed);
                rssDuring = std::max(rssDuring, rssMb());
            }
            runEvents(kTallyIntervalMs);
            cpuDuring = 100.0 * (processCpuMs() - cpu) / msOf(Clock::now() - wall);
        });

        cpu = processCpuMs();
        wall = Clock::now();
        runEvents(kQuietMs);
        cpuAfter = 100.0 * (processCpuMs() - cpu) / msOf(Clock::now() - wall);
        rssAfter = rssMb();
        heapGrowth = heapMb() - heapBefore;

        pane->setQuestionResultsToNull(question.get());
        delete pane;
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        question.reset();
        malloc_trim(0);
        rssClosed = rssMb();
        heapLeft = heapMb() - heapBefore;
    }
    setCounters(state, {{"stall_max_ms", stalls.max},
                        {"stall_p99_ms", stalls.p99},
                        {"shown_ms", shownMs},
                        {"cpu_pct_before", cpuBefore},
                        {"cpu_pct_during", cpuDuring},
                        {"cpu_pct_after", cpuAfter},
                        {"rss_mb_before", rssBefore},
                        {"rss_mb_during", rssDuring},
                        {"rss_mb_after", rssAfter},
                        {"rss_mb_closed", rssClosed},
                        {"heap_mb_growth", heapGrowth},
                        {"heap_mb_left", heapLeft}});
}

} // namespace

BENCHMARK(resultsViewBurst)
    ->ArgNames({"kind", "students"})
    ->ArgsProduct({{0, 1, 2, 3}, {5, 300, 1000}})
    ->Args({1, 10000})
    ->Args({2, 10000})
    ->Apply(oncePerCase);

QX_QT_BENCHMARK_MAIN_WITH(QApplication)
