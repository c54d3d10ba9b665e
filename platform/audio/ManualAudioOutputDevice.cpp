/*
 * Keeps the capacity, call counts and first samples under one mutex and signals a condition
 * variable after each change, so a test thread can wait for what the stream thread does. Capacity
 * does not move with time, Start or Stop, only through writes and SetFrameCapacity. Counts run
 * from construction and are never reset, so waiting for a number already reached returns at once.
 */
#include "platform/audio/ManualAudioOutputDevice.h"

#include <algorithm>

namespace ostra {

ManualAudioOutputDevice::ManualAudioOutputDevice(int32_t channels, int32_t bufferLengthInFrames,
                                                 int32_t initialCapacity)
    : channels_(channels), bufferLength_(bufferLengthInFrames), capacity_(initialCapacity)
{
}

void ManualAudioOutputDevice::Start()
{
    std::lock_guard lock(mutex_);
    ++counts_.starts;
    changed_.notify_all();
}

void ManualAudioOutputDevice::Stop()
{
    std::lock_guard lock(mutex_);
    ++counts_.stops;
    changed_.notify_all();
}

int32_t ManualAudioOutputDevice::FrameCapacity()
{
    std::lock_guard lock(mutex_);
    ++counts_.capacityPolls;
    // The start count never falls, so polls made after a later Stop are included.
    if (counts_.starts > 0)
        ++counts_.pollsAfterStart;
    changed_.notify_all();
    return capacity_;
}

void ManualAudioOutputDevice::WriteFrames(int32_t frameCount, const float* interleaved)
{
    std::lock_guard lock(mutex_);
    counts_.writeSizes.push_back(frameCount);
    // A null or empty write records 0, so this list and writeSizes keep matching indexes.
    firstSamples_.push_back(interleaved && frameCount > 0 ? interleaved[0] : 0.0f);
    capacity_ = std::max(capacity_ - frameCount, 0);
    changed_.notify_all();
}

void ManualAudioOutputDevice::SetFrameCapacity(int32_t capacity)
{
    std::lock_guard lock(mutex_);
    capacity_ = capacity;
    changed_.notify_all();
}

ManualAudioOutputDevice::Counts ManualAudioOutputDevice::Snapshot()
{
    std::lock_guard lock(mutex_);
    return counts_;
}

std::vector<float> ManualAudioOutputDevice::FirstSamples()
{
    std::lock_guard lock(mutex_);
    return firstSamples_;
}

template <typename Predicate>
bool ManualAudioOutputDevice::WaitFor(Predicate predicate, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // The predicate runs with the mutex held, so it reads counts_ directly and must not call
    // Snapshot, which would lock again.
    return changed_.wait_for(lock, timeout, [&] { return predicate(); });
}

bool ManualAudioOutputDevice::WaitForWrites(size_t count, std::chrono::milliseconds timeout)
{
    return WaitFor([&] { return counts_.writeSizes.size() >= count; }, timeout);
}

bool ManualAudioOutputDevice::WaitForPolls(int32_t count, std::chrono::milliseconds timeout)
{
    return WaitFor([&] { return counts_.capacityPolls >= count; }, timeout);
}

bool ManualAudioOutputDevice::WaitForStops(int32_t count, std::chrono::milliseconds timeout)
{
    return WaitFor([&] { return counts_.stops >= count; }, timeout);
}

} // namespace ostra
