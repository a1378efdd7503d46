// Lines per second through the process message handler, with the file log on
// (every line formatted, written and flushed under the lock) and with no file
// on (the flag tests only).
#include "util/VellDebugOutput.h"
#include "util/dlgDebugLogging.h"
#include "util/qxlog.h"
#include "util/qxloghandler.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> g_dir;

void switchFileLog(bool on)
{
    QxLogFileLocker lock;
    delete qxDebugLogFilePtr;
    qxDebugLogFilePtr = nullptr;
    if (on) {
        g_dir = std::make_unique<QTemporaryDir>();
        qxLogFileName = g_dir->filePath(QStringLiteral("qxdebuglog.txt"));
    } else {
        g_dir.reset();
        qxLogFileName.clear();
    }
    bLogFileOn = on;
}

void BM_Handler(benchmark::State &state, bool fileLogOn)
{
    if (state.thread_index() == 0) {
        VellDebugOutput::s_handlerConnected = false;
        dlgDebugLogging::m_userLogFileOn = false;
        switchFileLog(fileLogOn);
    }
    const QMessageLogContext context("src/api/clsVellConnectionManager.cpp", 812,
                                     "void clsVellConnectionManager::onReplyFinished()", "qxCategory");
    const QString msg = QStringLiteral("reply finished status 200 for request 42 in 118 ms");
    for (auto _ : state)
        myMessageOutputHandler(QtDebugMsg, context, msg);
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0)
        switchFileLog(false);
}

} // namespace

BENCHMARK_CAPTURE(BM_Handler, file_log_on, true)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_CAPTURE(BM_Handler, file_log_off, false)->Threads(1)->Threads(8)->UseRealTime();

BENCHMARK_MAIN();
