#include "platforms/AllocatorPolicy.h"

#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QtGlobal>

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

void platformReturnFreedMemoryLater(QObject *context, int turns)
{
    QMetaObject::invokeMethod(
        context,
        [context, turns] {
            if (turns > 1) {
                platformReturnFreedMemoryLater(context, turns - 1);
                return;
            }
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
        },
        Qt::QueuedConnection);
}
