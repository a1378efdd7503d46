#pragma once

// What the toolbar benchmarks measure, for either floating toolbar.
//
// benchToolbarIdleCpu: a built, shown toolbar with nothing running, its
// animation timer and mouse tracker running as the product starts them.
// Reports the process CPU time (every thread) over the wall time, as a
// percentage of one core, the GUI thread's share of it, and the animation
// ticks and cursor reports seen.
//
// benchToolbarAnswerBurst: a poll question running in a course session wired
// to the toolbar as a start wires it; a producer thread hands it answer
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
#include "ui/toolbar/clsMouseTracker.h"
#include "ui/toolbar/ToolbarCountText.h"
#include "util/clsUPixmap.h"

#include <benchmark/benchmark.h>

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
#include <string>
#include <thread>
#include <vector>

namespace benchtoolbar {

using Clock = std::chrono::steady_clock;

constexpr int kBurst = 5000;
constexpr int kBurstTimeoutMs = 120000;

inline double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

inline double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The calling thread's CPU time.
inline double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

inline double timevalMs(const timeval &tv)
{
    return double(tv.tv_sec) * 1e3 + double(tv.tv_usec) / 1e3;
}

// Runs the GUI thread's events for the given time.
inline void runEvents(int durationMs)
{
    QEventLoop loop;
    QTimer::singleShot(durationMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// A toolbar as the main window creates it, built and shown, with the reach
// into its state that the measurements need. Toolbar is either floating
// toolbar class; both take the same constructor arguments.
template <class Toolbar>
class Rig : public Toolbar
{
public:
    Rig()
        : Toolbar(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        this->init();
        this->handleUpdateButtonImageFeatureFlagChanged(true);
        this->show();
    }
    ~Rig() override
    {
        this->CourseDisconnectAndDelete();
        qDeleteAll(this->m_questions);
        this->m_questions.clear();
    }

    QTimer *animationTimer() const { return this->m_animationTimer; }
    clsMouseTracker *mouseTracker() const { return this->m_mouseTracker; }
    clsVellCourseSession *session() const { return this->m_courseSession; }
    QLabel *countLabel() const { return this->m_respondentCountLabel; }
    QString countText(int count) const
    {
        return ToolbarCountText::styled(Toolbar::POLLING_LABEL_STYLE_FORMAT, this->m_largeFontSize,
                                        QString::number(count));
    }

    // A course session wired as a start wires it, running a poll question
    // whose record the toolbar holds.
    void runPoll(const QString &questionId)
    {
        this->CourseCreateAndConnect(QStringLiteral("u-bench"), QStringLiteral("c-bench"), false);
        this->m_courseSession->setVoteCollectionPassInterval(600000);
        this->clearPusherError();
        auto *record = new clsQuestionResults(clsUPixmap(), 1, false, QString());
        record->m_questionUuid = questionId;
        record->m_questionType = clsQuestionTypes::POLL_QUESTION_MC;
        record->setQuestionState(clsQuestionResults::STATE_RUNNING);
        this->m_questions.append(record);
        this->m_courseSession->handlePollStartedForResumedSession(QStringLiteral("s-bench"),
                                                                  clsQuestionTypes::POLL_QUESTION_MC, 1, questionId);
        this->enterToolbarDisplayMode(IMainToolbarWindow::MODE_POLLACT, false);
        this->launchAnswerEventsParser();
    }
};

// A fetched tally of the running question with count answers, spread over
// five choices.
inline QJsonDocument tally(const QString &questionId, int count)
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
class StallProbe
{
public:
    StallProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            m_maxGap = std::max(m_maxGap, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_maxGap = {};
        m_last = Clock::now();
        m_timer.start();
    }
    double stopMs()
    {
        m_timer.stop();
        m_maxGap = std::max(m_maxGap, Clock::now() - m_last);
        return ms(m_maxGap);
    }

private:
    QTimer m_timer;
    Clock::time_point m_last;
    Clock::duration m_maxGap{};
};

// The argument of the benchmark is the measured time in seconds.
template <class Toolbar>
void idleCpu(benchmark::State &state)
{
    const int seconds = int(state.range(0));
    Rig<Toolbar> toolbar;
    long long ticks = 0;
    long long cursorReports = 0;
    if (!toolbar.animationTimer() || !toolbar.mouseTracker()) {
        state.SkipWithError("no animation timer or mouse tracker");
        return;
    }
    QObject::connect(toolbar.animationTimer(), &QTimer::timeout, [&ticks] { ++ticks; });
    QObject::connect(toolbar.mouseTracker(), &clsMouseTracker::emitCursorUpdate, &toolbar,
                     [&cursorReports](QPoint) { ++cursorReports; });
    // Showing, the first paints and the lazy set-up are not idle time.
    runEvents(2000);

    double cpuMs = 0;
    double guiCpuMs = 0;
    double wallMs = 0;
    double userMs = 0;
    double systemMs = 0;
    for (auto _ : state) {
        ticks = 0;
        cursorReports = 0;
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const double cpuBefore = processCpuMs();
        const double guiCpuBefore = threadCpuMs();
        const auto wallBefore = Clock::now();
        runEvents(seconds * 1000);
        wallMs += ms(Clock::now() - wallBefore);
        cpuMs += processCpuMs() - cpuBefore;
        guiCpuMs += threadCpuMs() - guiCpuBefore;
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        userMs += timevalMs(after.ru_utime) - timevalMs(before.ru_utime);
        systemMs += timevalMs(after.ru_stime) - timevalMs(before.ru_stime);
    }
    if (!toolbar.isVisible())
        state.SkipWithError("the toolbar is not shown");
    const double perIterationMs = wallMs / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["cpu_pct_of_core"] = wallMs > 0 ? 100.0 * cpuMs / wallMs : 0.0;
    // The toolbar's own timers run on the GUI thread; the rest is the
    // tracker's and the libraries' threads (the web views' engine among them).
    state.counters["gui_thread_cpu_pct_of_core"] = wallMs > 0 ? 100.0 * guiCpuMs / wallMs : 0.0;
    state.counters["cpu_user_ms"] = userMs;
    state.counters["cpu_system_ms"] = systemMs;
    state.counters["animation_ticks_per_s"] = perIterationMs > 0 ? double(ticks) * 1e3 / perIterationMs : 0.0;
    state.counters["cursor_reports_per_s"] = perIterationMs > 0 ? double(cursorReports) * 1e3 / perIterationMs : 0.0;
}

template <class Toolbar>
void answerBurst(benchmark::State &state)
{
    const QString questionId = QStringLiteral("q-bench-000123");
    Rig<Toolbar> toolbar;
    toolbar.runPoll(questionId);
    clsVellCourseSession *session = toolbar.session();
    if (!session || !toolbar.countLabel()) {
        state.SkipWithError("no course session or count label");
        return;
    }
    std::vector<QJsonDocument> tallies;
    tallies.reserve(kBurst);
    for (int i = 1; i <= kBurst; ++i)
        tallies.push_back(tally(questionId, i));
    const QString finalText = toolbar.countText(kBurst);
    runEvents(1000);

    StallProbe probe;
    probe.start();
    runEvents(1000);
    const double quietStallMs = probe.stopMs();

    double finalMs = 0;
    double stallMs = 0;
    for (auto _ : state) {
        QEventLoop loop;
        bool final = false;
        bool counted = false;
        Clock::time_point finalAt;
        Clock::time_point countedAt;
        // Connected after the toolbar's own slot, so the label is set by now.
        const QMetaObject::Connection watch =
            QObject::connect(session, &clsVellCourseSession::on_respondentCountChanged, &loop, [&](int count) {
                if (count != kBurst)
                    return;
                counted = true;
                countedAt = Clock::now();
                if (toolbar.countLabel()->text() == finalText) {
                    final = true;
                    finalAt = Clock::now();
                }
                loop.quit();
            });
        QTimer::singleShot(kBurstTimeoutMs, &loop, &QEventLoop::quit);
        probe.start();
        const auto begin = Clock::now();
        std::thread producer([&] {
            for (const QJsonDocument &t : tallies)
                toolbar.addAnswerEventIntoQueue(t, false, false);
        });
        loop.exec();
        stallMs = std::max(stallMs, probe.stopMs());
        producer.join();
        QObject::disconnect(watch);
        if (!final) {
            // What was measured still tells where the burst got to.
            const std::string error = counted
                ? "the last count reached the session after " + std::to_string(ms(countedAt - begin))
                    + " ms (longest GUI stall " + std::to_string(stallMs) + " ms) but not the count label"
                : std::string("the last count did not reach the session");
            state.SkipWithError(error.c_str());
            break;
        }
        finalMs += ms(finalAt - begin);
    }
    state.counters["label_final_ms"] = finalMs / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["gui_stall_max_ms"] = stallMs;
    state.counters["gui_stall_quiet_ms"] = quietStallMs;
    state.counters["events"] = kBurst;
}

} // namespace benchtoolbar
