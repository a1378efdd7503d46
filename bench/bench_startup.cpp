// Start-up time against a bare web window.
//
// BM_StartUp: from process start to the first paint of the application's main
// window, as scripts/run starts it (the staged bundle against the test cloud
// and the simulated base), against a bare Qt WebEngine window (this program,
// --bare_window=URL) showing the same stand-in page of a test cloud, on the
// same display. Both are measured the same way: the firstpaint plugin
// (firstpaint/FirstPaintPlugin.cpp), loaded into each process through
// QT_QPA_GENERIC_PLUGINS, notes the first paint of the window's class and
// quits. The runs alternate between the two, so both see the same load.
//
// Counters: app_ms and bare_ms, the medians over --startup_runs runs
// (default 5), their minimum and maximum, and ratio = app_ms / bare_ms
// (target at most 1.3); failed_runs, runs where a window never painted, is
// left out of them (its line shows -1 ms). The last line on standard error
// gives the medians and both ratios in whole milliseconds.
//
// The application shows its main window only once the page has put its
// title item into the address, which the bare window paints long before.
// So the bare window also notes when its page first names a title:
// bare_title_ms, the median of that, is about the earliest the
// application's window can paint, and title_ratio = bare_title_ms / bare_ms
// what that leaves of the ratio. app_show_ms, the median of when the main
// window was shown, parts the application's time: what comes after it is
// the work it does between showing the window and its first paint.
//
// Needs a display for both windows, and an IPC namespace of its own so that
// a copy of the application running elsewhere on the machine does not hold
// the single-instance guard, e.g.
//   unshare --ipc xvfb-run -a -s "-screen 0 1920x1080x24" bench_startup
// and the application built in the same build folder (scripts/build).
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudWebApp.h"

#include "firstpaint/ProcessClock.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEngineView>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>
#include "QtBenchmarkMain.h"

