// The return of freed memory to the system: the trim waits for the
// deletions queued before the request, runs off the GUI thread, and
// requests made while one waits to start are that one, and one made while
// a trim runs is the next trim, never one beside it.

#include "platforms/AllocatorPolicy.h"

#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>

namespace {

// What the trims saw; read by the test once the pool is done.
std::atomic<int> g_trims{0};
std::atomic<bool> g_ranOnGuiThread{false};
std::atomic<bool> g_deletedBeforeTrim{true};
std::atomic<bool> g_deleted{false};
std::atomic<bool> g_lastTrimAfterTheDeletion{false};
std::atomic<int> g_trimsInside{0};
std::atomic<int> g_mostTrimsAtOnce{0};
QThread *g_guiThread = nullptr;

// While holding, every trim holds its pool thread until released.
std::mutex g_holdMutex;
std::condition_variable g_holdChanged;
bool g_holding = false;
bool g_held = false;
// A held free waits until released.
bool g_holdingFree = false;
bool g_freeHeld = false;

void recordTrim()
{
    if (QThread::currentThread() == g_guiThread)
        g_ranOnGuiThread = true;
    if (!g_deleted)
        g_deletedBeforeTrim = false;
    g_lastTrimAfterTheDeletion = g_deleted.load();
    const int inside = ++g_trimsInside;
    for (int most = g_mostTrimsAtOnce; inside > most && !g_mostTrimsAtOnce.compare_exchange_weak(most, inside);) {
    }
    std::unique_lock<std::mutex> lock(g_holdMutex);
    if (g_holding) {
        g_held = true;
        g_holdChanged.notify_all();
        // Bounded, so that a trim run on the waiting thread itself cannot hang the suite.
        g_holdChanged.wait_for(lock, std::chrono::seconds(10), [] { return !g_holding; });
    }
    --g_trimsInside;
    ++g_trims;
}

class Deleted : public QObject
{
public:
    ~Deleted() override { g_deleted = true; }
};

// A value that tells where its last live copy went.
std::atomic<bool> g_freedOnGuiThread{false};
struct FreedValue
{
    FreedValue() = default;
    FreedValue(FreedValue &&other) noexcept
        : live(std::exchange(other.live, false))
        , held(other.held)
    {
    }
    ~FreedValue()
    {
        if (!live)
            return;
        if (held) {
            std::unique_lock<std::mutex> lock(g_holdMutex);
            g_freeHeld = true;
            g_holdChanged.notify_all();
            g_holdChanged.wait_for(lock, std::chrono::seconds(10), [] { return !g_holdingFree; });
        }
        g_freedOnGuiThread = QThread::currentThread() == g_guiThread;
        g_deleted = true;
    }
    bool live = true;
    // Its free waits, while the test holds, until released.
    bool held = false;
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
        g_freedOnGuiThread = false;
        g_guiThread = QThread::currentThread();
        g_holding = false;
        g_held = false;
        g_holdingFree = false;
        g_freeHeld = false;
        g_lastTrimAfterTheDeletion = false;
        g_trimsInside = 0;
        g_mostTrimsAtOnce = 0;
    }
    void TearDown() override
    {
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setMaxThreadCount(m_poolThreads);
    }

    // A trim that holds its pool thread, on a pool of `threads`, and three
    // requests made while it runs.
    void holdATrimAndAskThreeMore(int threads)
    {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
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
    }
    void releaseTheHeldTrims()
    {
        {
            const std::lock_guard<std::mutex> lock(g_holdMutex);
            g_holding = false;
        }
        g_holdChanged.notify_all();
        QThreadPool::globalInstance()->waitForDone();
    }

    const int m_poolThreads = QThreadPool::globalInstance()->maxThreadCount();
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
    holdATrimAndAskThreeMore(1);
    releaseTheHeldTrims();
    EXPECT_EQ(g_trims, 2) << "the held trim and one for the three requests made meanwhile";
}

TEST_F(ReturnFreedMemory, RequestsWhileATrimRunsAreTheNextTrimNotOneBesideIt)
{
    // Threads to spare: a second trim could start at once beside the held one.
    holdATrimAndAskThreeMore(std::max(m_poolThreads, 4));
    // A trim handed to the pool has its thread from then on (and holds it here).
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 1) << "a second trim started beside the running one";
    releaseTheHeldTrims();
    EXPECT_EQ(g_mostTrimsAtOnce, 1) << "two trims ran at once";
    EXPECT_EQ(g_trims, 2) << "the running trim and one after it for the three requests made meanwhile";
}

TEST_F(ReturnFreedMemory, FreesMovedValuesOnAPoolThread)
{
    QList<QString> names{QStringLiteral("Ann"), QStringLiteral("Bo")};
    const QList<QString> viewCopy = names;
    FreedValue value;
    platformFreeOnPoolThread(std::move(names), std::move(value));
    EXPECT_TRUE(names.isEmpty()) << "the owner kept the values";
    EXPECT_EQ(viewCopy.size(), 2) << "a copy held elsewhere lost its values";
    ASSERT_TRUE(waitUntil([] { return g_deleted.load(); })) << "the value was never freed";
    EXPECT_FALSE(g_freedOnGuiThread) << "freed on the GUI thread";
}

TEST_F(ReturnFreedMemory, ATrimAskedForWhileFreesRunIsFollowedByOneAfterThem)
{
    {
        const std::lock_guard<std::mutex> lock(g_holdMutex);
        g_holdingFree = true;
    }
    FreedValue value;
    value.held = true;
    platformFreeOnPoolThread(std::move(value));
    ASSERT_TRUE(waitUntil([] {
        const std::lock_guard<std::mutex> lock(g_holdMutex);
        return g_freeHeld;
    })) << "the free never began";

    // The trim asked for now runs beside the held free.
    platformReturnFreedMemoryLater(&context, 1, &recordTrim);
    ASSERT_TRUE(runEventLoopUntil([] { return g_trims >= 1; })) << "no trim";
    EXPECT_FALSE(g_lastTrimAfterTheDeletion) << "the free was not held";
    {
        const std::lock_guard<std::mutex> lock(g_holdMutex);
        g_holdingFree = false;
    }
    g_holdChanged.notify_all();
    EXPECT_TRUE(waitUntil([] { return g_trims == 2; })) << "no trim after the frees";
    EXPECT_TRUE(g_lastTrimAfterTheDeletion) << "the last trim ran before the free ended";
}

TEST_F(ReturnFreedMemory, AfterItsDelayAndNotForAContextGoneMeanwhile)
{
    auto *gone = new QObject;
    platformReturnFreedMemoryAfter(gone, 50, &recordTrim);
    delete gone;
    QElapsedTimer asked;
    asked.start();
    platformReturnFreedMemoryAfter(&context, 300, &recordTrim);
    QCoreApplication::processEvents();
    EXPECT_EQ(g_trims, 0) << "trimmed before the delay";
    // The request of the context gone would have come first.
    ASSERT_TRUE(runEventLoopUntil([] { return g_trims >= 1; })) << "no trim";
    EXPECT_GE(asked.elapsed(), 300) << "trimmed before the delay";
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(g_trims, 1) << "a trim for the context that had gone";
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
