// The class toolbar on the GUI thread.
//
// BM_IdleToolbarCpu: a built, shown class toolbar with no class running, its
// animation timer and mouse tracker running as the product starts them.
// Reports the process CPU time (every thread) over the wall time, as a
// percentage of one core, with the animation ticks and cursor reports seen.
// The argument is the measured time in seconds.
//
// BM_AnswerBurstIntoToolbar: a poll question running in a class session wired
// to the toolbar as a class start wires it; a producer thread hands it answer
// tallies through the toolbar's answer queue as fast as it can, each one
// answer more, as the vote collection would if every answer got a fetch of
// its own. Reports the time from the first tally to the count label showing
// the last count, and the longest gap between two ticks of a 1 ms timer on
// the GUI thread during the burst (and in a quiet second before it, the floor
// of this machine).
//
// Widgets need a platform: run with QT_QPA_PLATFORM=offscreen, or under
// xvfb-run.
#include "api/clsQuestionTypes.h"
#include "api/clsVellCourseSession.h"
#include "data/clsQuestionResults.h"
#include "ui/clsMouseTracker.h"
#include "ui/toolbar/ToolbarCountText.h"
#include "ui/toolbar/clsMainToolbarWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include "QtBenchmarkMain.h"

namespace {

using BenchToolbarClock = std::chrono::steady_clock;

constexpr int kBenchToolbarBurst = 5000;
constexpr int kBenchToolbarBurstTimeoutMs = 120000;

double benchToolbarMs(BenchToolbarClock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double benchToolbarProcessCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double benchToolbarTimevalMs(const timeval &tv)
{
    return double(tv.tv_sec) * 1e3 + double(tv.tv_usec) / 1e3;
}

// Runs the GUI thread's events for ms milliseconds.
void benchToolbarRunEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The toolbar as the main window creates it, built and shown.
class BenchToolbar : public clsMainToolbarWindow
{
public:
    BenchToolbar()
        : clsMainToolbarWindow(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        init();
        handleUpdateButtonImageFeatureFlagChanged(true);
        show();
    }
    ~BenchToolbar() override
    {
        CourseDisconnectAndDelete();
        qDeleteAll(m_questions);
        m_questions.clear();
    }

    QTimer *animationTimer() const { return m_animationTimer; }
    clsMouseTracker *mouseTracker() const { return m_mouseTracker; }
    clsVellCourseSession *session() const { return m_courseSession; }
    QLabel *countLabel() const { return m_respondentCountLabel; }
    QString countText(int count) const
    {
        return ToolbarCountText::styled(POLLING_LABEL_STYLE_FORMAT, m_largeFontSize, QString::number(count));
    }

    // A class session wired as a class start wires it, running a poll
    // question whose record the toolbar holds.
    void runPoll(const QString &questionId)
    {
        CourseCreateAndConnect(QStringLiteral("u-bench"), QStringLiteral("c-bench"), false);
        m_courseSession->setVoteCollectionPassInterval(600000);
        clearPusherError();
        auto *record = new clsQuestionResults(clsUPixmap(), 1, false, QString());
        record->m_questionUuid = questionId;
        record->m_questionType = clsQuestionTypes::POLL_QUESTION_MC;
        record->setQuestionState(clsQuestionResults::STATE_RUNNING);
        m_questions.append(record);
        m_courseSession->handlePollStartedForResumedSession(QStringLiteral("s-bench"),
                                                            clsQuestionTypes::POLL_QUESTION_MC, 1, questionId);
        enterToolbarDisplayMode(MODE_POLLACT, false);
        launchAnswerEventsParser();
    }
};

// A fetched tally of the running question with count answers, spread over
// five choices.
QJsonDocument benchToolbarTally(const QString &questionId, int count)
{
    QJsonArray buckets;
    const char *const choices[] = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; ++i) {
        const int inBucket = count / 5 + (i < count % 5 ? 1 : 0);
        buckets.append(QJsonObject{{QStringLiteral("answer"), QString::fromLatin1(choices[i])},
                                   {QStringLiteral("answers"), QJsonArray{QString::fromLatin1(choices[i])}},
                                   {QStringLiteral("count"), inBucket},
                                   {QStringLiteral("correct"), false},
                                   {QStringLiteral("resultId"), questionId + QLatin1Char('-') + choices[i]}});
    }
    const QJsonObject question{
        {QStringLiteral("questionId"), questionId},
        {QStringLiteral("activityId"), QStringLiteral("a-bench")},
        {QStringLiteral("questionNumber"), 1},
        {QStringLiteral("answerType"), QStringLiteral("SINGLE_ANSWER")},
        {QStringLiteral("responseCount"), count},
        {QStringLiteral("answerBuckets"), QJsonObject{{QStringLiteral("allAnswers"), buckets},
                                                      {QStringLiteral("correctAnswers"), QJsonArray()},
                                                      {QStringLiteral("incorrectAnswers"), buckets}}},
    };
    return QJsonDocument(QJsonObject{{QStringLiteral("questions"), QJsonArray{question}}});
}

// The largest gap between ticks of a 1 ms timer on the GUI thread.
class BenchToolbarStallProbe
{
public:
    BenchToolbarStallProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const auto now = BenchToolbarClock::now();
            m_maxGap = std::max(m_maxGap, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_maxGap = {};
        m_last = BenchToolbarClock::now();
        m_timer.start();
    }
    double stopMs()
    {
        m_timer.stop();
        m_maxGap = std::max(m_maxGap, BenchToolbarClock::now() - m_last);
        return benchToolbarMs(m_maxGap);
    }

private:
    QTimer m_timer;
    BenchToolbarClock::time_point m_last;
    BenchToolbarClock::duration m_maxGap{};
};

void BM_IdleToolbarCpu(benchmark::State &state)
{
    const int seconds = int(state.range(0));
    BenchToolbar toolbar;
    long long ticks = 0;
    long long cursorReports = 0;
    QObject::connect(toolbar.animationTimer(), &QTimer::timeout, [&ticks] { ++ticks; });
    QObject::connect(toolbar.mouseTracker(), &clsMouseTracker::emitCursorUpdate, &toolbar,
                     [&cursorReports](QPoint) { ++cursorReports; });
    // Showing, the first paints and the lazy set-up are not idle time.
    benchToolbarRunEvents(2000);

    double cpuMs = 0;
    double wallMs = 0;
    double userMs = 0;
    double systemMs = 0;
    for (auto _ : state) {
        ticks = 0;
        cursorReports = 0;
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const double cpuBefore = benchToolbarProcessCpuMs();
        const auto wallBefore = BenchToolbarClock::now();
        benchToolbarRunEvents(seconds * 1000);
        wallMs += benchToolbarMs(BenchToolbarClock::now() - wallBefore);
        cpuMs += benchToolbarProcessCpuMs() - cpuBefore;
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        userMs += benchToolbarTimevalMs(after.ru_utime) - benchToolbarTimevalMs(before.ru_utime);
        systemMs += benchToolbarTimevalMs(after.ru_stime) - benchToolbarTimevalMs(before.ru_stime);
    }
    if (!toolbar.isVisible())
        state.SkipWithError("the toolbar is not shown");
    state.counters["cpu_pct_of_core"] = wallMs > 0 ? 100.0 * cpuMs / wallMs : 0.0;
    state.counters["cpu_user_ms"] = userMs;
    state.counters["cpu_system_ms"] = systemMs;
    state.counters["animation_ticks_per_s"] = wallMs > 0 ? double(ticks) * 1e3 / (wallMs / state.iterations()) : 0.0;
    state.counters["cursor_reports_per_s"] =
        wallMs > 0 ? double(cursorReports) * 1e3 / (wallMs / state.iterations()) : 0.0;
}

void BM_AnswerBurstIntoToolbar(benchmark::State &state)
{
    const QString questionId = QStringLiteral("q-bench-000123");
    BenchToolbar toolbar;
    toolbar.runPoll(questionId);
    clsVellCourseSession *session = toolbar.session();
    if (!session || !toolbar.countLabel()) {
        state.SkipWithError("no class session or count label");
        return;
    }
    std::vector<QJsonDocument> tallies;
    tallies.reserve(kBenchToolbarBurst);
    for (int i = 1; i <= kBenchToolbarBurst; ++i)
        tallies.push_back(benchToolbarTally(questionId, i));
    const QString finalText = toolbar.countText(kBenchToolbarBurst);
    benchToolbarRunEvents(1000);

    BenchToolbarStallProbe probe;
    probe.start();
    benchToolbarRunEvents(1000);
    const double quietStallMs = probe.stopMs();

    double finalMs = 0;
    double stallMs = 0;
    for (auto _ : state) {
        QEventLoop loop;
        bool final = false;
        BenchToolbarClock::time_point finalAt;
        // Connected after the toolbar's own slot, so the label is set by now.
        const QMetaObject::Connection watch =
            QObject::connect(session, &clsVellCourseSession::on_respondentCountChanged, &loop, [&](int count) {
                if (count == kBenchToolbarBurst && toolbar.countLabel()->text() == finalText) {
                    final = true;
                    finalAt = BenchToolbarClock::now();
                    loop.quit();
                }
            });
        QTimer::singleShot(kBenchToolbarBurstTimeoutMs, &loop, &QEventLoop::quit);
        probe.start();
        const auto begin = BenchToolbarClock::now();
        std::thread producer([&] {
            for (const QJsonDocument &tally : tallies)
                toolbar.addAnswerEventIntoQueue(tally, false, false);
        });
        loop.exec();
        stallMs = std::max(stallMs, probe.stopMs());
        producer.join();
        QObject::disconnect(watch);
        if (!final) {
            state.SkipWithError("the count label did not reach the last count");
            break;
        }
        finalMs += benchToolbarMs(finalAt - begin);
    }
    state.counters["label_final_ms"] = finalMs / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["gui_stall_max_ms"] = stallMs;
    state.counters["gui_stall_quiet_ms"] = quietStallMs;
    state.counters["events"] = kBenchToolbarBurst;
}

} // namespace

BENCHMARK(BM_IdleToolbarCpu)->ArgName("seconds")->Arg(60)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_AnswerBurstIntoToolbar)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

QX_QT_BENCHMARK_MAIN_WITH(QApplication)
