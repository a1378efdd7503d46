// The return of freed memory to the system: the trim waits for the
// deletions queued before the request, runs off the GUI thread, and
// requests made while one waits to start are that one.

#include "platforms/AllocatorPolicy.h"

#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace {

// What the trims saw; read by the test once the pool is done.
std::atomic<int> g_trims{0};
std::atomic<bool> g_ranOnGuiThread{false};
std::atomic<bool> g_deletedBeforeTrim{true};
std::atomic<bool> g_deleted{false};
QThread *g_guiThread = nullptr;

// The first trim holds its pool thread until released.
std::mutex g_holdMutex;
std::condition_variable g_holdChanged;
bool g_holding = false;
bool g_held = false;

void recordTrim()
{
    if (QThread::currentThread() == g_guiThread)
        g_ranOnGuiThread = true;
    if (!g_deleted)
        g_deletedBeforeTrim = false;
    std::unique_lock<std::mutex> lock(g_holdMutex);
    if (g_holding && !g_held) {
        g_held = true;
        g_holdChanged.notify_all();
        // Bounded, so that a trim run on the waiting thread itself cannot hang the suite.
        g_holdChanged.wait_for(lock, std::chrono::seconds(10), [] { return !g_holding; });
    }
    ++g_trims;
}

class Deleted : public QObject
{
public:
    ~Deleted() override { g_deleted = true; }
};

// Runs a real event loop, which, unlike a wait's passes, also carries out
// deleteLater(), until the condition holds; false when the time ran out.
bool runEventLoopUntil(const std::function<bool()> &condition)
{
    QEventLoop loop;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition() || elapsed.elapsed() > kWaitMs)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    return condition();
}

class ReturnFreedMemory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_trims = 0;
        g_ranOnGuiThread = false;
        g_deletedBeforeTrim = true;
        g_deleted = false;
        g_guiThread = QThread::currentThread();
        g_holding = false;
        g_held = false;
    }
    void TearDown() override { QThreadPool::globalInstance()->waitForDone(); }

    QObject context;
};

TEST_F(ReturnFreedMemory, TrimsOffTheGuiThreadOnceTheQueuedDeletionsRan)
{
    (new Deleted)->deleteLater();
    platformReturnFreedMemoryLater(&context, 2, &recordTrim);
    EXPECT_EQ(g_trims, 0) << "trimmed before the event loop ran";
    ASSERT_TRUE(runEventLoopUntil([] { return g_trims == 1; })) << "no trim";
    EXPECT_FALSE(g_ranOnGuiThread) << "the trim held the GUI thread";
    EXPECT_TRUE(g_deletedBeforeTrim) << "trimmed before the queued deletion ran";
}

TEST_F(ReturnFreedMemory, RequestsWhileATrimWaitsAreThatTrim)
{
    // One pool thread, held by the first trim: the next trim waits to start.
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    {
        const std::lock_guard<std::mutex> lock(g_holdMutex);
        g_holding = true;
    }
    platformReturnFreedMemoryLater(&context, 1, &recordTrim);
    EXPECT_TRUE(waitUntil([] {
        const std::lock_guard<std::mutex> lock(g_holdMutex);
        return g_held;
    })) << "the first trim never began";

    for (int i = 0; i < 3; ++i)
        platformReturnFreedMemoryLater(&context, 1, &recordTrim);
    QCoreApplication::processEvents();
    {
        const std::lock_guard<std::mutex> lock(g_holdMutex);
        g_holding = false;
    }
    g_holdChanged.notify_all();
    pool->waitForDone();
    pool->setMaxThreadCount(threads);
    EXPECT_EQ(g_trims, 2) << "the held trim and one for the three requests made meanwhile";
}

TEST_F(ReturnFreedMemory, NothingOnceTheContextIsGone)
{
    auto *gone = new QObject;
    platformReturnFreedMemoryLater(gone, 2, &recordTrim);
    delete gone;
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(g_trims, 0);
}

} // namespace
