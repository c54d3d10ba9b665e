#pragma once
// The device used when the machine has no audio output: it plays nothing
// but consumes written frames at the sample rate, so a stream on it runs
// in real time exactly as on a sound card.
#include <chrono>
#include <cstdint>
#include <mutex>

#include "platform/audio/AudioOutputDevice.h"

namespace ostra {

class NullAudioOutputDevice : public AudioOutputDevice {
public:
    using Clock = std::chrono::steady_clock;

    NullAudioOutputDevice(int32_t sampleRate, int32_t channels, int32_t bufferLengthInFrames);

    int32_t BufferLengthInFrames() const override { return bufferLength_; }
    int32_t Channels() const override { return channels_; }
    void Start() override;
    void Stop() override;
    int32_t FrameCapacity() override;
    void WriteFrames(int32_t frameCount, const float* interleaved) override;

    // Frames consumed since construction (for tests and diagnostics).
    int64_t FramesPlayed();

private:
    void AdvanceToNow();

    std::mutex mutex_;
    int32_t sampleRate_;
    int32_t channels_;
    int32_t bufferLength_;
    bool running_ = false;
    int64_t queuedFrames_ = 0;
    int64_t framesPlayed_ = 0;
    // Time consumed so far, kept as the instant up to which frames have been
    // counted, so rounding never accumulates.
    Clock::time_point startTime_{};
    int64_t framesSinceStart_ = 0;
};

} // namespace ostra
