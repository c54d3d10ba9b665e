#pragma once
// A bounded queue of audio frames from the audio threads to the oscilloscope
// worker that never blocks and never allocates after construction (a ring of
// sequenced cells, safe for several producers and consumers).
#include <array>
#include <atomic>
#include <cstdint>

namespace ostra {

class AlignedAudioBuffer;

struct QueuedSamples {
    AlignedAudioBuffer* samples = nullptr;
    int32_t trigger = 0;
    bool clipped = false;
};

class FrameQueue {
public:
    static constexpr int Capacity = 64; // a power of two above the 48-frame limit

    FrameQueue();
    bool TryPush(const QueuedSamples& item);
    bool TryPop(QueuedSamples& item);

private:
    struct Cell {
        std::atomic<uint32_t> sequence;
        QueuedSamples item;
    };
    std::array<Cell, Capacity> cells;
    alignas(64) std::atomic<uint32_t> enqueuePos{0};
    alignas(64) std::atomic<uint32_t> dequeuePos{0};
};

} // namespace ostra
