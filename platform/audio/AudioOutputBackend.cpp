/*
 * Turns a requested length in milliseconds into frames and tries the device sources in order: the
 * installed factory, RtAudio, then the null device. A source that yields nothing passes control to
 * the next.
 */
#include "platform/audio/AudioOutputBackend.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform/audio/NullAudioOutputDevice.h"
#include "platform/audio/RtAudioOutputDevice.h"

namespace ostra {

namespace {

std::mutex factoryMutex;
AudioOutputBackend::DeviceFactory customFactory;
std::atomic<bool> useNullDevice{false};

} // namespace

int32_t AudioOutputBackend::BufferLengthInFrames(int32_t sampleRate, int32_t bufferSize)
{
    // Multiplied in 64 bits so the product cannot overflow; 44100 Hz and 40 ms give 1764 frames,
    // while 48000 Hz and 1 ms give 48, raised to 64.
    const int64_t frames = int64_t(std::max(sampleRate, 1)) * std::max(bufferSize, 1) / 1000;
    return int32_t(std::clamp<int64_t>(frames, 64, 1 << 20));
}

std::unique_ptr<AudioOutputDevice> AudioOutputBackend::CreateDevice(int32_t sampleRate, int32_t channels,
                                                                    int32_t bufferSize)
{
    {
        // Held while the factory runs, so a factory must not call SetDeviceFactory. It receives
        // milliseconds, not frames.
        std::lock_guard lock(factoryMutex);
        if (customFactory)
            if (auto device = customFactory(sampleRate, channels, bufferSize))
                return device;
    }
    const int32_t frames = BufferLengthInFrames(sampleRate, bufferSize);
    if (!useNullDevice.load())
        if (auto device = RtAudioOutputDevice::Open(sampleRate, channels, frames))
            return device;
    return std::make_unique<NullAudioOutputDevice>(sampleRate, channels, frames);
}

void AudioOutputBackend::SetDeviceFactory(DeviceFactory factory)
{
    std::lock_guard lock(factoryMutex);
    customFactory = std::move(factory);
}

void AudioOutputBackend::SetUseNullDevice(bool useNull)
{
    useNullDevice = useNull;
}

} // namespace ostra
