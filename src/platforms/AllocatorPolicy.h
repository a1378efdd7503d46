#pragma once
// How the C library's allocator gives freed memory back to the system. By
// default it raises the size from which a block gets a mapping of its own to
// the largest such block freed so far, and with it how much free memory an
// arena may keep at its top: after a class's screenshots and results the
// arenas of the threads that made them kept 5 to 8 MB each, which no trim
// returns (a trim gives back only the main arena's top). A fixed size keeps
// blocks of a megabyte and more (images, their encodings) in mappings of
// their own, returned as they are freed.
// platformFixAllocatorThresholds: main thread, first thing, before any other
// thread starts.

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>

class QObject;

// The size from which a block is mapped of its own.
extern const int ALLOCATOR_OWN_MAPPING_BYTES;

// Fixes the size, unless the environment gives the allocator sizes of its own.
void platformFixAllocatorThresholds();

// Gives the allocator's free memory back to the system once what was
// released before the call has gone: after `turns` passes of the event
// loop, so that the deletions queued before it have run. A class's polls
// leave their freed memory with the allocator, which keeps it from the
// system: a formula poll of a big lecture alone held a hundred megabytes
// past the class's end. The trim itself runs on a pool thread: over a big
// lecture's heap it took 20 to 30 ms, which the GUI thread spent as the
// course list came back. Requests made while a trim waits to start are
// that one; one made while a trim runs is the next, begun once it ends,
// never beside it. `giveBack` is what trims (the allocator's own by default).
// Called on the GUI thread; nothing once `context` is gone.
void platformReturnFreedMemoryLater(QObject *context, int turns = 2, void (*giveBack)() = nullptr);

// How long a trim asked for as a window comes back (the course list at a
// class's end) waits: the window's first frames, the web view's among them,
// allocate on the GUI thread, which a trim's hold on the main arena kept
// waiting (19 to 25 ms of a lecture's End Class). Not much longer: asked
// for 1 s later, past the toolbar's cleanup of the class, the trim found a
// finished worker's arena with 20 MB merged into its top, which a trim
// leaves alone, and a lecture's class kept 14 to 33 MB.
constexpr int ALLOCATOR_TRIM_AFTER_SHOW_MS = 150;

// platformReturnFreedMemoryLater, `delayMs` after the call. Nothing once
// `context` is gone.
void platformReturnFreedMemoryAfter(QObject *context, int delayMs, void (*giveBack)() = nullptr);

// Destroys what `drop` holds on a pool thread: a big class's roster and
// answer maps took 15 to 30 ms of the GUI thread to free. A trim asked for
// (platformReturnFreedMemoryLater) while frees run is followed by another
// once they are done, so that what they freed goes back too; they ask for
// none of their own, since a trim holds the arenas' locks, which the GUI
// thread's allocations wait for. Plain data only, that nothing on the GUI
// thread reads any more (implicitly shared containers may share it still:
// only a reference goes there); a QObject only as a value held in a list,
// without parent, children, connections or events.
void platformRunFreeingOnPoolThread(std::function<void()> drop);

// The values, moved out of their owner (left empty), freed on a pool thread.
template <typename... Values>
void platformFreeOnPoolThread(Values &&...values)
{
    static_assert((std::is_rvalue_reference_v<Values &&> && ...), "moved out of their owner");
    auto held = std::make_shared<std::tuple<std::decay_t<Values>...>>(std::move(values)...);
    platformRunFreeingOnPoolThread([held]() mutable { held.reset(); });
}
