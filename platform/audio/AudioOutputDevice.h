#pragma once
// One open output stream of the audio back end. Frames are interleaved
// floats; the capacity is what can be written now, and it equals
// BufferLengthInFrames exactly when everything written has been played.
// Only the stream thread writes, asks for capacity and starts; Stop may
// come from another thread once that thread has ended.
#include <cstdint>

namespace ostra {

class AudioOutputDevice {
public:
    virtual ~AudioOutputDevice() = default;

    virtual int32_t BufferLengthInFrames() const = 0;
    virtual int32_t Channels() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual int32_t FrameCapacity() = 0;
    // At most FrameCapacity() frames.
    virtual void WriteFrames(int32_t frameCount, const float* interleaved) = 0;
};

} // namespace ostra
