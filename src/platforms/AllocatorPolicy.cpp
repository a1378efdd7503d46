#include "platforms/AllocatorPolicy.h"

#include "util/PoolTask.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <QtGlobal>

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

const int ALLOCATOR_OWN_MAPPING_BYTES = 1 << 20;

void platformFixAllocatorThresholds()
{
#if defined(__GLIBC__)
    const QByteArray tunables = qgetenv("GLIBC_TUNABLES");
    if (qEnvironmentVariableIsSet("MALLOC_MMAP_THRESHOLD_") || qEnvironmentVariableIsSet("MALLOC_TRIM_THRESHOLD_")
        || tunables.contains("malloc.mmap_threshold") || tunables.contains("malloc.trim_threshold"))
        return;
    mallopt(M_MMAP_THRESHOLD, ALLOCATOR_OWN_MAPPING_BYTES);
#endif
}

namespace {

void trimAllocator()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Where the trims stand: none, one handed to the pool and not yet begun,
// one running, or one running and another asked for meanwhile.
enum TrimState { TrimIdle, TrimWaiting, TrimRunning, TrimRunningAndAsked };
std::atomic<int> g_trimState{TrimIdle};
std::atomic<void (*)()> g_trimGiveBack{nullptr};

void runTrims()
{
    // Trims over the same heap beside each other only contend for its arena
    // locks, with every other thread's allocations: one at a time, and the
    // requests made while one runs are the next one.
    for (;;) {
        g_trimState = TrimRunning;
        g_trimGiveBack.load()();
        int running = TrimRunning;
        if (g_trimState.compare_exchange_strong(running, TrimIdle))
            return;
    }
}

// Frees handed to the pool and not yet done; whether a trim was asked for
// meanwhile, which they follow with one of their own.
std::atomic<int> g_freesInFlight{0};
std::atomic<bool> g_trimAskedDuringFrees{false};

void trimOnPoolThread(void (*giveBack)())
{
    if (g_freesInFlight > 0)
        g_trimAskedDuringFrees = true;
    g_trimGiveBack = giveBack;
    int state = g_trimState.load();
    for (;;) {
        if (state == TrimWaiting || state == TrimRunningAndAsked)
            return;
        const int next = state == TrimIdle ? TrimWaiting : TrimRunningAndAsked;
        if (g_trimState.compare_exchange_weak(state, next))
            break;
    }
    if (state == TrimIdle)
        QThreadPool::globalInstance()->start(&runTrims);
}

} // namespace

void platformRunFreeingOnPoolThread(std::function<void()> drop)
{
    // Without the application (its end, a test of its own) the pool may be gone.
    QThreadPool *pool = QCoreApplication::instance() ? QThreadPool::globalInstance() : nullptr;
    if (!pool) {
        drop();
        return;
    }
    ++g_freesInFlight;
    startOnPool(*pool, [drop = std::move(drop)]() mutable {
        drop();
        drop = nullptr;
        if (--g_freesInFlight == 0 && g_trimAskedDuringFrees.exchange(false))
            trimOnPoolThread(g_trimGiveBack.load());
    });
}

void platformReturnFreedMemoryLater(QObject *context, int turns, void (*giveBack)())
{
    QMetaObject::invokeMethod(
        context,
        [context, turns, giveBack] {
            if (turns > 1) {
                platformReturnFreedMemoryLater(context, turns - 1, giveBack);
                return;
            }
            trimOnPoolThread(giveBack ? giveBack : &trimAllocator);
        },
        Qt::QueuedConnection);
}

void platformReturnFreedMemoryAfter(QObject *context, int delayMs, void (*giveBack)())
{
    QTimer::singleShot(delayMs, context, [context, giveBack] { platformReturnFreedMemoryLater(context, 2, giveBack); });
}
