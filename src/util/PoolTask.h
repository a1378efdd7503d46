#pragma once

#include "util/TsanAnnotations.h"

#include <QThreadPool>

#include <memory>
#include <type_traits>
#include <utility>

// Runs `task` on `pool`. The pool hands its tasks over inside Debian's Qt,
// which the thread sanitizer does not see: what the task captured on this
// thread would read as a race on the pool's. The task is handed over through
// an annotation of its own.
template <typename Task>
void startOnPool(QThreadPool &pool, Task &&task)
{
    using Held = std::decay_t<Task>;
    auto *held = new Held(std::forward<Task>(task));
    TsanAnnotations::release(held);
    pool.start([held] {
        TsanAnnotations::acquire(held);
        const std::unique_ptr<Held> owned(held);
        (*owned)();
    });
}
