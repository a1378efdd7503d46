// The whole application at a lecture's size.
//
// BM_Lecture/<students>: the staged application, on a display of its own,
// against the loopback test cloud with its demo class of that many students
// (what quorix-testcloud --students N --answer-spread 10000 runs), driven as
// the e2e cases drive it (tests/e2e, the same session and steps). It starts
// the class, then asks a multiple-choice, a numeric, a short-answer and a
// formula question in turn, each with its results open while the class
// answers it within 10 s, then starts one more multiple-choice poll and ends
// the class. For each kind:
//   stall_max_ms, stall_p99_ms  the longest span, and the 99th percentile of
//       the spans, in which the application's GUI thread did not once go back
//       to waiting for events, from the question's start to the count shown
//       (its state in /proc, read every millisecond; busy_spans: how many).
//       Asleep, it waits for events only in a poll that watches the event
//       loop's wake-up (an eventfd, which the loop's every poll includes): a
//       poll of the X connection's socket alone is a reply wait (a grab, the
//       pointer's position, a sync) and counts as busy, as does any other
//       sleep (a lock, a join, a read). The poll's descriptors are read from
//       /proc/<pid>/task/<tid>/syscall (its arguments) and /proc/<pid>/mem.
//   shown_ms  from the cloud holding the last answer (looked at every 10 ms)
//       to the first screenshot whose toolbar count reads the class size
//       (read_ms: a screenshot's reading, the resolution of that);
//   cpu_*_pct  the application process's CPU (% of one core) for 3 s before
//       the question, over the burst and for 5 s after the count is shown;
//   rss_*_mb  its resident memory before, at its peak during, and 5 s after;
//   next_start_stall_ms  the longest busy span beginning within 1 s of the
//       next poll's start (the one after this kind's poll was stopped);
//   log_kb, log_line_max_chars  what the file log took from the question's
//       choice to the polling row after Stop, and its longest line.
//   stop_refill_ms  the longest busy span from the Stop click to 5 s after
//       it, the results still open (the chart's last refill).
// For the class: class_end_stall_ms, the longest busy span of the GUI thread
// from the End Class click to the course list back (class_end_probe_gap_ms,
// the longest the probe went between two looks meanwhile: a span is known
// no closer than that); class_rss_start_mb, 3 s
// after the class's toolbar is up,
// and class_rss_end_mb, 5 s after End Class brought the course list back
// and class_rss_settled_mb, 20 s after it, once the class's session (kept
// 15 s for answers still on their way) has gone (class_rss_kept_mb: settled
// against start). A second class of the same polls follows in the same run:
// class2_rss_start_mb, class2_rss_end_mb, class2_rss_settled_mb and
// class2_rss_kept_mb, class2_first_start_stall_ms (its first poll's start),
// and after it last_end_over_first_start_mb and last_end_over_first_end_mb
// (the last class's settled memory against the first's start and settled).
// What the first class keeps and the second does not is a cost of the first
// use (libraries and fonts mapped, caches filled, the allocator's arenas of
// threads first started); what each class keeps again is the class's. Each
// class's line on the standard error splits its memory by what holds it
// (the main heap, other anonymous memory, mapped files, shared memory), and
// the run's folder keeps the process's map at each class's start and end
// (smaps-class<N>-start.txt, smaps-class<N>-end.txt).
//
// BM_LectureNumericAndShort/<students>: two classes of a numeric and a
// short-answer poll only, the kinds whose tally lists every distinct
// answer, at ten thousand students; the same figures.
//
// BM_TimerCounting: the desktop timer of a small class, from the tools
// menu: timer_open_cpu_pct before Start and timer_counting_cpu_pct over
// 10 s of a countdown (the process, % of one core; *_gui_thread_pct its GUI
// thread alone), and the ring's purple pixels at both ends of those 10 s.
//
// Needs Xvfb and the window manager the e2e cases use, and the application
// built in the same build folder:
//   scripts/bench bench_lecture --benchmark_filter=BM_Lecture/1000
#include "E2eClassSteps.h"
#include "E2eTimerWindow.h"

#include "support/testcloud/TestCloudDemo.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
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

