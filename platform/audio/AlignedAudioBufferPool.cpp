/*
 * Hands out buffers from a lock-free free list and allocates only when that list is empty. Get
 * raises the reference count from 0 to 1; the Release that brings it back to 0 calls Free, which
 * queues the buffer again.
 */
#include "platform/audio/AlignedAudioBufferPool.h"

#include <atomic>
#include <cassert>

#include "platform/audio/AlignedAudioBuffer.h"
#include "platform/audio/BoundedConcurrentQueue.h"

namespace ostra {

namespace {

// Three streams with a queue of 64 each, plus what the oscilloscope holds,
// stay far below this; a buffer freed into a full pool is deleted instead.
constexpr size_t kPoolCapacity = 4096;

struct Pool {
    BoundedConcurrentQueue<AlignedAudioBuffer*> FreeBuffers{kPoolCapacity};
    std::atomic<int32_t> freeCount{0};

    // Deletes only the buffers waiting in the queue; those still referenced are not in it.
    ~Pool()
    {
        AlignedAudioBuffer* buffer = nullptr;
        while (FreeBuffers.TryPop(buffer))
            delete buffer;
    }
};

Pool& ThePool()
{
    static Pool pool;
    return pool;
}

} // namespace

AlignedAudioBuffer* AlignedAudioBufferPool::Get(int32_t numFrames, bool clear)
{
    Pool& pool = ThePool();
    AlignedAudioBuffer* buffer = nullptr;
    if (pool.FreeBuffers.TryPop(buffer)) {
        // Changed after the queue operation, not together with it, so a concurrent FreeCount can
        // be briefly off.
        pool.freeCount.fetch_sub(1, std::memory_order_relaxed);
        buffer->SetNumFrames(numFrames);
        // Without clear, a recycled buffer still holds its earlier samples, which the caller must
        // overwrite.
        if (clear)
            buffer->Clear();
    } else {
        buffer = new AlignedAudioBuffer(numFrames, clear);
    }
    assert(buffer->RefCount() == 0 && "a pooled buffer is still referenced");
    buffer->AddRef();
    return buffer;
}

void AlignedAudioBufferPool::Free(AlignedAudioBuffer* buffer)
{
    Pool& pool = ThePool();
    if (pool.FreeBuffers.TryPush(buffer))
        pool.freeCount.fetch_add(1, std::memory_order_relaxed);
    else
        delete buffer;
}

int32_t AlignedAudioBufferPool::FreeCount()
{
    return ThePool().freeCount.load(std::memory_order_relaxed);
}

} // namespace ostra
