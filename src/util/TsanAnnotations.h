#pragma once
// Hand-overs the thread sanitizer cannot see by itself: Debian's Qt is not
// built with it, so the order its event queue and QThread::wait give between
// two threads is invisible to it. A release on the sending side and an
// acquire on the receiving side, on one address, show that order. Outside a
// sanitizer build both are empty and cost nothing.

#if defined(__SANITIZE_THREAD__)
#define QX_TSAN_ANNOTATIONS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QX_TSAN_ANNOTATIONS 1
#endif
#endif

#ifdef QX_TSAN_ANNOTATIONS
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
#endif

namespace TsanAnnotations {

// The sender's writes so far are ordered before a later acquire of addr.
inline void release(const void *addr)
{
#ifdef QX_TSAN_ANNOTATIONS
    __tsan_release(const_cast<void *>(addr));
#else
    (void)addr;
#endif
}

// Everything released on addr before is ordered before what follows.
inline void acquire(const void *addr)
{
#ifdef QX_TSAN_ANNOTATIONS
    __tsan_acquire(const_cast<void *>(addr));
#else
    (void)addr;
#endif
}

} // namespace TsanAnnotations
