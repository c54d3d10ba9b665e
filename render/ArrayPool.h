#pragma once
// A pool of fixed-length arrays lent to command lists. Arrays come back
// unchanged (callers overwrite what they use); the pool only grows, so once
// a frame's worth of arrays exists no frame allocates again.
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace ostra {

template <class T, size_t Length>
class ArrayPool {
public:
    std::span<T> Get()
    {
        if (free.empty()) {
            owned.push_back(std::make_unique_for_overwrite<T[]>(Length));
            free.reserve(owned.capacity());
            return std::span<T>(owned.back().get(), Length);
        }
        T* array = free.back();
        free.pop_back();
        return std::span<T>(array, Length);
    }
    void Release(std::span<T> array)
    {
        if (array.data())
            free.push_back(array.data());
    }
    size_t Allocated() const { return owned.size(); }
    size_t Available() const { return free.size(); }

private:
    std::vector<std::unique_ptr<T[]>> owned;
    std::vector<T*> free;
};

} // namespace ostra
