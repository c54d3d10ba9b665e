#pragma once
// A device driven by hand, for deterministic tests of the stream thread:
// the test sets the capacity, writes lower it, and every call is recorded.
// Waiters can block until a number of writes or capacity polls happened.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/AudioOutputDevice.h"

namespace ostra {

class ManualAudioOutputDevice : public AudioOutputDevice {
public:
    struct Counts {
        int32_t capacityPolls = 0;
        int32_t starts = 0;
        int32_t stops = 0;
        std::vector<int32_t> writeSizes;
        // Capacity polls that happened after the first start.
        int32_t pollsAfterStart = 0;
    };

    ManualAudioOutputDevice(int32_t channels, int32_t bufferLengthInFrames, int32_t initialCapacity);

    int32_t BufferLengthInFrames() const override { return bufferLength_; }
    int32_t Channels() const override { return channels_; }
    void Start() override;
    void Stop() override;
    int32_t FrameCapacity() override;
    void WriteFrames(int32_t frameCount, const float* interleaved) override;

    void SetFrameCapacity(int32_t capacity);
    // As a device that has played everything.
    void PlayAll() { SetFrameCapacity(bufferLength_); }
    Counts Snapshot();
    // The first sample of every write, so tests can tell buffers apart.
    std::vector<float> FirstSamples();

    // True when the condition held before the timeout.
    bool WaitForWrites(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    bool WaitForPolls(int32_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    bool WaitForStops(int32_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5));

private:
    template <typename Predicate>
    bool WaitFor(Predicate predicate, std::chrono::milliseconds timeout);

    std::mutex mutex_;
    std::condition_variable changed_;
    int32_t channels_;
    int32_t bufferLength_;
    int32_t capacity_;
    Counts counts_;
    std::vector<float> firstSamples_;
};

} // namespace ostra