double msOf(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The polling row's question-type combo and its items.
const QPoint kTypeCombo(212, 30);
const QPoint kMultipleChoiceItem(175, 26);
const QPoint kShortAnswerItem(175, 59);
const QPoint kFormulaItem(175, 92);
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
    {"formula", "STEM_ANSWER", kFormulaItem},
};
// The poll after the last kind's, chosen back from the list.
const Kind kLastPoll{"mc", "SINGLE_ANSWER", kMultipleChoiceItem};

// CPU seconds (user and system) and resident memory of a process, from /proc.
struct ProcessSample
{
    Clock::time_point at;
    double cpuSeconds = 0;
    double rssMb = 0;
};

// `threadOnly`: the CPU of the process's main thread (its GUI thread) alone.
ProcessSample sampleProcess(qint64 pid, bool threadOnly = false)
{
    ProcessSample sample;
    sample.at = Clock::now();
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream stat(threadOnly ? proc + "/task/" + std::to_string(pid) + "/stat" : proc + "/stat");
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

// Resident memory by what holds it, from the process's map: the
// allocator's main heap; other anonymous memory (the allocator's arenas of
// other threads, its large blocks, stacks, the scripts' and the web
// engine's own heaps); mapped files (libraries, fonts, the web engine's
// resources); shared memory (images shared with the display, the web
// engine's buffers).
struct MemoryByKind
{
    double heapMb = 0, anonymousMb = 0, filesMb = 0, sharedMb = 0;
};

// Reads /proc/PID/smaps and keeps a copy of it in `keepAs`.
MemoryByKind readMemoryByKind(qint64 pid, const QString &keepAs)
{
    MemoryByKind memory;
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::ofstream kept(keepAs.toStdString());
    std::string line;
    double *into = nullptr;
    while (std::getline(smaps, line)) {
        kept << line << '\n';
        std::istringstream fields(line);
        std::string first, perms, offset, device, inode, name;
        fields >> first;
        if (first.find('-') != std::string::npos && first.back() != ':') {
            // A mapping's head: range, permissions, offset, device, inode, name.
            fields >> perms >> offset >> device >> inode;
            std::getline(fields, name);
            name.erase(0, name.find_first_not_of(' '));
            if (name == "[heap]")
                into = &memory.heapMb;
            else if (name.empty() || name.rfind("[anon", 0) == 0 || name.rfind("[stack", 0) == 0)
                into = &memory.anonymousMb;
            else if (name[0] == '[')
                into = nullptr; // the kernel's pages (vdso, vvar)
            else if (perms.size() > 3 && perms[3] == 's')
                into = &memory.sharedMb;
            else
                into = &memory.filesMb;
        } else if (first == "Rss:" && into) {
            double kb = 0;
            fields >> kb;
            *into += kb / 1024.0;
        }
    }
    return memory;
}

double cpuPercent(const ProcessSample &from, const ProcessSample &to)
{
    const double wall = std::chrono::duration<double>(to.at - from.at).count();
    return wall > 0 ? 100.0 * (to.cpuSeconds - from.cpuSeconds) / wall : 0;
}

// Watches the state of the application's GUI thread (its main thread) every
// millisecond, on a thread of its own, until stopped: a span in which it was
// never once back waiting for events (running, runnable, in a disk wait, or
// asleep elsewhere than in the event loop's poll: on a lock, a join, an X
// reply) is as long as an input event could have waited.
class GuiBusyProbe
{
public:
    explicit GuiBusyProbe(qint64 pid)
        : m_path("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat")
        , m_syscallPath("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/syscall")
        , m_memPath("/proc/" + std::to_string(pid) + "/mem")
        , m_fdFolder("/proc/" + std::to_string(pid) + "/fd/")
        , m_thread([this] { run(); })
    {
    }
    ~GuiBusyProbe() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // The busy spans' lengths in milliseconds.
    std::vector<double> spans() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<double> lengths;
        for (const Span &span : m_spans)
            lengths.push_back(span.ms);
        return lengths;
    }
    // The longest time between two of the probe's own looks: a span is
    // known no closer than that.
    double longestOwnGapMs() const { return m_longestGapMs; }
    bool realTime() const { return m_realTime; }
    // The longest span that began before `by`; 0 when none did.
    double longestBeginningBefore(Clock::time_point by) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        double longest = 0;
        for (const Span &span : m_spans)
            if (span.began < by)
                longest = std::max(longest, span.ms);
        return longest;
    }

