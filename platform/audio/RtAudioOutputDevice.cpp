#include "platform/audio/RtAudioOutputDevice.h"

#include <algorithm>
#include <cstring>

#include <rtaudio/RtAudio.h>

#include "platform/audio/QuietAlsa.h"

namespace ostra {

namespace {

// The device period: short enough for low latency, never longer than half
// the buffer so the buffer can hold two periods.
unsigned int PeriodFrames(int32_t bufferLength)
{
    return unsigned(std::clamp(bufferLength / 2, 32, 256));
}

// ALSA's "default" device follows the desktop's choice of output (a sound
// server, when one runs); the first card is the fallback.
unsigned int DefaultOutputDevice(RtAudio& audio)
{
    const unsigned int count = audio.getDeviceCount();
    for (unsigned int id = 0; id < count; ++id) {
        const RtAudio::DeviceInfo info = audio.getDeviceInfo(id);
        if (info.name == "default" && info.outputChannels > 0)
            return id;
    }
    return audio.getDefaultOutputDevice();
}

} // namespace

RtAudioOutputDevice::RtAudioOutputDevice(int32_t channels, int32_t bufferLengthInFrames)
    : channels_(channels), bufferLength_(bufferLengthInFrames), ring_(size_t(bufferLengthInFrames) * size_t(channels))
{
}

RtAudioOutputDevice::~RtAudioOutputDevice()
{
    try {
        if (audio_ && audio_->isStreamOpen()) {
            if (audio_->isStreamRunning())
                audio_->abortStream();
            audio_->closeStream();
        }
    } catch (...) {
        // Closing a stream whose device has gone away may fail; nothing is left to do.
    }
}

std::unique_ptr<RtAudioOutputDevice> RtAudioOutputDevice::Open(int32_t sampleRate, int32_t channels,
                                                               int32_t bufferLengthInFrames)
{
    std::unique_ptr<RtAudioOutputDevice> device(new RtAudioOutputDevice(channels, bufferLengthInFrames));
    QuietAlsa quiet;
    try {
        device->audio_ = std::make_unique<RtAudio>(RtAudio::LINUX_ALSA);
        device->audio_->showWarnings(false);
        if (device->audio_->getDeviceCount() == 0)
            return nullptr;
        RtAudio::StreamParameters parameters;
        parameters.deviceId = DefaultOutputDevice(*device->audio_);
        parameters.nChannels = unsigned(channels);
        RtAudio::StreamOptions options;
        options.flags = RTAUDIO_SCHEDULE_REALTIME;
        options.streamName = "OstraStudio";
        unsigned int period = PeriodFrames(bufferLengthInFrames);
        device->audio_->openStream(&parameters, nullptr, RTAUDIO_FLOAT32, unsigned(sampleRate), &period,
                                   &RtAudioOutputDevice::Callback, device.get(), &options);
        if (!device->audio_->isStreamOpen())
            return nullptr;
    } catch (...) {
        return nullptr;
    }
    return device;
}

void RtAudioOutputDevice::Start()
{
    try {
        if (!audio_->isStreamRunning())
            audio_->startStream();
    } catch (...) {
        // A device that cannot start plays nothing; the capacity then stays
        // low and the stream thread keeps polling until it is stopped.
    }
}

void RtAudioOutputDevice::Stop()
{
    try {
        if (audio_->isStreamRunning())
            audio_->stopStream();
    } catch (...) {
    }
    // What was not played is dropped, so the next start begins empty.
    played_.store(written_.load(std::memory_order_acquire), std::memory_order_release);
}

int32_t RtAudioOutputDevice::FrameCapacity()
{
    const int64_t queued = written_.load(std::memory_order_relaxed) - played_.load(std::memory_order_acquire);
    return int32_t(bufferLength_ - std::clamp<int64_t>(queued, 0, bufferLength_));
}

void RtAudioOutputDevice::WriteFrames(int32_t frameCount, const float* interleaved)
{
    frameCount = std::clamp(frameCount, 0, FrameCapacity());
    int64_t position = written_.load(std::memory_order_relaxed);
    for (int32_t frame = 0; frame < frameCount; ++frame, ++position) {
        float* slot = &ring_[size_t(position % bufferLength_) * size_t(channels_)];
        std::memcpy(slot, interleaved + size_t(frame) * size_t(channels_), sizeof(float) * size_t(channels_));
    }
    written_.store(position, std::memory_order_release);
}

int RtAudioOutputDevice::Callback(void* output, void*, unsigned int frames, double, unsigned int, void* self)
{
    static_cast<RtAudioOutputDevice*>(self)->Render(static_cast<float*>(output), frames);
    return 0;
}

void RtAudioOutputDevice::Render(float* output, unsigned int frames)
{
    int64_t position = played_.load(std::memory_order_relaxed);
    const int64_t available = written_.load(std::memory_order_acquire) - position;
    const unsigned int ready = unsigned(std::clamp<int64_t>(available, 0, frames));
    for (unsigned int frame = 0; frame < ready; ++frame, ++position) {
        const float* slot = &ring_[size_t(position % bufferLength_) * size_t(channels_)];
        std::memcpy(output + size_t(frame) * size_t(channels_), slot, sizeof(float) * size_t(channels_));
    }
    // An underrun plays silence.
    std::memset(output + size_t(ready) * size_t(channels_), 0, sizeof(float) * size_t(channels_) * (frames - ready));
    played_.store(position, std::memory_order_release);
}

} // namespace ostra
