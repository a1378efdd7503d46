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
// that one. `giveBack` is what trims (the allocator's own by default).
// Called on the GUI thread; nothing once `context` is gone.
void platformReturnFreedMemoryLater(QObject *context, int turns = 2, void (*giveBack)() = nullptr);