private:
    char state() const
    {
        std::ifstream stat(m_path);
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
    }
    // A sleeping thread waits for events only when it sleeps in the event
    // loop's poll; asleep anywhere else (a lock, a thread's join, a read, a
    // poll of the X socket for a reply) it holds its events back as surely as
    // when it runs. The loop's poll is told by its descriptors: it always
    // watches its wake-up eventfd, which no reply wait does.
    bool waitsForEvents() const
    {
        std::ifstream syscall(m_syscallPath);
        long number = -1;
        if (!(syscall >> number))
            return true; // not readable: taken by the state alone
        constexpr long kPoll = 7, kPpoll = 271;
        if (number == kPoll || number == kPpoll) {
            std::string fds, nfds;
            syscall >> fds >> nfds;
            return pollWatchesWakeUp(std::strtoull(fds.c_str(), nullptr, 16), std::strtoull(nfds.c_str(), nullptr, 16));
        }
        // select, epoll_wait, pselect6, epoll_pwait (x86-64)
        static const long kEventWaits[] = {23, 232, 270, 281};
        return std::find(std::begin(kEventWaits), std::end(kEventWaits), number) != std::end(kEventWaits);
    }
    // Whether the poll's descriptor array at `address` (in the application's
    // memory) holds an eventfd; a poll of nothing is a sleep. Unreadable, it
    // is taken for the loop's.
    bool pollWatchesWakeUp(unsigned long long address, unsigned long long count) const
    {
        struct PollFd
        {
            int fd;
            short events, revents;
        };
        constexpr unsigned long long kMostFds = 256;
        if (count == 0)
            return false;
        std::vector<PollFd> fds(std::min(count, kMostFds));
        const std::size_t bytes = fds.size() * sizeof(PollFd);
        const int memory = open(m_memPath.c_str(), O_RDONLY);
        if (memory < 0)
            return true;
        const ssize_t got = pread(memory, fds.data(), bytes, off_t(address));
        close(memory);
        if (got != ssize_t(bytes))
            return true;
        char target[64];
        for (const PollFd &pollFd : fds) {
            const std::string link = m_fdFolder + std::to_string(pollFd.fd);
            const ssize_t length = readlink(link.c_str(), target, sizeof(target) - 1);
            if (length > 0 && std::string(target, std::size_t(length)) == "anon_inode:[eventfd]")
                return true;
        }
        return false;
    }
    void run()
    {
        // A probe that waits for a core stretches the span it is in by as
        // long (a span of 107 ms held 80 ms of the application asleep in its
        // event loop): ahead of the application's threads, where the system
        // allows it.
        const sched_param priority{1};
        m_realTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority) == 0;
        bool busy = false;
        Clock::time_point busySince{};
        Clock::time_point last = Clock::now();
        while (!m_stop) {
            const char now = state();
            const Clock::time_point at = Clock::now();
            m_longestGapMs = std::max(m_longestGapMs.load(), msOf(at - last));
            last = at;
            if (now == 'R' || now == 'D' || (now == 'S' && !waitsForEvents())) {
                if (!busy)
                    busySince = at;
                busy = true;
            } else if (busy) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_spans.push_back({busySince, msOf(at - busySince)});
                busy = false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    struct Span
    {
        Clock::time_point began;
        double ms;
    };
    std::string m_path;
    std::string m_syscallPath;
    std::string m_memPath;
    std::string m_fdFolder;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_realTime{false};
    std::atomic<double> m_longestGapMs{0};
    mutable std::mutex m_mutex;
    std::vector<Span> m_spans;
    std::thread m_thread;
};

