#pragma once
// Records the largest single allocation made while a probe is alive, so a
// fuzz test can check that a reader never allocates more than its input
// justifies. The header replaces the global operator new: include it from
// exactly one file of a test executable. Sanitizer builds keep their own
// allocator (run them with ASAN_OPTIONS=max_allocation_size_mb=... to catch
// oversized requests there), and the probe then reports 0.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

#if !defined(__SANITIZE_ADDRESS__)
// The replacement pairs malloc with free on purpose; inlining makes GCC see
// both sides and warn.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace ostra::testing::allocation_probe {
inline thread_local bool armed = false;
inline thread_local std::size_t largest = 0;
} // namespace ostra::testing::allocation_probe

void* operator new(std::size_t size)
{
    namespace probe = ostra::testing::allocation_probe;
    if (probe::armed)
        probe::largest = std::max(probe::largest, size);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace ostra::testing {

class AllocationProbe {
public:
#if !defined(__SANITIZE_ADDRESS__)
    AllocationProbe()
    {
        allocation_probe::largest = 0;
        allocation_probe::armed = true;
    }
    ~AllocationProbe() { allocation_probe::armed = false; }
    std::size_t Largest() const { return allocation_probe::largest; }
#else
    std::size_t Largest() const { return 0; }
#endif
};

} // namespace ostra::testing
