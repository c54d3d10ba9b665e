/*
 * Allocates one fixed 256-byte block per buffer (32 frames of 2 floats of 4 bytes) and keeps it
 * through reuse, so only the frame count varies.
 */
#include "platform/audio/AlignedAudioBuffer.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/audio/AlignedAudioBufferPool.h"

namespace ostra {

AlignedAudioBuffer::AlignedAudioBuffer(int32_t numFrames, bool clear)
{
    data_ = static_cast<float*>(std::aligned_alloc(Alignment, SizeInBytes));
    if (!data_)
        throw std::bad_alloc();
    SetNumFrames(numFrames);
    if (clear)
        Clear();
}

void AlignedAudioBuffer::SetNumFrames(int32_t numFrames)
{
    numFrames_ = std::clamp(numFrames, 0, MaxFrames);
}

void AlignedAudioBuffer::Release()
{
    // Acquire-release ordering lets the thread that drops the last reference see the other
    // holders' writes; the count is then 0, as the pool's Get asserts.
    const int32_t previous = refCount_.fetch_sub(1, std::memory_order_acq_rel);
    assert(previous > 0 && "audio buffer released more often than referenced");
    if (previous == 1)
        AlignedAudioBufferPool::Free(this);
}

void AlignedAudioBuffer::Clear()
{
    std::memset(data_, 0, SizeInBytes);
}

void AlignedAudioBuffer::Dispose()
{
    std::free(data_);
    data_ = nullptr;
}

} // namespace ostra