// Samples the process every 200 ms on a thread of its own, for the peak of its memory.
class ProcessSampler
{
public:
    explicit ProcessSampler(qint64 pid)
        : m_pid(pid)
        , m_thread([this] { run(); })
    {
    }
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
    double stallMax = -1, stallP99 = -1, busySpans = 0, shownMs = -1, readMs = -1;
    double cpuBefore = 0, cpuDuring = 0, cpuAfter = 0;
    double rssBefore = 0, rssPeak = 0, rssAfter = 0;
    double startStall = -1; // this poll's own start
    double logKb = 0, logLineMaxChars = 0;
    double stopRefill = -1;
};

// What the file log took from a point on: its bytes and its longest line.
struct LogGrowth
{
    double kb = 0;
    double longestLineChars = 0;
};

LogGrowth logGrowthSince(const QString &path, qint64 from)
{
    LogGrowth growth;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from))
        return growth;
    const QByteArray added = file.readAll();
    growth.kb = double(added.size()) / 1024.0;
    qsizetype lineStart = 0;
    while (lineStart < added.size()) {
        qsizetype end = added.indexOf('\n', lineStart);
        if (end < 0)
            end = added.size();
        growth.longestLineChars = std::max(
            growth.longestLineChars, double(QString::fromUtf8(added.constData() + lineStart, end - lineStart).size()));
        lineStart = end + 1;
    }
    return growth;
}

// How long after End Class the class's session has surely gone (it stays 15 s).
constexpr std::chrono::milliseconds kSessionGone{20000};

// How long after a poll's start its start's stall is looked for.
constexpr std::chrono::milliseconds kStartWindow{1000};

// How long after a poll's stop its last refill is looked for.
constexpr std::chrono::milliseconds kStopWindow{5000};

// One class of the given size on the whole application, through the e2e session.
class LectureRun : public E2e
{
public:
    explicit LectureRun(std::size_t students)
        : m_students(students)
    {
        runName = "bench_lecture." + std::to_string(students);
    }
    void TestBody() override {}
    bool begin()
    {
        SetUp();
        if (HasFailure())
            return false;
        m_demo = std::make_unique<testcloud::TestCloudDemo>(
            cloud, *services, testcloud::TestCloudDemo::classOf(m_students, kAnswerSpread));
        m_toolbar = startClass("01-class-toolbar");
        if (m_toolbar.isEmpty() || HasFailure())
            return false;
        QThread::msleep(3000);
        m_classRssStart = sampleProcess(app->processId()).rssMb;
        m_classStartMemory = memoryByKind("class1-start");
        return true;
    }
    // The application's memory by kind; its map is kept in the run's
    // folder as smaps-<label>.txt, for a closer look.
    MemoryByKind memoryByKind(const std::string &label) const
    {
        return readMemoryByKind(app->processId(),
                                caseFolder() + QStringLiteral("/smaps-%1.txt").arg(QString::fromStdString(label)));
    }
    MemoryByKind classStartMemory() const { return m_classStartMemory; }
    // The course list's next class, started as the first was.
    bool again()
    {
        m_toolbar = pickAndStartCourse(0, TestCloudWebApp::DEMO_COURSE_ID, "04-class-toolbar");
        if (m_toolbar.isEmpty() || HasFailure())
            return false;
        QThread::msleep(3000);
        m_classRssStart = sampleProcess(app->processId()).rssMb;
        m_classStartMemory = memoryByKind("class2-start");
        return true;
    }
    double classRssStart() const { return m_classRssStart; }
    void end()
    {
        m_demo.reset();
        TearDown();
    }

    // The polling row, with the kind's type chosen from its list.
    bool choose(const Kind &kind)
    {
        if (!clickIn(m_toolbar, classbar::kPolling) || !waitForRow(m_toolbar, true))
            return false;
        if (!kind.item)
            return true;
        const QString chosen = QStringLiteral("handleComboSelection(int) bChanged= true");
        const int chosenBefore = app->logSinceStart().count(chosen);
        if (!clickIn(m_toolbar, kTypeCombo))
            return false;
        QThread::msleep(1000); // the list drops down
        screenshot(std::string("02-type-list-") + kind.name);
        return clickIn(m_toolbar, *kind.item)
               && waitFor("the question type chosen", [&] { return app->logSinceStart().count(chosen) > chosenBefore; });
    }