namespace {

using StartUpClock = std::chrono::steady_clock;

constexpr char kStartUpPlugin[] = "qxfirstpaint";
// A start that has not painted by then has failed (another copy of the
// application holds the single-instance guard, a missing build, ...).
constexpr auto kStartUpLimit = std::chrono::seconds(60);
// After its first paint a process is given this long to quit on its own.
constexpr auto kStartUpQuitLimit = std::chrono::seconds(30);

// The query item by which the page gives the window its title, the one the
// application's main window waits for before it shows.
constexpr char kPageTitleItem[] = "qt.ui.title=";

int g_startUpRuns = 5;

// The bare window: a web view showing the page, nothing else. With
// QX_PAGE_TITLE_FILE set it writes there when the page first names its
// title, and quits.
int runBareWindow(int &argc, char **argv, const char *url)
{
    QApplication app(argc, argv);
    QWebEngineView view;
    const QString titleFile = qEnvironmentVariable("QX_PAGE_TITLE_FILE");
    if (!titleFile.isEmpty()) {
        QObject::connect(&view, &QWebEngineView::urlChanged, &app, [titleFile](const QUrl &address) {
            static bool noted = false;
            if (noted || !address.toString().contains(QLatin1String(kPageTitleItem)))
                return;
            noted = true;
            writeMillisecondsSinceProcessStart(titleFile.toStdString());
            QCoreApplication::quit();
        });
    }
    view.resize(1280, 800);
    view.load(QUrl(QString::fromUtf8(url)));
    view.show();
    return app.exec();
}

// Takes --startup_runs=N; --bare_window=URL runs the bare window instead of
// the benchmarks and ends the process with it.
void takeStartUpFlags(int &argc, char **argv)
{
    const char runs[] = "--startup_runs=";
    const char bare[] = "--bare_window=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], runs, sizeof runs - 1) == 0) {
            g_startUpRuns = std::max(1, std::atoi(argv[i] + sizeof runs - 1));
        } else if (std::strncmp(argv[i], bare, sizeof bare - 1) == 0) {
            const char *url = argv[i] + sizeof bare - 1;
            argc = 1;
            std::exit(runBareWindow(argc, argv, url));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
}

long long readMilliseconds(const std::string &path)
{
    std::ifstream in(path);
    long long ms = -1;
    in >> ms;
    return in ? ms : -1;
}

// A command with the folder its web profile lives under. Each command gets
// one of its own: on the user's shared folders a copy of the application
// running elsewhere holds the profile's storage locks, and its web engine
// then waits seconds for them.
struct StartUpCommand
{
    std::vector<std::string> args;
    std::string dataHome;
    std::string cacheHome;
};

StartUpCommand startUpCommand(std::vector<std::string> args, const QTemporaryDir &root, const QString &name)
{
    const QString data = root.filePath(name + QStringLiteral("/data"));
    const QString cache = root.filePath(name + QStringLiteral("/cache"));
    QDir().mkpath(data);
    QDir().mkpath(cache);
    return {std::move(args), data.toStdString(), cache.toStdString()};
}

// Starts the command in a process group of its own with the plugin watching
// for a window of windowClass; returns its time to first paint in ms, or -1
// (the time it was first shown is left in resultFile + ".show").
// The group is ended if it does not quit after the paint. With a titleFile
// the process is the bare window: it keeps running after the paint and
// quits once it has written its page's title time there.
long long timeToFirstPaint(const StartUpCommand &command, const char *windowClass, const std::string &resultFile,
                           const std::string &titleFile = std::string())
{
    std::remove(resultFile.c_str());
    std::remove((resultFile + ".show").c_str());
    if (!titleFile.empty())
        std::remove(titleFile.c_str());
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        setpgid(0, 0);
        setenv("QT_QPA_GENERIC_PLUGINS", kStartUpPlugin, 1);
        const char *pluginPath = getenv("QT_PLUGIN_PATH");
        const std::string plugins = std::string(QX_BENCH_PLUGIN_DIR) + (pluginPath ? std::string(":") + pluginPath : "");
        setenv("QT_PLUGIN_PATH", plugins.c_str(), 1);
        setenv("QX_FIRST_PAINT_CLASS", windowClass, 1);
        setenv("QX_FIRST_PAINT_FILE", resultFile.c_str(), 1);
        setenv("XDG_DATA_HOME", command.dataHome.c_str(), 1);
        setenv("XDG_CACHE_HOME", command.cacheHome.c_str(), 1);
        if (!titleFile.empty()) {
            setenv("QX_FIRST_PAINT_KEEP_RUNNING", "1", 1);
            setenv("QX_PAGE_TITLE_FILE", titleFile.c_str(), 1);
        }
        // The web engine refuses to run as root with its sandbox, as in scripts/run.
        if (getuid() == 0)
            setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        std::vector<char *> args;
        for (const std::string &arg : command.args)
            args.push_back(const_cast<char *>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    setpgid(child, child);
    long long ms = -1;
    bool exited = false;
    const auto start = StartUpClock::now();
    auto limit = start + kStartUpLimit;
    while (StartUpClock::now() < limit) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            exited = true;
            break;
        }
        if (ms < 0 && (ms = readMilliseconds(resultFile)) >= 0)
            limit = StartUpClock::now() + kStartUpQuitLimit;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (ms < 0)
        ms = readMilliseconds(resultFile);
    // What is left of the group (the scripts' test cloud and base, web
    // engine helpers) goes with it.
    kill(-child, SIGTERM);
    if (!exited) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        kill(-child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return ms;
}

double median(std::vector<long long> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? double(values[n / 2]) : (double(values[n / 2 - 1]) + double(values[n / 2])) / 2.0;
}

void BM_StartUp(benchmark::State &state)
{
    if (!getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    testcloud::TestCloud cloud;
    testcloud::TestCloudWebApp webApp;
    webApp.install(cloud);
    if (!cloud.start()) {
        state.SkipWithError(("the test cloud did not start: " + cloud.lastError()).c_str());
        return;
    }
    QTemporaryDir results;
    char self[4096] = {};
    const ssize_t selfLength = readlink("/proc/self/exe", self, sizeof self - 1);
    if (selfLength <= 0 || !results.isValid()) {
        state.SkipWithError("cannot find this program or a temporary folder");
        return;
    }
    setenv("QX_SKIP_BUILD", "1", 1);
    setenv("QX_BUILD_DIR", QX_BENCH_BUILD_DIR, 1);
    const StartUpCommand app =
        startUpCommand({"sh", std::string(QX_BENCH_SOURCE_DIR) + "/scripts/run"}, results, QStringLiteral("app"));
    const StartUpCommand bare =
        startUpCommand({self, "--bare_window=" + cloud.baseUrl() + "/"}, results, QStringLiteral("bare"));

    std::vector<long long> appMs, appShowMs, bareMs, bareTitleMs;
    int failedRuns = 0;
    for (auto _ : state) {
        for (int run = 0; run < g_startUpRuns; ++run) {
            const std::string file = results.filePath(QStringLiteral("paint-%1").arg(run)).toStdString();
            const long long a = timeToFirstPaint(app, "MainWindow", file + "-app");
            const long long b = timeToFirstPaint(bare, "QWebEngineView", file + "-bare", file + "-title");
            const long long s = readMilliseconds(file + "-app.show");
            const long long t = readMilliseconds(file + "-title");
            std::fprintf(stderr,
                         "  run %d: application %lld ms (shown at %lld ms), bare window %lld ms (page title at %lld ms)\n",
                         run + 1, a, s, b, t);
            // A run without a paint (another copy of the application holding
            // its single-instance guard, ...) is counted and left out.
            if (a < 0 || b < 0) {
                ++failedRuns;
                continue;
            }
            appMs.push_back(a);
            bareMs.push_back(b);
            if (s >= 0)
                appShowMs.push_back(s);
            if (t >= 0)
                bareTitleMs.push_back(t);
        }
    }
    state.counters["failed_runs"] = failedRuns;
    if (appMs.empty()) {
        state.SkipWithError("no run painted both windows");
        return;
    }
    const double app50 = median(appMs);
    const double bare50 = median(bareMs);
    state.counters["app_ms"] = app50;
    state.counters["bare_ms"] = bare50;
    state.counters["app_min_ms"] = double(*std::min_element(appMs.begin(), appMs.end()));
    state.counters["app_max_ms"] = double(*std::max_element(appMs.begin(), appMs.end()));
    state.counters["bare_min_ms"] = double(*std::min_element(bareMs.begin(), bareMs.end()));
    state.counters["bare_max_ms"] = double(*std::max_element(bareMs.begin(), bareMs.end()));
    state.counters["ratio"] = bare50 > 0 ? app50 / bare50 : 0.0;
    if (!appShowMs.empty())
        state.counters["app_show_ms"] = median(appShowMs);
    double title50 = -1;
    if (!bareTitleMs.empty()) {
        title50 = median(bareTitleMs);
        state.counters["bare_title_ms"] = title50;
        state.counters["title_ratio"] = bare50 > 0 ? title50 / bare50 : 0.0;
    }
    // The figures in plain words, beside the counters' rounded ones.
    std::fprintf(stderr,
                 "medians of %zu runs: application %.0f ms (shown at %.0f ms), bare window %.0f ms, ratio %.2f "
                 "(target 1.30); bare page title at %.0f ms, ratio %.2f\n",
                 appMs.size(), app50, appShowMs.empty() ? -1.0 : median(appShowMs), bare50,
                 bare50 > 0 ? app50 / bare50 : 0.0, title50, bare50 > 0 && title50 >= 0 ? title50 / bare50 : 0.0);
}

BENCHMARK(BM_StartUp)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

QX_QT_BENCHMARK_MAIN_WITH_FLAGS(QCoreApplication, takeStartUpFlags)
