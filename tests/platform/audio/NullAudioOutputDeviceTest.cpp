// The device of machines without a sound card keeps real time, so a stream
// on it is paced exactly as on a card.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/audio/AlignedAudioBufferPool.h"
#include "platform/audio/AudioBufferQueue.h"
#include "platform/audio/AudioOutputBackend.h"
#include "platform/audio/NullAudioOutputDevice.h"
#include "platform/audio/WasapiAudioStream.h"

namespace ostra {
namespace {

using Clock = std::chrono::steady_clock;

struct CountingProducer {
    std::atomic<int64_t> frames{0};

    GetBufferDataCallback Callback()
    {
        return [this](int32_t wanted, AudioBufferQueue& queue) {
            for (int32_t produced = 0; produced < wanted; produced += 32) {
                queue.Enqueue(AlignedAudioBufferPool::Get(32, true));
                frames += 32;
            }
            return false;
        };
    }
};

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Produced frames over a measured interval after a warm-up, against the
// clock. The device buffer is full at both ends of the interval, so what was
// produced in it is what the device consumed. 2.5 s keeps the test short;
// the buffer's fill varies by under 100 frames, 0.1% of the interval.
TEST(NullAudioOutputDevice, StreamKeepsRealTimeWithinTwoPercent)
{
    auto device = std::make_unique<NullAudioOutputDevice>(48000, 2, 1440);
    NullAudioOutputDevice* null = device.get();
    auto stream = WasapiAudioStream::Create(std::move(device), 48000, true);
    CountingProducer producer;
    stream->Start(producer.Callback(), {});

    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto t0 = Clock::now();
    const int64_t f0 = producer.frames.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const auto t1 = Clock::now();
    const int64_t f1 = producer.frames.load();
    stream->Stop();

    const double expected = Seconds(t1 - t0) * 48000.0;
    const double produced = double(f1 - f0);
    EXPECT_NEAR(produced / expected, 1.0, 0.02) << produced << " frames produced, " << expected << " expected";
    EXPECT_GT(null->FramesPlayed(), 0);
}

TEST(NullAudioOutputDevice, CapacityFollowsWritesAndTheClock)
{
    NullAudioOutputDevice device(48000, 2, 4800);
    EXPECT_EQ(device.FrameCapacity(), 4800);
    device.WriteFrames(4800, nullptr);
    EXPECT_EQ(device.FrameCapacity(), 0) << "a stopped device consumes nothing";
    device.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const int32_t capacity = device.FrameCapacity();
    EXPECT_GE(capacity, 2400);  // at least 50 ms played
    EXPECT_LT(capacity, 4800);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(device.FrameCapacity(), 4800) << "everything written has been played";
    device.Stop();
}

// Whatever the machine has, a stream can be created and runs: without a
// sound card the back end falls back to the null device.
TEST(NullAudioOutputDevice, StreamRunsWithoutASoundCard)
{
    AudioOutputBackend::SetUseNullDevice(true);
    auto stream = WasapiAudioStream::Create(48000, true, 30);
    AudioOutputBackend::SetUseNullDevice(false);
    EXPECT_EQ(stream->ExpectedBufferFrameCount(), 1440);
    CountingProducer producer;
    stream->Start(producer.Callback(), {});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stream->Stop();
    // A full buffer first, then real time for the rest of the 200 ms.
    EXPECT_GT(producer.frames.load(), 1440 + 4800);
    EXPECT_LT(producer.frames.load(), 1440 + 9600 + 1440);
}

} // namespace
} // namespace ostra
