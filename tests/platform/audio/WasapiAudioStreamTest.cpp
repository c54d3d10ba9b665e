// The stream thread against a hand-driven device: what it asks the producer
// for, what it writes, when it starts the device, and how it ends.
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AlignedAudioBuffer.h"
#include "platform/audio/AlignedAudioBufferPool.h"
#include "platform/audio/AudioBufferQueue.h"
#include "platform/audio/ManualAudioOutputDevice.h"
#include "platform/audio/WasapiAudioStream.h"

namespace ostra {
namespace {

using namespace std::chrono_literals;

// Delivers a scripted number of buffers per call, each stamped with its
// sequence number in the first sample, and records what it was asked for.
class ScriptedProducer {
public:
    // Entry n of the script is the number of buffers for call n. With finishOnLastCall, the call
    // that uses the last entry also reports the end of the stream.
    ScriptedProducer(std::vector<int> buffersPerCall, bool finishOnLastCall = false)
        : script_(std::move(buffersPerCall)), finishOnLast_(finishOnLastCall)
    {
    }

    GetBufferDataCallback Callback()
    {
        // Runs on the stream's thread, so the lock guards the records against the getters called
        // by the test. The lambda holds a bare pointer to the producer and must not run once that
        // is gone.
        return [this](int32_t wanted, AudioBufferQueue& queue) {
            std::lock_guard lock(mutex_);
            // Linux limits thread names to 16 bytes including the terminator.
            char name[16] = {};
            pthread_getname_np(pthread_self(), name, sizeof(name));
            threadName_ = name;
            wanted_.push_back(wanted);
            const size_t call = wanted_.size() - 1;
            // Calls past the end of the script deliver nothing, which leaves the stream with only
            // what it has queued.
            const int count = call < script_.size() ? script_[call] : 0;
            for (int i = 0; i < count; ++i) {
                AlignedAudioBuffer* buffer = AlignedAudioBufferPool::Get(32, true);
                buffer->Data()[0] = float(next_++);
                // No extra reference is taken for this record, so the counts read later are those
                // of the stream alone.
                delivered_.push_back(buffer);
                EXPECT_TRUE(queue.Enqueue(buffer));
            }
            return finishOnLast_ && call + 1 >= script_.size();
        };
    }

