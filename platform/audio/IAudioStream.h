#pragma once
// An output stream as the players see it.
#include <cstdint>
#include <functional>

namespace ostra {

class AudioBufferQueue;

// Appends produced buffers to the queue; true when the producer has
// finished and no more audio will come.
using GetBufferDataCallback = std::function<bool(int32_t wantedFrames, AudioBufferQueue& queue)>;
// Called once just before the device starts.
using StreamStartingCallback = std::function<void()>;

class IAudioStream {
public:
    virtual ~IAudioStream() = default;

    virtual bool IsPlaying() const = 0;
    virtual bool Stereo() const = 0;
    virtual bool RecreateOnDeviceChanged() const = 0;
    virtual int32_t ExpectedBufferFrameCount() const = 0;
    virtual void Start(GetBufferDataCallback fill, StreamStartingCallback starting) = 0;
    virtual void Stop() = 0;
};

} // namespace ostra
