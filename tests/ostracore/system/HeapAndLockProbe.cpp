/*
 * Replaces the global allocation functions and the mutex lock calls of the whole executable with
 * versions that count, then do the real work. Counting happens only on a thread whose probe is
 * armed. A probe's constructor resets and arms that thread's counts, and Stop() or the destructor
 * disarms them.
 */
#include "HeapAndLockProbe.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// The mutex counted apart is recognised by its address alone.
struct Counts {
    bool armed = false;
    pthread_mutex_t* apart = nullptr;
    int allocations = 0;
    int locks = 0;
    int locksApart = 0;
};

// One set per thread, shared by all probes on it: a second probe resets the first one's counts,
// and results must be read on the thread that made the probe. The constant initialisers let
// operator new read it before any dynamic initialisation has run.
thread_local Counts counts;

using LockFunction = int (*)(pthread_mutex_t*);

// The C library's own function, looked up on first use (static
// initialisers of other files may lock before this file's run). The loader's
// locking is internal to the C library and does not come back through here;
// two threads looking it up at once find the same function.
LockFunction Next(std::atomic<LockFunction>& cached, const char* name)
{
    LockFunction f = cached.load(std::memory_order_relaxed);
    if (!f) {
        // RTLD_NEXT finds the definition after this executable's own; calling the function by its
        // name would come back here without end.
        f = reinterpret_cast<LockFunction>(dlsym(RTLD_NEXT, name));
        cached.store(f, std::memory_order_relaxed);
    }
    return f;
}
std::atomic<LockFunction> realLock{nullptr};
std::atomic<LockFunction> realTryLock{nullptr};

void CountLock(pthread_mutex_t* mutex)
{
    if (!counts.armed)
        return;
    if (mutex == counts.apart)
        ++counts.locksApart;
    else
        ++counts.locks;
}

} // namespace

void* operator new(std::size_t size)
{
    if (counts.armed)
        ++counts.allocations;
    // malloc(0) may return null, which would look like a failure, while operator new must return a
    // distinct pointer even for size 0.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align)
{
    if (counts.armed)
        ++counts.allocations;
    const std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 40
    // bytes at alignment 32 become (40 + 31) / 32 * 32 = 64.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
// Memory from malloc and from aligned_alloc is both given back with free, so every form of delete
// can do the same.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

#if OC_PROBE_COUNTS_LOCKS
extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    CountLock(mutex);
    return Next(realLock, "pthread_mutex_lock")(mutex);
}

extern "C" int pthread_mutex_trylock(pthread_mutex_t* mutex)
{
    // Counted before the attempt, whatever its result.
    CountLock(mutex);
    return Next(realTryLock, "pthread_mutex_trylock")(mutex);
}
#endif

namespace oc::test {

HeapAndLockProbe::HeapAndLockProbe(std::mutex* apart)
{
    counts = Counts{};
    counts.apart = apart ? apart->native_handle() : nullptr;
    counts.armed = true;
}

HeapAndLockProbe::~HeapAndLockProbe()
{
    Stop();
}

void HeapAndLockProbe::Stop()
{
    // Only disarms; the counts stay until the next probe on this thread resets them.
    counts.armed = false;
}

int HeapAndLockProbe::Allocations() const
{
    return counts.allocations;
}

int HeapAndLockProbe::Locks() const
{
    return counts.locks;
}

int HeapAndLockProbe::LocksOfTheOneApart() const
{
    return counts.locksApart;
}

} // namespace oc::test
