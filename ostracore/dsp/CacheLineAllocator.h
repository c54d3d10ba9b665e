#pragma once
// An allocator for containers whose storage must start on a cache line, so
// that runs of whole lines can be read and written without straddling.
#include <cstddef>
#include <new>

namespace oc {

template <class T>
struct CacheLineAllocator {
    using value_type = T;
    static constexpr std::align_val_t kLine{64};

    CacheLineAllocator() = default;
    template <class U>
    CacheLineAllocator(const CacheLineAllocator<U>&)
    {
    }
    T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kLine)); }
    void deallocate(T* p, size_t) { ::operator delete(p, kLine); }
    template <class U>
    bool operator==(const CacheLineAllocator<U>&) const
    {
        return true;
    }
};

} // namespace oc
