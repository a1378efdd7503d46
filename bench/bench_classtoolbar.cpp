// The class toolbar on the GUI thread: the CPU of the idle, shown toolbar and
// a burst of answers into its live count (BenchToolbarMeasure.h says what
// each reports).
//
// Widgets need a platform: run with QT_QPA_PLATFORM=offscreen, or under
// xvfb-run.
#include "ui/toolbar/clsMainToolbarWindow.h"

#include "BenchToolbarMeasure.h"

#include <QApplication>

#include "QtBenchmarkMain.h"

namespace {

void BM_IdleToolbarCpu(benchmark::State &state)
{
    benchtoolbar::idleCpu<clsMainToolbarWindow>(state);
}

void BM_AnswerBurstIntoToolbar(benchmark::State &state)
{
    benchtoolbar::answerBurst<clsMainToolbarWindow>(state);
}

} // namespace

BENCHMARK(BM_IdleToolbarCpu)->ArgName("seconds")->Arg(60)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_AnswerBurstIntoToolbar)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

QX_QT_BENCHMARK_MAIN_WITH(QApplication)
