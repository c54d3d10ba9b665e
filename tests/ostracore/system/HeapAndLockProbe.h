#pragma once
// Counts the heap allocations and the mutex acquisitions the current thread
// makes while a probe is alive, so a test can prove that a path of the
// library reaches neither the allocator nor a lock. HeapAndLockProbe.cpp
// replaces the global operator new and interposes pthread_mutex_lock and
// pthread_mutex_trylock for the whole test executable (std::mutex locks
// through them). One mutex may be counted apart: the audio system's own
// lock, which the render and other threads' calls take by design.
#include <pthread.h>

#include <mutex>

#if defined(__SANITIZE_THREAD__)
#define OC_PROBE_COUNTS_LOCKS 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define OC_PROBE_COUNTS_LOCKS 0
#endif
#endif
#ifndef OC_PROBE_COUNTS_LOCKS
#define OC_PROBE_COUNTS_LOCKS 1
#endif

namespace oc::test {

class HeapAndLockProbe {
public:
    // ThreadSanitizer builds keep its own lock functions (it tracks every
    // lock through them): there the probe counts allocations only.
    static constexpr bool kCountsLocks = OC_PROBE_COUNTS_LOCKS != 0;

    explicit HeapAndLockProbe(std::mutex* apart = nullptr);
    ~HeapAndLockProbe();
    HeapAndLockProbe(const HeapAndLockProbe&) = delete;
    HeapAndLockProbe& operator=(const HeapAndLockProbe&) = delete;

    // Stops counting; the counts stay readable.
    void Stop();
    int Allocations() const;
    // Acquisitions of any mutex but the one counted apart.
    int Locks() const;
    int LocksOfTheOneApart() const;
};

} // namespace oc::test
