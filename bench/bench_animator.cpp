// The sonar animations the toolbars render while the in-class set-up runs
// (on the GUI thread, before the main window's first paint).
//
// BM_RenderToolbarAnimations: construct and render, as the class toolbar
// does, the collapsed-toolbar, polling, quizzing, location and Bluetooth
// animations over the application's own theme images (100 frames each).
// BM_RenderOneAnimation/N: one of them alone (N indexes the table below).
// BM_RenderEveryFrameWhole: the same five, every frame drawing the base and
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

int renderToolbarAnimation(const ToolbarAnimation &a)
{
    clsAnimationDataSonar data(a.minRadius, a.maxRadius, {0.0f, 0.8f});
    clsAnimationRenderSonar render(a.pen, 1.75);
    clsAnimator animator(nullptr, kRate, kCycle, QString::fromLatin1(a.base), a.frameSize);
    animator.setBaseRenderRect(a.baseRect);
    return animator.renderFrames(&data, &render);
}

void BM_RenderToolbarAnimations(benchmark::State &state)
{
    const QtMessageHandler previous = qInstallMessageHandler(dropMessage);
    int frames = 0;
    for (auto _ : state) {
        for (const ToolbarAnimation &a : kToolbarAnimations) {
            const int rendered = renderToolbarAnimation(a);
            if (rendered <= 0) {
                qInstallMessageHandler(previous);
                state.SkipWithError("an animation did not render (theme image missing?)");
                return;
            }
            frames += rendered;
        }
        // The released frames go with the deferred deletions.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
        for (const ToolbarAnimation &a : kToolbarAnimations) {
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
        frames += renderToolbarAnimation(a);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    qInstallMessageHandler(previous);
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderOneAnimation)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace

QX_QT_BENCHMARK_MAIN_WITH(QApplication)