    // Starts a poll of the kind: true once the cloud holds its question,
    // whose id is `questionId`; `started` is when the start was clicked.
    bool start(const Kind &kind, std::string &questionId, Clock::time_point &started)
    {
        const std::size_t asked = services->activities.questionIds().size();
        started = Clock::now();
        if (!clickIn(m_toolbar, pollrow::kStartStop))
            return false;
        questionId = waitForQuestionAfter(asked);
        return !questionId.empty() && services->activities.question(questionId)->answerType == kind.answerType;
    }

    std::optional<Figures> ask(const Kind &kind)
    {
        Figures figures;
        const qint64 pid = app->processId();
        const int students = int(m_students);
        step(std::string("ask a question: ") + kind.name);
        const qint64 logFrom = QFileInfo(app->logPath()).size();
        if (!choose(kind))
            return std::nullopt;
        const ProcessSample idleFrom = sampleProcess(pid);
        QThread::msleep(3000);
        const ProcessSample before = sampleProcess(pid);
        figures.cpuBefore = cpuPercent(idleFrom, before);
        figures.rssBefore = before.rssMb;

        GuiBusyProbe probe(pid);
        std::optional<Figures> out;
        Clock::time_point started;
        {
            ProcessSampler sampler(pid);
            std::string questionId;
            if (!start(kind, questionId, started))
                return std::nullopt;
            if (!clickIn(m_toolbar, pollrow::kResults))
                return std::nullopt;
            // Looked at every 10 ms: the session's waits look only every quarter second.
            Clock::time_point lastAnswer = Clock::now();
            const Clock::time_point answersBy = lastAnswer + std::chrono::milliseconds(LONG_WAIT_MS);
            while (int(services->activities.answers(questionId).size()) < students) {
                if (Clock::now() > answersBy) {
                    ADD_FAILURE() << "not every student's answer reached the cloud";
                    return std::nullopt;
                }
                QThread::msleep(10);
                lastAnswer = Clock::now();
            }
            QStringList near;
            for (int n = std::max(0, students - 30); n <= students; ++n)
                near << QString::number(n);
            Clock::time_point shown;
            Clock::duration reading{};
            int reads = 0;
            const auto countShown = [&] {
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
            };
            const Clock::time_point countBy = Clock::now() + std::chrono::milliseconds(WAIT_MS);
            while (!countShown()) {
                if (Clock::now() > countBy) {
                    ADD_FAILURE() << "the toolbar's count never read " << students;
                    return std::nullopt;
                }
                QThread::msleep(10);
            }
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
            screenshot(std::string("02-results-") + kind.name);
            GuiBusyProbe stopProbe(pid);
            const Clock::time_point stopped = Clock::now();
            if (!stopPoll(m_toolbar, questionId))
                return std::nullopt;
            std::this_thread::sleep_until(stopped + kStopWindow);
            stopProbe.stop();
            const std::vector<double> stopSpans = stopProbe.spans();
            figures.stopRefill = stopSpans.empty() ? 0 : *std::max_element(stopSpans.begin(), stopSpans.end());
            if (!clickIn(m_toolbar, pollrow::kBack) || !waitForRow(m_toolbar, false))
                return std::nullopt;
            const LogGrowth logged = logGrowthSince(app->logPath(), logFrom);
            figures.logKb = logged.kb;
            figures.logLineMaxChars = logged.longestLineChars;
            out = figures;
        }
        std::vector<double> spans = probe.spans();
        if (spans.empty())
            return std::nullopt;
        std::sort(spans.begin(), spans.end());
        out->stallMax = spans.back();
        out->busySpans = double(spans.size());
        out->stallP99 = spans[std::min(spans.size() - 1, spans.size() * 99 / 100)];
        out->startStall = probe.longestBeginningBefore(started + kStartWindow);
        return out;
    }

