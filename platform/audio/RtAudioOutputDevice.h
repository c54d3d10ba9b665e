#pragma once
// An output stream on the system's sound card through RtAudio. RtAudio pulls
// audio from its own callback; written frames wait in a single-producer,
// single-consumer ring in between, whose free room is the capacity.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioOutputDevice.h"

class RtAudio;

namespace ostra {

class RtAudioOutputDevice : public AudioOutputDevice {
public:
    // None when no output device can be opened.
    static std::unique_ptr<RtAudioOutputDevice> Open(int32_t sampleRate, int32_t channels,
                                                     int32_t bufferLengthInFrames);
    ~RtAudioOutputDevice() override;

    int32_t BufferLengthInFrames() const override { return bufferLength_; }
    int32_t Channels() const override { return channels_; }
    void Start() override;
    void Stop() override;
    int32_t FrameCapacity() override;
    void WriteFrames(int32_t frameCount, const float* interleaved) override;

private:
    RtAudioOutputDevice(int32_t channels, int32_t bufferLengthInFrames);
    static int Callback(void* output, void* input, unsigned int frames, double time, unsigned int status,
                        void* self);
    void Render(float* output, unsigned int frames);

    std::unique_ptr<RtAudio> audio_;
    int32_t channels_;
    int32_t bufferLength_;
    std::vector<float> ring_;
    // Frame counters that only grow; the difference is what waits to play.
    std::atomic<int64_t> written_{0};
    std::atomic<int64_t> played_{0};
};

} // namespace ostra