    std::vector<int32_t> Wanted()
    {
        std::lock_guard lock(mutex_);
        return wanted_;
    }
    std::string ThreadName()
    {
        std::lock_guard lock(mutex_);
        return threadName_;
    }
    // Buffers still referenced by someone (the stream's local queue).
    int StillReferenced()
    {
        std::lock_guard lock(mutex_);
        int count = 0;
        for (AlignedAudioBuffer* buffer : delivered_)
            count += buffer->RefCount() > 0 ? 1 : 0;
        return count;
    }

private:
    std::mutex mutex_;
    std::vector<int> script_;
    bool finishOnLast_;
    std::vector<int32_t> wanted_;
    std::vector<AlignedAudioBuffer*> delivered_;
    int next_ = 0;
    std::string threadName_;
};

struct StreamOnManualDevice {
    explicit StreamOnManualDevice(int32_t bufferLength, int32_t initialCapacity)
    {
        // The stream takes ownership of the device, so the raw pointer is saved before the move
        // and is valid only while the stream lives.
        auto owned = std::make_unique<ManualAudioOutputDevice>(2, bufferLength, initialCapacity);
        device = owned.get();
        stream = WasapiAudioStream::Create(std::move(owned), 48000, true);
    }
    ManualAudioOutputDevice* device;
    std::unique_ptr<WasapiAudioStream> stream;
};

TEST(WasapiAudioStream, FillSizesWriteCountsAndStartAfterFirstWrite)
{
    StreamOnManualDevice s(1024, 33);
    ScriptedProducer producer({3, 2});
    // -1 stands for a callback that never ran, which a plain 0 could not be told apart from.
    std::atomic<int> startsSeenByStartingCallback{-1};
    ManualAudioOutputDevice* device = s.device;
    s.stream->Start(producer.Callback(), [&] { startsSeenByStartingCallback = device->Snapshot().starts; });
    EXPECT_TRUE(s.stream->IsPlaying());

    // 33 frames free: asked for 33, three buffers delivered, one fits.
    ASSERT_TRUE(device->WaitForWrites(1));
    // Three further polls give the thread the chance to write or ask too much, so the checks below
    // also show what it did not do.
    ASSERT_TRUE(device->WaitForPolls(device->Snapshot().capacityPolls + 3));
    EXPECT_EQ(producer.Wanted(), (std::vector<int32_t>{33}));
    EXPECT_EQ(device->Snapshot().starts, 1);
    EXPECT_EQ(startsSeenByStartingCallback.load(), 0) << "the starting callback runs before the device starts";
    EXPECT_EQ(producer.ThreadName(), "WasapiStream");

    // 100 frames free with two buffers queued: asked for 36, two more
    // delivered, three written while the capacity lasts.
    device->SetFrameCapacity(100);
    // 100 free frames less two queued buffers of 32 leave the 36 asked for. Four buffers are then
    // queued; three take 96 frames, and the last stays behind because only 4 are free. That makes
    // four writes in all.
    ASSERT_TRUE(device->WaitForWrites(4));
    ASSERT_TRUE(device->WaitForPolls(device->Snapshot().capacityPolls + 3));
    EXPECT_EQ(producer.Wanted(), (std::vector<int32_t>{33, 36}));
    EXPECT_EQ(device->Snapshot().writeSizes, (std::vector<int32_t>{32, 32, 32, 32}));
    EXPECT_EQ(device->FirstSamples(), (std::vector<float>{0, 1, 2, 3})) << "buffers are written oldest first";

    // Exactly 32 frames free is not enough: the thread only polls.
    device->SetFrameCapacity(32);
    // There is still one buffer queued, so the missing write is due to the capacity and not to a
    // lack of data.
    ASSERT_TRUE(device->WaitForPolls(device->Snapshot().capacityPolls + 5));
    EXPECT_EQ(producer.Wanted().size(), 2u);
    EXPECT_EQ(device->Snapshot().writeSizes.size(), 4u);

    s.stream->Stop();
    EXPECT_FALSE(s.stream->IsPlaying());
    EXPECT_EQ(device->Snapshot().stops, 1);
    EXPECT_EQ(device->Snapshot().starts, 1);
    EXPECT_EQ(producer.StillReferenced(), 0) << "the buffer left in the local queue is released";
}

TEST(WasapiAudioStream, ProducerFinishedOnFirstCallIsWrittenDrainedAndStopped)
{
    StreamOnManualDevice s(256, 256);
    // The only call delivers two buffers and reports the end at once, so both must still be
    // written and the device started after the producer has finished.
    ScriptedProducer producer({2}, true);
    s.stream->Start(producer.Callback(), {});
    ASSERT_TRUE(s.device->WaitForWrites(2));
    // Still draining: the device holds 64 unplayed frames.
    ASSERT_TRUE(s.device->WaitForPolls(s.device->Snapshot().capacityPolls + 3));
    EXPECT_EQ(s.device->Snapshot().starts, 1);
    EXPECT_EQ(s.device->Snapshot().stops, 0);
    EXPECT_TRUE(s.stream->IsPlaying());

    // Playing everything lets the drain end, and the stream's own thread then stops the device
    // without a call to Stop.
    s.device->PlayAll();
    ASSERT_TRUE(s.device->WaitForStops(1));
    EXPECT_FALSE(s.stream->IsPlaying());
    // Once the producer has reported the end it is not asked again, even though the device had
    // free frames while draining.
    EXPECT_EQ(producer.Wanted(), (std::vector<int32_t>{256}));

    // A later Stop finds the stream already stopped and stops nothing twice.
    s.stream->Stop();
    EXPECT_EQ(s.device->Snapshot().stops, 1);
}

TEST(WasapiAudioStream, StopDuringDrainOfADeviceThatStoppedConsumingReturnsPromptly)
{
    StreamOnManualDevice s(48000, 48000);  // a one-second buffer that never plays
    ScriptedProducer producer({1}, true);
    s.stream->Start(producer.Callback(), {});
    ASSERT_TRUE(s.device->WaitForWrites(1));
    ASSERT_TRUE(s.device->WaitForPolls(s.device->Snapshot().capacityPolls + 3));

    const auto before = std::chrono::steady_clock::now();
    s.stream->Stop();
    const auto took = std::chrono::steady_clock::now() - before;
    // The limit is half the length of the buffer, so a Stop that waited for a full buffer's time
    // would fail here.
    EXPECT_LT(took, 500ms) << "the drain wait honours the stop request";
    EXPECT_FALSE(s.stream->IsPlaying());
    EXPECT_EQ(s.device->Snapshot().stops, 1);
}

TEST(WasapiAudioStream, FinishedStreamOnAStalledDeviceStopsItselfAfterTheStallLimit)
{
    StreamOnManualDevice s(480, 480);  // 10 ms of buffer
    ScriptedProducer producer({1}, true);
    s.stream->Start(producer.Callback(), {});
    ASSERT_TRUE(s.device->WaitForWrites(1));
    // The device never plays its 32 frames, so only the stall limit can end the drain. The extra 2
    // s are slack for a busy machine.
    EXPECT_TRUE(s.device->WaitForStops(1, s.stream->DrainStallLimit() + 2s));
    EXPECT_FALSE(s.stream->IsPlaying());
}

TEST(WasapiAudioStream, StartsAgainAfterStopWithOneThreadAtATime)
{
    StreamOnManualDevice s(1024, 1024);
    std::atomic<int> concurrent{0};
    std::atomic<int> maxConcurrent{0};
    auto fill = [&](int32_t, AudioBufferQueue& queue) {
        // Counts the threads inside the callback at this moment; a replaced thread still running
        // beside its successor could raise it to 2.
        const int now = ++concurrent;
        maxConcurrent = std::max(maxConcurrent.load(), now);
        queue.Enqueue(AlignedAudioBufferPool::Get(32, true));
        --concurrent;
        return false;
    };
    for (int round = 0; round < 3; ++round) {
        // The device's records add up over the rounds, so each round waits for two writes beyond
        // those already there.
        const size_t writesBefore = s.device->Snapshot().writeSizes.size();
        s.device->SetFrameCapacity(1024);
        s.stream->Start(fill, {});
        ASSERT_TRUE(s.device->WaitForWrites(writesBefore + 2));
        s.stream->Start(fill, {});  // a Start while playing replaces the thread
        s.stream->Stop();
        EXPECT_FALSE(s.stream->IsPlaying());
    }
    EXPECT_EQ(maxConcurrent.load(), 1);
    // A replaced thread may end before its first write, giving a stop without a start. The
    // reverse, a start left without a stop, is not allowed.
    EXPECT_GE(s.device->Snapshot().stops, s.device->Snapshot().starts);
}

TEST(WasapiAudioStream, CreateRaisesBufferSizeAndReportsTheDeviceLength)
{
    // A requested length of 0 is raised to a usable one, and creating the stream does not start
    // it.
    auto stream = WasapiAudioStream::Create(48000, true, 0);
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->Stereo());
    EXPECT_TRUE(stream->RecreateOnDeviceChanged());
    EXPECT_GE(stream->ExpectedBufferFrameCount(), 64);
    EXPECT_FALSE(stream->IsPlaying());
}

} // namespace
} // namespace ostra