    // One more poll of the kind, started, stopped and left in the polling
    // row: the longest stall of its start.
    std::optional<double> startOnly(const Kind &kind)
    {
        step(std::string("start one more poll: ") + kind.name);
        if (!choose(kind))
            return std::nullopt;
        QThread::msleep(3000);
        GuiBusyProbe probe(app->processId());
        Clock::time_point started;
        std::string questionId;
        if (!start(kind, questionId, started))
            return std::nullopt;
        std::this_thread::sleep_until(started + kStartWindow + std::chrono::milliseconds(200));
        probe.stop();
        if (!stopPoll(m_toolbar, questionId))
            return std::nullopt;
        return probe.longestBeginningBefore(started + kStartWindow);
    }

    // End Class from the polling row: the memory 5 s after the course list is back.
    // `stallMs`: the longest span the GUI thread did not wait for events,
    // from End Class to the course list back.
    // `probeGapMs`: the longest the probe itself went between two looks.
    std::optional<double> endTheClass(double &stallMs, double &probeGapMs, bool &realTime)
    {
        GuiBusyProbe probe(app->processId());
        if (!endClass(m_toolbar, "03-end-class"))
            return std::nullopt;
        probe.stop();
        const std::vector<double> spans = probe.spans();
        stallMs = spans.empty() ? 0 : *std::max_element(spans.begin(), spans.end());
        probeGapMs = probe.longestOwnGapMs();
        realTime = probe.realTime();
        m_classEnded = Clock::now();
        QThread::msleep(5000);
        return sampleProcess(app->processId()).rssMb;
    }
    // The memory once the class's session, kept a while after the class for
    // answers still on their way, has gone: 20 s after the course list is back.
    double settledRssMb() const
    {
        std::this_thread::sleep_until(m_classEnded + kSessionGone);
        return sampleProcess(app->processId()).rssMb;
    }

