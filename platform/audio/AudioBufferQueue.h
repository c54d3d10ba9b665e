#pragma once
// The stream thread's local queue of produced buffers: a fixed ring of 64
// slots owned by one thread, so it needs no lock and never allocates.
#include <array>
#include <cstdint>

namespace ostra {

class AlignedAudioBuffer;

class AudioBufferQueue {
public:
    static constexpr int32_t Capacity = 64;

    // False when the queue is full; the caller then keeps its reference.
    bool Enqueue(AlignedAudioBuffer* buffer)
    {
        if (count_ == Capacity)
            return false;
        slots_[size_t((head_ + count_) % Capacity)] = buffer;
        ++count_;
        return true;
    }

    // The oldest buffer, or none when empty.
    AlignedAudioBuffer* Dequeue()
    {
        if (count_ == 0)
            return nullptr;
        AlignedAudioBuffer* buffer = slots_[size_t(head_)];
        head_ = (head_ + 1) % Capacity;
        --count_;
        return buffer;
    }

    int32_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }

private:
    std::array<AlignedAudioBuffer*, Capacity> slots_{};
    int32_t head_ = 0;
    int32_t count_ = 0;
};

} // namespace ostra
