#pragma once
// Chooses and opens output devices: the sound card through RtAudio when one
// can be opened, otherwise a null device that keeps real time, so players
// behave the same on a machine without audio. Tests may install their own
// factory.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio/AudioOutputDevice.h"

namespace ostra {

class AudioOutputBackend {
public:
    using DeviceFactory =
        std::function<std::unique_ptr<AudioOutputDevice>(int32_t sampleRate, int32_t channels, int32_t bufferSize)>;

    // Device length in frames for a requested buffer size, which counts
    // milliseconds (at least 64 frames, two audio frames, so a fill always fits).
    static int32_t BufferLengthInFrames(int32_t sampleRate, int32_t bufferSize);

    // Never none: falls back to the null device.
    static std::unique_ptr<AudioOutputDevice> CreateDevice(int32_t sampleRate, int32_t channels, int32_t bufferSize);

    // An empty factory restores the default choice.
    static void SetDeviceFactory(DeviceFactory factory);
    // Lets tests and headless runs skip the sound card.
    static void SetUseNullDevice(bool useNull);
};

} // namespace ostra