    // The desktop timer from the tools menu: the process's CPU and its GUI
    // thread's with the timer open and not started, then while it counts,
    // with the ring's purple read off the screen at both ends of the count
    // (a ring that stood still would cost nothing and prove nothing).
    bool countdown(benchmark::State &state, std::string &failed)
    {
        using namespace e2etimer;
        step("the timer from the tools menu");
        const auto timer = showTimerFromToolsMenu(display, m_toolbar, WAIT_MS);
        if (!timer) {
            failed = "no timer window";
            return false;
        }
        const qint64 pid = app->processId();
        const auto cpuOver = [&](std::chrono::seconds span, double &gui) {
            const ProcessSample from = sampleProcess(pid), guiFrom = sampleProcess(pid, true);
            std::this_thread::sleep_for(span);
            gui = cpuPercent(guiFrom, sampleProcess(pid, true));
            return cpuPercent(from, sampleProcess(pid));
        };
        const auto ringPurple = [&] {
            const auto frame = display.geometry(*timer);
            const QImage screen = display.screenshot();
            if (!frame || screen.isNull())
                return -1;
            // The ring, 145 px square, 20 px below the top of the panel that starts at (18, 13).
            return e2eside::pixelsOf(screen, QRect(frame->topLeft() + QPoint(67, 33), QSize(145, 145)),
                                     qRgb(0x85, 0x1e, 0xa1));
        };
        std::this_thread::sleep_for(std::chrono::seconds(2));
        double openGui = 0;
        const double open = cpuOver(std::chrono::seconds(5), openGui);
        if (!clickIn(*timer, kTimerStart)) {
            failed = "the timer's Start not clicked";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        screenshot("03-timer-counting");
        const int ringFrom = ringPurple();
        double countingGui = 0;
        const double counting = cpuOver(std::chrono::seconds(10), countingGui);
        const int ringTo = ringPurple();
        screenshot("04-timer-counted");
        state.counters["timer_open_cpu_pct"] = open;
        state.counters["timer_open_gui_thread_pct"] = openGui;
        state.counters["timer_counting_cpu_pct"] = counting;
        state.counters["timer_counting_gui_thread_pct"] = countingGui;
        state.counters["timer_ring_px_from"] = ringFrom;
        state.counters["timer_ring_px_to"] = ringTo;
        std::fprintf(stderr,
                     "timer open: CPU %.0f %% (GUI thread %.0f %%); counting: CPU %.0f %% (GUI thread %.0f %%); the "
                     "ring's purple %d px, 10 s later %d px\n",
                     open, openGui, counting, countingGui, ringFrom, ringTo);
        if (ringFrom <= 0 || ringTo >= ringFrom) {
            failed = "the ring did not shrink while the timer counted";
            return false;
        }
        return true;
    }

private:
    std::size_t m_students;
    std::unique_ptr<testcloud::TestCloudDemo> m_demo;
    QString m_toolbar;
    double m_classRssStart = 0;
    MemoryByKind m_classStartMemory;
    Clock::time_point m_classEnded;
};

// One class's polls, each of the kinds in turn with its results open, one
// more poll and End Class. The first class's figures are counters; a later
// one's only its memory and its first poll's start. False when a step
// failed (`failed` says which).
bool lectureClass(benchmark::State &state, LectureRun &run, std::size_t students, const std::vector<Kind> &kinds,
                  int classNo, std::string &failed)
{
    const bool first = classNo == 1;
    const std::string cls = "class " + std::to_string(classNo);
    const std::string tag = "class" + std::to_string(classNo);
    std::optional<Figures> previous;
    std::string previousName;
    const auto nextStart = [&](double startStall) {
        if (!previous)
            return;
        if (first)
            state.counters[previousName + "_next_start_stall_ms"] = startStall;
        std::fprintf(stderr, "lecture %zu %s %-7s the next poll's start stalled %.0f ms\n", students, cls.c_str(),
                     previousName.c_str(), startStall);
    };
    for (const Kind &kind : kinds) {
        const std::optional<Figures> figures = run.ask(kind);
        if (!figures) {
            failed = std::string(kind.name) + ": the question did not run through";
            return false;
        }
        if (!previous && !first)
            state.counters[tag + "_first_start_stall_ms"] = figures->startStall;
        nextStart(figures->startStall);
        previous = figures;
        previousName = kind.name;
        if (first) {
            const std::string k = std::string(kind.name) + "_";
            state.counters[k + "stall_max_ms"] = figures->stallMax;
            state.counters[k + "stall_p99_ms"] = figures->stallP99;
            state.counters[k + "busy_spans"] = figures->busySpans;
            state.counters[k + "shown_ms"] = figures->shownMs;
            state.counters[k + "read_ms"] = figures->readMs;
            state.counters[k + "cpu_before_pct"] = figures->cpuBefore;
            state.counters[k + "cpu_during_pct"] = figures->cpuDuring;
            state.counters[k + "cpu_after_pct"] = figures->cpuAfter;
            state.counters[k + "rss_before_mb"] = figures->rssBefore;
            state.counters[k + "rss_peak_mb"] = figures->rssPeak;
            state.counters[k + "rss_after_mb"] = figures->rssAfter;
            state.counters[k + "log_kb"] = figures->logKb;
            state.counters[k + "log_line_max_chars"] = figures->logLineMaxChars;
            state.counters[k + "stop_refill_ms"] = figures->stopRefill;
        }
        std::fprintf(stderr,
                     "lecture %zu %s %-7s stall max %.0f ms p99 %.0f ms (of %.0f busy spans); count shown %.0f ms after "
                     "the last answer (read %.0f ms); CPU %.0f/%.0f/%.0f %%; RSS %.1f/%.1f/%.1f MB; log %.0f kB, its longest "
                     "line %.0f characters; the refill after Stop %.0f ms\n",
                     students, cls.c_str(), kind.name, figures->stallMax, figures->stallP99, figures->busySpans,
                     figures->shownMs, figures->readMs, figures->cpuBefore, figures->cpuDuring, figures->cpuAfter,
                     figures->rssBefore, figures->rssPeak, figures->rssAfter, figures->logKb, figures->logLineMaxChars,
                     figures->stopRefill);
    }
    const std::optional<double> lastStart = run.startOnly(kLastPoll);
    if (!lastStart) {
        failed = "the poll after the last kind did not start";
        return false;
    }
    nextStart(*lastStart);
    double endStall = -1, probeGap = -1;
    bool realTime = false;
    const std::optional<double> classEnd = run.endTheClass(endStall, probeGap, realTime);
    if (!classEnd) {
        failed = "the class did not end";
        return false;
    }
    const double settled = run.settledRssMb();
    const MemoryByKind start = run.classStartMemory();
    const MemoryByKind end = run.memoryByKind(tag + "-end");
    const std::string c = first ? "class_" : tag + "_";
    state.counters[c + "end_stall_ms"] = endStall;
    state.counters[c + "end_probe_gap_ms"] = probeGap;
    std::fprintf(stderr, "lecture %zu %s End Class stalled %.0f ms (the probe's longest own gap %.1f ms%s)\n", students,
                 cls.c_str(), endStall, probeGap, realTime ? "" : ", not ahead of the application's threads");
    state.counters[c + "rss_start_mb"] = run.classRssStart();
    state.counters[c + "rss_end_mb"] = *classEnd;
    state.counters[c + "rss_settled_mb"] = settled;
    state.counters[c + "rss_kept_mb"] = settled - run.classRssStart();
    std::fprintf(stderr,
                 "lecture %zu %s RSS %.1f MB at its start, %.1f MB 5 s after End Class (%+.1f MB), %.1f MB once its "
                 "session has gone (%+.1f MB): heap %.1f -> %.1f, other anonymous %.1f -> %.1f, files %.1f -> %.1f, "
                 "shared %.1f -> %.1f MB\n",
                 students, cls.c_str(), run.classRssStart(), *classEnd, *classEnd - run.classRssStart(), settled,
                 settled - run.classRssStart(), start.heapMb,
                 end.heapMb, start.anonymousMb, end.anonymousMb, start.filesMb, end.filesMb, start.sharedMb,
                 end.sharedMb);
    return true;
}

// `classes` classes one after another in one run of the application: what
// the first leaves and a later one does not is a cost of the first use.
void runLecture(benchmark::State &state, const std::vector<Kind> &kinds, int classes)
{
    const std::size_t students = std::size_t(state.range(0));
    for (auto _ : state) {
        LectureRun run(students);
        if (!run.begin()) {
            run.end();
            state.SkipWithError("the class did not start (see the run's folder under build/e2e)");
            return;
        }
        std::string failed;
        for (int classNo = 1; classNo <= classes; ++classNo) {
            if ((classNo > 1 && !run.again()) || !lectureClass(state, run, students, kinds, classNo, failed)) {
                run.end();
                state.SkipWithError(failed.empty() ? "the next class did not start" : failed.c_str());
                return;
            }
        }
        if (classes > 1) {
            // After the last class, against the first class's start and the last's.
            const double first = state.counters["class_rss_start_mb"];
            const std::string last = "class" + std::to_string(classes) + "_";
            const double lastEnd = state.counters[last + "rss_settled_mb"];
            state.counters["last_end_over_first_start_mb"] = lastEnd - first;
            state.counters["last_end_over_first_end_mb"] = lastEnd - state.counters["class_rss_settled_mb"];
            std::fprintf(stderr,
                         "lecture %zu after %d classes: %.1f MB, %+.1f MB over the first class's start, %+.1f MB over "
                         "the first class's end\n",
                         students, classes, lastEnd, lastEnd - first, lastEnd - state.counters["class_rss_settled_mb"]);
        }
        run.end();
    }
}

void BM_Lecture(benchmark::State &state)
{
    runLecture(state, std::vector<Kind>(std::begin(kKinds), std::end(kKinds)), 2);
}
BENCHMARK(BM_Lecture)->Arg(5)->Arg(300)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The kinds whose tally lists every distinct answer, at ten times a big lecture.
void BM_LectureNumericAndShort(benchmark::State &state)
{
    runLecture(state, {kKinds[1], kKinds[2]}, 2);
}
BENCHMARK(BM_LectureNumericAndShort)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The desktop timer counting down in a small class.
void BM_TimerCounting(benchmark::State &state)
{
    for (auto _ : state) {
        LectureRun run(5);
        std::string failed;
        if (!run.begin() || !run.countdown(state, failed)) {
            run.end();
            state.SkipWithError(failed.empty() ? "the class did not start (see the run's folder under build/e2e)"
                                               : failed.c_str());
            return;
        }
        run.end();
    }
}
BENCHMARK(BM_TimerCounting)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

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
