// Buffers cross threads only through the pool and their reference counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "platform/audio/AlignedAudioBuffer.h"
#include "platform/audio/AlignedAudioBufferPool.h"
#include "platform/audio/BoundedConcurrentQueue.h"

namespace ostra {
namespace {

TEST(AlignedAudioBufferPool, BuffersAreAlignedRecycledAndClearedOnRequest)
{
    // Get hands over a buffer that already carries the caller's reference. Frames are stereo, so
    // 32 of them make 64 floats.
    AlignedAudioBuffer* buffer = AlignedAudioBufferPool::Get(32, true);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer->Data()) % 16, 0u);
    EXPECT_EQ(buffer->RefCount(), 1);
    EXPECT_EQ(buffer->Span().size(), 64u);
    for (float sample : buffer->Span())
        EXPECT_EQ(sample, 0.0f);
    // Leaves a mark in the last float, which shows later if a recycled block is cleared only in
    // part.
    buffer->Data()[63] = 1.0f;

    // A second reader keeps it out of the pool until it lets go too.
    buffer->AddRef();
    buffer->Release();
    EXPECT_EQ(buffer->RefCount(), 1);
    buffer->Release();
    // Reading the count after the last Release relies on the pool keeping the block allocated.
    EXPECT_EQ(buffer->RefCount(), 0);

    AlignedAudioBuffer* again = AlignedAudioBufferPool::Get(16, true);
    EXPECT_EQ(again->NumFrames(), 16);
    EXPECT_EQ(again->Span().size(), 32u);
    // Index 63 is past the 32 floats in use but still inside the block. Clearing only the
    // requested part could leave the old 1.0 for a later, longer use.
    EXPECT_EQ(again->Data()[63], 0.0f) << "cleared over the whole block";
    again->Release();
}

TEST(AlignedAudioBufferPool, ThreadsSharingThePoolNeverGetTheSameBufferTwice)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    std::vector<std::thread> threads;
    std::atomic<int> collisions{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                AlignedAudioBuffer* a = AlignedAudioBufferPool::Get(32, false);
                AlignedAudioBuffer* b = AlignedAudioBufferPool::Get(32, false);
                // Each thread holds two buffers at once. One handed out twice would appear as
                // equal pointers or as a count that another holder had changed.
                if (a == b || a->RefCount() != 1 || b->RefCount() != 1)
                    ++collisions;
                a->Release();
                b->Release();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(collisions.load(), 0);
}

TEST(BoundedConcurrentQueue, KeepsOrderAndRefusesWhenFull)
{
    BoundedConcurrentQueue<int> queue(4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(queue.TryPush(i));
    // The refused value must leave the queue untouched, so the pops below still return 0 to 3 and
    // then nothing.
    EXPECT_FALSE(queue.TryPush(99));
    int value = -1;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(queue.TryPop(value));
        EXPECT_EQ(value, i);
    }
    EXPECT_FALSE(queue.TryPop(value));
}

} // namespace
} // namespace ostra
