#pragma once
// A fixed-capacity first-in first-out queue that any number of threads may
// push to and pop from without a lock (one sequence number per cell, as in
// Vyukov's bounded queue). It never allocates after construction, which is
// what the audio threads need.
#include <atomic>
#include <cstddef>
#include <memory>

namespace ostra {

template <typename T>
class BoundedConcurrentQueue {
public:
    // The capacity is rounded up to a power of two.
    explicit BoundedConcurrentQueue(size_t capacity)
    {
        size_t size = 2;
        while (size < capacity)
            size *= 2;
        mask_ = size - 1;
        cells_ = std::make_unique<Cell[]>(size);
        for (size_t i = 0; i < size; ++i)
            cells_[i].sequence.store(i, std::memory_order_relaxed);
    }

    // False when the queue is full.
    bool TryPush(T value)
    {
        size_t position = tail_.load(std::memory_order_relaxed);
        for (;;) {
            Cell& cell = cells_[position & mask_];
            const size_t sequence = cell.sequence.load(std::memory_order_acquire);
            const auto diff = static_cast<std::ptrdiff_t>(sequence) - static_cast<std::ptrdiff_t>(position);
            if (diff == 0) {
                if (tail_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                    cell.value = value;
                    cell.sequence.store(position + 1, std::memory_order_release);
                    return true;
                }
            } else if (diff < 0) {
                return false;
            } else {
                position = tail_.load(std::memory_order_relaxed);
            }
        }
    }

    // False when the queue is empty.
    bool TryPop(T& value)
    {
        size_t position = head_.load(std::memory_order_relaxed);
        for (;;) {
            Cell& cell = cells_[position & mask_];
            const size_t sequence = cell.sequence.load(std::memory_order_acquire);
            const auto diff = static_cast<std::ptrdiff_t>(sequence) - static_cast<std::ptrdiff_t>(position + 1);
            if (diff == 0) {
                if (head_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                    value = cell.value;
                    cell.sequence.store(position + mask_ + 1, std::memory_order_release);
                    return true;
                }
            } else if (diff < 0) {
                return false;
            } else {
                position = head_.load(std::memory_order_relaxed);
            }
        }
    }

    size_t Capacity() const { return mask_ + 1; }

private:
    struct Cell {
        std::atomic<size_t> sequence{0};
        T value{};
    };

    std::unique_ptr<Cell[]> cells_;
    size_t mask_ = 0;
    alignas(64) std::atomic<size_t> head_{0};
    alignas(64) std::atomic<size_t> tail_{0};
};

} // namespace ostra
