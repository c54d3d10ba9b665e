#pragma once
// Records, while a probe is alive, the largest single allocation and the
// peak of live bytes (what was allocated and not yet freed since the probe
// started), so a fuzz test can check that a reader never holds more than
// its input justifies. The header replaces the global operator new: include
// it from exactly one file of a test executable. Sanitizer builds keep their
// own allocator (run them with ASAN_OPTIONS=max_allocation_size_mb=... to
// catch oversized requests there), and the probe then reports 0.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#if !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>

// The replacement pairs malloc with free on purpose; inlining makes GCC see
// both sides and warn.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace ostra::testing::allocation_probe {
inline thread_local bool armed = false;
inline thread_local std::size_t largest = 0;
// Net bytes since the probe started: frees of older blocks take it below 0.
inline thread_local std::int64_t live = 0;
inline thread_local std::int64_t peakLive = 0;

// The usable size of a block is known at both ends, unlike the requested
// size, which an unsized delete does not pass.
inline void Count(void* p, std::int64_t sign)
{
    if (!armed || !p)
        return;
    live += sign * std::int64_t(malloc_usable_size(p));
    peakLive = std::max(peakLive, live);
}
} // namespace ostra::testing::allocation_probe

void* operator new(std::size_t size)
{
    namespace probe = ostra::testing::allocation_probe;
    if (probe::armed)
        probe::largest = std::max(probe::largest, size);
    if (void* p = std::malloc(size ? size : 1)) {
        probe::Count(p, 1);
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept
{
    ostra::testing::allocation_probe::Count(p, -1);
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
#endif

namespace ostra::testing {

class AllocationProbe {
public:
#if !defined(__SANITIZE_ADDRESS__)
    AllocationProbe()
    {
        allocation_probe::largest = 0;
        allocation_probe::live = 0;
        allocation_probe::peakLive = 0;
        allocation_probe::armed = true;
    }
    ~AllocationProbe() { allocation_probe::armed = false; }
    std::size_t Largest() const { return allocation_probe::largest; }
    std::size_t PeakLive() const { return std::size_t(allocation_probe::peakLive); }
#else
    std::size_t Largest() const { return 0; }
    std::size_t PeakLive() const { return 0; }
#endif
};

} // namespace ostra::testing
