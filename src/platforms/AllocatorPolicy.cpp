#include "platforms/AllocatorPolicy.h"

#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QThreadPool>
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

// A trim handed to the pool and not yet begun.
std::atomic<bool> g_trimWaiting{false};

void trimOnPoolThread(void (*giveBack)())
{
    if (g_trimWaiting.exchange(true))
        return;
    QThreadPool::globalInstance()->start([giveBack] {
        // Cleared before the trim: memory freed while it runs gets a trim of its own.
        g_trimWaiting = false;
        giveBack();
    });
}

} // namespace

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
