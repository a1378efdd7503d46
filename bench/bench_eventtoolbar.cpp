// The event toolbar on the GUI thread: the CPU of the idle, shown toolbar and
// a burst of answers into its live count (BenchToolbarMeasure.h says what
// each reports).
//
// Widgets need a platform: run with QT_QPA_PLATFORM=offscreen, or under
// xvfb-run.
#include "ui/toolbar/EventToolbar.h"

#include "BenchToolbarMeasure.h"

#include <QApplication>

#include "QtBenchmarkMain.h"

namespace {

void BM_IdleEventToolbarCpu(benchmark::State &state)
{
    benchtoolbar::idleCpu<EventToolbar>(state);
}

void BM_AnswerBurstIntoEventToolbar(benchmark::State &state)
{
    benchtoolbar::answerBurst<EventToolbar>(state);
}

} // namespace

BENCHMARK(BM_IdleEventToolbarCpu)->ArgName("seconds")->Arg(60)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_AnswerBurstIntoEventToolbar)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

QX_QT_BENCHMARK_MAIN_WITH(QApplication)
