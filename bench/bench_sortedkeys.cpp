// Sorted answer keys of a short-answer question, as the bar chart asks for
// them on every redraw: the grade builds a sort string per bucket and sorts
// them under the chart's sort value. Reports keys per second.
//
// - SortedAnswerKeys/buckets/sort: N short-answer buckets (100, 1,000 and
//   10,000) under each of the seven sort values. Labels mix letter case, counts
//   repeat (ties), first-arrival times are scattered over the poll, two labels
//   are correct and one of them best; the response orders compare case-aware,
//   as for a case-sensitive short-answer poll.
#include "data/clsPollingResults.h"
#include "data/clsQuestionGrade.h"
#include "util/AnswerBody.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLoggingCategory>

#include <memory>
#include "QtBenchmarkMain.h"

namespace {

// A store holding `buckets` short-answer buckets whose first arrivals are
// spread over ten minutes in no particular key order.
std::unique_ptr<clsPollingResults> shortAnswerStore(int buckets)
{
    auto store = std::make_unique<clsPollingResults>(false);
    quint32 seed = 12345;
    store->setArrivalClock([&seed] {
        seed = seed * 1664525u + 1013904223u;
        return qint64(seed % 600000u);
    });
    static const char *const words[] = {"Paris", "paris", "PARIS", "Lyon", "lyon", "Nice", "Marseille", "Toulouse"};
    AnswerBody body;
    for (int i = 0; i < buckets; ++i) {
        const QString label = QStringLiteral("%1 %2").arg(QLatin1String(words[i % 8])).arg(i);
        const int count = 1 + (i * 7) % 13;
        body.questionAnswerBuckets.insert(label, QuestionAnswerBucket{label, count});
        body.count += count;
    }
    store->saveAnswers(body, {}, {});
    store->setArrivalClock({});
    clsQuestionGrade &grade = store->m_grade;
    grade.m_questionType = clsQuestionTypes::POLL_QUESTION_SA;
    grade.m_correctAnswerData = {QStringLiteral("Paris 0"), QStringLiteral("Lyon 3")};
    grade.m_bestCorrectAnswerResponse = {QStringLiteral("Lyon 3")};
    return store;
}

void BM_SortedAnswerKeys(benchmark::State &state)
{
    const int buckets = int(state.range(0));
    const auto sort = static_cast<clsQuestionGrade::SORT_t>(state.range(1));
    const std::unique_ptr<clsPollingResults> store = shortAnswerStore(buckets);
    for (auto _ : state) {
        const QStringList keys = store->m_grade.getSortedAnswerKeys(sort, true, clsQuestionTypes::POLL_QUESTION_SA);
        if (keys.size() != buckets) {
            state.SkipWithError("sorted keys do not match the buckets");
            break;
        }
        benchmark::DoNotOptimize(keys.constData());
    }
    state.SetItemsProcessed(state.iterations() * buckets);
}

} // namespace

BENCHMARK(BM_SortedAnswerKeys)
    ->ArgNames({"buckets", "sort"})
    ->ArgsProduct({{100, 1000, 10000}, {0, 1, 2, 3, 4, 5, 6}})
    ->Unit(benchmark::kMicrosecond);

QX_QT_BENCHMARK_MAIN()
