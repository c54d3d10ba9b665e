#include "platform/audio/NullAudioOutputDevice.h"

#include <algorithm>

namespace ostra {

NullAudioOutputDevice::NullAudioOutputDevice(int32_t sampleRate, int32_t channels, int32_t bufferLengthInFrames)
    : sampleRate_(std::max(sampleRate, 1)), channels_(channels), bufferLength_(std::max(bufferLengthInFrames, 1))
{
}

void NullAudioOutputDevice::Start()
{
    std::lock_guard lock(mutex_);
    if (running_)
        return;
    running_ = true;
    startTime_ = Clock::now();
    framesSinceStart_ = 0;
}

void NullAudioOutputDevice::Stop()
{
    std::lock_guard lock(mutex_);
    AdvanceToNow();
    running_ = false;
    // A stopped device drops what it still held, like a real one.
    queuedFrames_ = 0;
}

int32_t NullAudioOutputDevice::FrameCapacity()
{
    std::lock_guard lock(mutex_);
    AdvanceToNow();
    return int32_t(bufferLength_ - queuedFrames_);
}

void NullAudioOutputDevice::WriteFrames(int32_t frameCount, const float*)
{
    std::lock_guard lock(mutex_);
    AdvanceToNow();
    queuedFrames_ = std::min<int64_t>(queuedFrames_ + std::max(frameCount, 0), bufferLength_);
}

int64_t NullAudioOutputDevice::FramesPlayed()
{
    std::lock_guard lock(mutex_);
    AdvanceToNow();
    return framesPlayed_;
}

void NullAudioOutputDevice::AdvanceToNow()
{
    if (!running_)
        return;
    // The device clock runs whether or not there is audio to play (an empty
    // buffer plays silence), as a sound card's does.
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - startTime_).count();
    const int64_t total = int64_t((__int128)elapsed * sampleRate_ / 1000000000);
    const int64_t step = total - framesSinceStart_;
    framesSinceStart_ = total;
    const int64_t played = std::min(step, queuedFrames_);
    queuedFrames_ -= played;
    framesPlayed_ += played;
}

} // namespace ostra
