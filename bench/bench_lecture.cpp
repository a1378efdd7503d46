// The whole application at a lecture's size.
//
// BM_Lecture/<students>: the staged application, on a display of its own,
// against the loopback test cloud with its demo class of that many students
// (what quorix-testcloud --students N --answer-spread 10000 runs), driven as
// the e2e cases drive it (tests/e2e, the same session and steps). It starts
// the class, then asks a multiple-choice, a numeric and a short-answer
// question in turn, each with its results open while the class answers it
// within 10 s. For each kind:
//   stall_max_ms, stall_p99_ms  the GUI thread's answer to a window-manager
//       ping (_NET_WM_PING, which Qt answers from the GUI thread), sent to
//       the toolbar every 5 ms from the question's start to the count shown;
//   shown_ms  from the cloud holding the last answer to the first screenshot
//       whose toolbar count reads the class size (read_ms: a screenshot's
//       reading, the resolution of that);
//   cpu_*_pct  the application process's CPU (% of one core) for 3 s before
//       the question, over the burst and for 5 s after the count is shown;
//   rss_*_mb  its resident memory before, at its peak during, and 5 s after.
//
// Needs Xvfb and the window manager the e2e cases use, and the application
// built in the same build folder:
//   scripts/bench bench_lecture --benchmark_filter=BM_Lecture/1000
#include "E2eClassSteps.h"
#include "E2eXcb.h"

#include "support/testcloud/TestCloudDemo.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "QtBenchmarkMain.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kAnswerSpread{10000};
constexpr int kPingGapMs = 5;

double msOf(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The polling row's question-type combo and its items.
const QPoint kTypeCombo(212, 30);
const QPoint kShortAnswerItem(175, 59);
const QPoint kNumericItem(175, 125);

struct Kind
{
    const char *name;
    const char *answerType;
    std::optional<QPoint> item; // none: the row's default, multiple choice
};
const Kind kKinds[] = {
    {"mc", "SINGLE_ANSWER", std::nullopt},
    {"numeric", "NUMERIC_ANSWER", kNumericItem},
    {"short", "SHORT_ANSWER", kShortAnswerItem},
};

// CPU seconds (user and system) and resident memory of a process, from /proc.
struct ProcessSample
{
    Clock::time_point at;
    double cpuSeconds = 0;
    double rssMb = 0;
};

ProcessSample sampleProcess(qint64 pid)
{
    ProcessSample sample;
    sample.at = Clock::now();
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The command name may hold blanks: the fields count from its closing parenthesis.
    const auto close = line.rfind(')');
    if (close != std::string::npos) {
        std::istringstream fields(line.substr(close + 2));
        std::string field;
        double utime = 0, stime = 0;
        for (int i = 3; fields >> field; ++i) {
            if (i == 14)
                utime = std::stod(field);
            if (i == 15) {
                stime = std::stod(field);
                break;
            }
        }
        sample.cpuSeconds = (utime + stime) / double(sysconf(_SC_CLK_TCK));
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            sample.rssMb = std::stod(line.substr(6)) / 1024.0;
    return sample;
}

double cpuPercent(const ProcessSample &from, const ProcessSample &to)
{
    const double wall = std::chrono::duration<double>(to.at - from.at).count();
    return wall > 0 ? 100.0 * (to.cpuSeconds - from.cpuSeconds) / wall : 0;
}

// Pings a window as a window manager does and notes how long each answer
// took, on a thread of its own, until stopped.
class PingProbe
{
public:
    PingProbe(const QString &display, const QString &windowId)
        : m_x(e2eConnectXcb(display)), m_window(windowId.toUInt(nullptr, 0))
    {
        if (!m_x)
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_x.get())).data->root;
        m_protocols = atom("WM_PROTOCOLS");
        m_ping = atom("_NET_WM_PING");
        // Qt sends its answer to the root window, for its substructure's listeners.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_x.get(), m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_x.get());
        m_thread = std::thread([this] { run(); });
    }
    ~PingProbe() { stop(); }

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    bool ok() const { return bool(m_x); }
    // Answer times in milliseconds; unanswered pings at stop count as long as they waited.
    std::vector<double> latencies() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_latencies;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        E2eXcbReply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(m_x.get(), xcb_intern_atom(m_x.get(), 0, uint16_t(strlen(name)), name), nullptr));
        return reply ? reply->atom : XCB_ATOM_NONE;
    }

    void run()
    {
        uint32_t serial = 1;
        while (!m_stop) {
            xcb_client_message_event_t ping{};
            ping.response_type = XCB_CLIENT_MESSAGE;
            ping.format = 32;
            ping.window = m_window;
            ping.type = m_protocols;
            ping.data.data32[0] = m_ping;
            ping.data.data32[1] = ++serial;
            ping.data.data32[2] = m_window;
            const Clock::time_point sent = Clock::now();
            xcb_send_event(m_x.get(), 0, m_window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&ping));
            xcb_flush(m_x.get());
            bool answered = false;
            while (!answered && !m_stop) {
                pollfd fd{xcb_get_file_descriptor(m_x.get()), POLLIN, 0};
                ::poll(&fd, 1, 20);
                while (xcb_generic_event_t *event = xcb_poll_for_event(m_x.get())) {
                    if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                        const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
                        answered |= message->type == m_protocols && message->data.data32[0] == m_ping
                                    && message->data.data32[1] == serial;
                    }
                    std::free(event);
                }
                if (xcb_connection_has_error(m_x.get()))
                    return;
            }
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_latencies.push_back(msOf(Clock::now() - sent));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kPingGapMs));
        }
    }

    E2eXcbConnection m_x;
    xcb_window_t m_window = 0;
    xcb_window_t m_root = 0;
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_ping = XCB_ATOM_NONE;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<double> m_latencies;
    std::thread m_thread;
};

