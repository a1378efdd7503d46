// The sonar animations the toolbars render while the in-class set-up runs
// (on the GUI thread, before the main window's first paint).
//
// BM_RenderToolbarAnimations: construct and render, as the in-class set-up
// does, the class toolbar's collapsed-toolbar, polling, quizzing, location
// and Bluetooth animations, then the event toolbar's collapsed-toolbar,
// polling and location animations, over the application's own theme images
// (100 frames each), all kept until the end of the round as the toolbars
// keep theirs.
// BM_RenderOneAnimation/N: one of them alone (N indexes the table below).
// BM_RenderEveryFrameWhole: the same eight, every frame drawing the base and
// its rings itself (what the animator did before it drew the base once and
// let frames with the same rings share an image), for comparison.
// Counter frames_per_s: frames rendered per second.
#include "ui/animation/clsAnimationDataSonar.h"
#include "ui/animation/clsAnimationFrame.h"
#include "ui/animation/clsAnimationRenderSonar.h"
#include "ui/animation/clsAnimator.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QColor>
#include <QtGlobal>
#include <QRect>
#include <QSize>
#include <QSvgRenderer>

#include <memory>
#include <vector>

#include "QtBenchmarkMain.h"

namespace {

constexpr float kRate = 25.0f;
constexpr float kCycle = 2.0f;

struct ToolbarAnimation
{
    const char *base;
    QSize frameSize;
    QRect baseRect; // invalid: the whole frame
    float minRadius;
    float maxRadius;
    QColor pen;
};

const ToolbarAnimation kToolbarAnimations[] = {
    {":/resources/themes/common/images/enabled/toolbar-main-closed.svg", QSize(60, 60), QRect(0, 0, 60, 60), 18.0f,
     27.6f, QColor(255, 255, 255)},
    {":/resources/themes/common/images/enabled/empty-image.svg", QSize(48, 48), QRect(11, 12, 25, 24), 13.2f, 22.08f,
     QColor(85, 118, 186)},
    {":/resources/themes/common/images/enabled/empty-image.svg", QSize(48, 48), QRect(11, 12, 25, 23), 13.2f, 22.08f,
     QColor(85, 118, 186)},
    {":/resources/themes/default/images/activated/location-button-v3.svg", QSize(48, 48), QRect(0, 0, 48, 48), 9.6f,
     18.48f, QColor(85, 118, 186)},
    {":/resources/themes/default/images/enabled/bluetooth-button.svg", QSize(56, 48), QRect(0, 0, 56, 48), 9.6f,
     18.48f, QColor(85, 118, 186)},
};

// The animator's lines go to the default category; they are not what is measured.
void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

// The class toolbar's five, then the event toolbar's three.
const int kSetUpAnimations[] = {0, 1, 2, 3, 4, 0, 1, 3};

// Renders into a new animator that stays with animators.
int renderToolbarAnimation(const ToolbarAnimation &a, std::vector<std::unique_ptr<clsAnimator>> &animators)
{
    clsAnimationDataSonar data(a.minRadius, a.maxRadius, {0.0f, 0.8f});
    clsAnimationRenderSonar render(a.pen, 1.75);
    animators.push_back(std::make_unique<clsAnimator>(nullptr, kRate, kCycle, QString::fromLatin1(a.base), a.frameSize));
    animators.back()->setBaseRenderRect(a.baseRect);
    return animators.back()->renderFrames(&data, &render);
}

void releaseAnimators(std::vector<std::unique_ptr<clsAnimator>> &animators)
{
    animators.clear();
    // The released frames go with the deferred deletions.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_RenderToolbarAnimations(benchmark::State &state)
{
    const QtMessageHandler previous = qInstallMessageHandler(dropMessage);
    int frames = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<clsAnimator>> animators;
        for (int index : kSetUpAnimations) {
            const int rendered = renderToolbarAnimation(kToolbarAnimations[index], animators);
            if (rendered <= 0) {
                qInstallMessageHandler(previous);
                state.SkipWithError("an animation did not render (theme image missing?)");
                return;
            }
            frames += rendered;
        }
        state.PauseTiming();
        releaseAnimators(animators);
        state.ResumeTiming();
    }
    qInstallMessageHandler(previous);
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderToolbarAnimations)->Unit(benchmark::kMillisecond);

void BM_RenderEveryFrameWhole(benchmark::State &state)
{
    const QtMessageHandler previous = qInstallMessageHandler(dropMessage);
    int frames = 0;
    for (auto _ : state) {
        for (int index : kSetUpAnimations) {
            const ToolbarAnimation &a = kToolbarAnimations[index];
            clsAnimationDataSonar data(a.minRadius, a.maxRadius, {0.0f, 0.8f});
            clsAnimationRenderSonar render(a.pen, 1.75);
            QSvgRenderer base(QString::fromLatin1(a.base));
            const int count = 2 * int(kRate * kCycle);
            data.preCalculate(count / 2, kCycle);
            for (int j = 0; j < count; ++j) {
                clsAnimationFrame frame(nullptr, a.frameSize);
                frames += frame.render(j, &base, &data, &render, a.baseRect) ? 1 : 0;
            }
        }
    }
    qInstallMessageHandler(previous);
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderEveryFrameWhole)->Unit(benchmark::kMillisecond);

void BM_RenderOneAnimation(benchmark::State &state)
{
    const ToolbarAnimation &a = kToolbarAnimations[state.range(0)];
    const QtMessageHandler previous = qInstallMessageHandler(dropMessage);
    int frames = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<clsAnimator>> animators;
        frames += renderToolbarAnimation(a, animators);
        state.PauseTiming();
        releaseAnimators(animators);
        state.ResumeTiming();
    }
    qInstallMessageHandler(previous);
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderOneAnimation)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace

QX_QT_BENCHMARK_MAIN_WITH(QApplication)