// Samples the process every 200 ms on a thread of its own, for the peak of its memory.
class ProcessSampler
{
public:
    explicit ProcessSampler(qint64 pid) : m_pid(pid), m_thread([this] { run(); }) {}
    ~ProcessSampler()
    {
        m_stop = true;
        m_thread.join();
    }
    double peakRssMb() const { return m_peak; }

private:
    void run()
    {
        while (!m_stop) {
            m_peak = std::max<double>(m_peak, sampleProcess(m_pid).rssMb);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    qint64 m_pid;
    std::atomic<bool> m_stop{false};
    std::atomic<double> m_peak{0};
    std::thread m_thread;
};

struct Figures
{
    double stallMax = -1, stallP99 = -1, shownMs = -1, readMs = -1;
    double cpuBefore = 0, cpuDuring = 0, cpuAfter = 0;
    double rssBefore = 0, rssPeak = 0, rssAfter = 0;
};

// One class of the given size on the whole application, through the e2e session.
class LectureRun : public E2e
{
public:
    explicit LectureRun(std::size_t students) : m_students(students)
    {
        runName = "bench_lecture." + std::to_string(students);
    }
    void TestBody() override {}
    bool begin()
    {
        SetUp();
        if (HasFailure())
            return false;
        m_demo = std::make_unique<testcloud::TestCloudDemo>(cloud, *services,
                                                            testcloud::TestCloudDemo::classOf(m_students, kAnswerSpread));
        m_toolbar = startClass("01-class-toolbar");
        return !m_toolbar.isEmpty() && !HasFailure();
    }
    void end()
    {
        m_demo.reset();
        TearDown();
    }

    std::optional<Figures> ask(const Kind &kind)
    {
        Figures figures;
        const qint64 pid = app->processId();
        const int students = int(m_students);
        step(std::string("ask a question: ") + kind.name);
        if (!clickIn(m_toolbar, classbar::kPolling) || !waitForRow(m_toolbar, true))
            return std::nullopt;
        if (kind.item) {
            if (!clickIn(m_toolbar, kTypeCombo))
                return std::nullopt;
            QThread::msleep(1000); // the list drops down
            if (!clickIn(m_toolbar, *kind.item)
                || !waitForLogAfter(QStringLiteral("handleComboSelection"),
                                    QStringLiteral("handleComboSelection(int) bChanged= true")))
                return std::nullopt;
        }
        const ProcessSample idleFrom = sampleProcess(pid);
        QThread::msleep(3000);
        const ProcessSample before = sampleProcess(pid);
        figures.cpuBefore = cpuPercent(idleFrom, before);
        figures.rssBefore = before.rssMb;

        const std::size_t asked = services->activities.questionIds().size();
        PingProbe probe(display.name(), m_toolbar);
        if (!probe.ok())
            return std::nullopt;
        std::optional<Figures> out;
        {
            ProcessSampler sampler(pid);
            if (!clickIn(m_toolbar, pollrow::kStartStop))
                return std::nullopt;
            const std::string questionId = waitForQuestionAfter(asked);
            if (questionId.empty() || services->activities.question(questionId)->answerType != kind.answerType)
                return std::nullopt;
            if (!clickIn(m_toolbar, pollrow::kResults))
                return std::nullopt;
            Clock::time_point lastAnswer;
            if (!waitFor("every student's answer in the cloud", [&] {
                    lastAnswer = Clock::now();
                    return int(services->activities.answers(questionId).size()) >= students;
                }))
                return std::nullopt;
            QStringList near;
            for (int n = std::max(0, students - 30); n <= students; ++n)
                near << QString::number(n);
            Clock::time_point shown;
            Clock::duration reading{};
            int reads = 0;
            if (!waitFor("the toolbar's count of the class", [&] {
                    shown = Clock::now();
                    const QImage screen = display.screenshot();
                    const auto frame = display.geometry(m_toolbar);
                    if (screen.isNull() || !frame)
                        return false;
                    const E2eTextMatch count =
                        e2eBestTextMatch(screen.copy(pollrow::kResponseCount.translated(frame->topLeft())), near,
                                         kCountFamily, kCountWeight, 14, 40);
                    reading += Clock::now() - shown;
                    ++reads;
                    return count.text == QString::number(students);
                }))
                return std::nullopt;
            probe.stop();
            figures.shownMs = std::max(0.0, msOf(shown - lastAnswer));
            figures.readMs = msOf(reading) / std::max(1, reads);
            const ProcessSample during = sampleProcess(pid);
            figures.cpuDuring = cpuPercent(before, during);
            QThread::msleep(5000);
            const ProcessSample after = sampleProcess(pid);
            figures.cpuAfter = cpuPercent(during, after);
            figures.rssAfter = after.rssMb;
            figures.rssPeak = std::max(sampler.peakRssMb(), during.rssMb);
            screenshot(std::string("02-") + kind.name);
            if (!stopPoll(m_toolbar, questionId) || !clickIn(m_toolbar, pollrow::kBack)
                || !waitForRow(m_toolbar, false))
                return std::nullopt;
            out = figures;
        }
        std::vector<double> pings = probe.latencies();
        if (pings.empty())
            return std::nullopt;
        std::sort(pings.begin(), pings.end());
        out->stallMax = pings.back();
        out->stallP99 = pings[std::min(pings.size() - 1, pings.size() * 99 / 100)];
        return out;
    }

private:
    std::size_t m_students;
    std::unique_ptr<testcloud::TestCloudDemo> m_demo;
    QString m_toolbar;
};

void BM_Lecture(benchmark::State &state)
{
    const std::size_t students = std::size_t(state.range(0));
    for (auto _ : state) {
        LectureRun run(students);
        if (!run.begin()) {
            run.end();
            state.SkipWithError("the class did not start (see the run's folder under build/e2e)");
            return;
        }
        for (const Kind &kind : kKinds) {
            const std::optional<Figures> figures = run.ask(kind);
            if (!figures) {
                run.end();
                state.SkipWithError((std::string(kind.name) + ": the question did not run through").c_str());
                return;
            }
            const std::string k = std::string(kind.name) + "_";
            state.counters[k + "stall_max_ms"] = figures->stallMax;
            state.counters[k + "stall_p99_ms"] = figures->stallP99;
            state.counters[k + "shown_ms"] = figures->shownMs;
            state.counters[k + "read_ms"] = figures->readMs;
            state.counters[k + "cpu_before_pct"] = figures->cpuBefore;
            state.counters[k + "cpu_during_pct"] = figures->cpuDuring;
            state.counters[k + "cpu_after_pct"] = figures->cpuAfter;
            state.counters[k + "rss_before_mb"] = figures->rssBefore;
            state.counters[k + "rss_peak_mb"] = figures->rssPeak;
            state.counters[k + "rss_after_mb"] = figures->rssAfter;
            std::fprintf(stderr,
                         "lecture %zu %-7s stall max %.0f ms p99 %.0f ms; count shown %.0f ms after the last answer "
                         "(read %.0f ms); CPU %.0f/%.0f/%.0f %%; RSS %.1f/%.1f/%.1f MB\n",
                         students, kind.name, figures->stallMax, figures->stallP99, figures->shownMs, figures->readMs,
                         figures->cpuBefore, figures->cpuDuring, figures->cpuAfter, figures->rssBefore,
                         figures->rssPeak, figures->rssAfter);
        }
        run.end();
    }
}
BENCHMARK(BM_Lecture)->Arg(5)->Arg(300)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The application runs with a home of the program's own, as in the e2e
// cases, so that it neither reads nor leaves the user's settings. The harness
// draws texts to read the screen with: without a display the program's own
// application runs off screen.
void privateHomeAndPlatform(int &, char **)
{
    static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/qxbench-XXXXXX"));
    const char *const folders[][2] = {{"HOME", "home"},
                                      {"XDG_CONFIG_HOME", "home/.config"},
                                      {"XDG_DATA_HOME", "home/.local/share"},
                                      {"XDG_CACHE_HOME", "home/.cache"},
                                      {"XDG_STATE_HOME", "home/.local/state"},
                                      {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto &folder : folders) {
        const QString path = root.path() + QLatin1Char('/') + QLatin1String(folder[1]);
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(folder[0], QFile::encodeName(path));
    }
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

QX_QT_BENCHMARK_MAIN_WITH_FLAGS(QApplication, privateHomeAndPlatform)
