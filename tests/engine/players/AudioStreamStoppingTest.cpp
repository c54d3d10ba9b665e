// Streams are stopped only outside the player write lock: the stream thread
// may be waiting for the read side.
#include <gtest/gtest.h>

#include "engine/players/AudioStreamStopping.h"
#include "model/project/Project.h"
#include "platform/audio/ManualAudioOutputDevice.h"
#include "platform/audio/WasapiAudioStream.h"

namespace ostra {
namespace {

// Checks the rule from both sides: MayStopAudioStream reports whether a stop is allowed at this
// moment, and StopAudioStream carries it out on a real stream over a hand-driven device. In builds
// with assertions a death test shows that a stop under the write lock ends the process.
TEST(AudioStreamStopping, AllowedOnlyWithoutThePlayerWriteLock)
{
    Project project;
    EXPECT_TRUE(MayStopAudioStream(&project));
    project.LockPlayerWrite(true);
    EXPECT_FALSE(MayStopAudioStream(&project));
    project.UnlockPlayerWrite();
    EXPECT_TRUE(MayStopAudioStream(&project));
    // Without a project there is no lock to hold, so the answer is yes.
    EXPECT_TRUE(MayStopAudioStream(nullptr));
}

TEST(AudioStreamStopping, StopsTheStream)
{
    Project project;
    auto device = std::make_unique<ManualAudioOutputDevice>(2, 256, 256);
    // Taken before the move, since the stream owns the device afterwards; the pointer is good only
    // while the stream lives.
    ManualAudioOutputDevice* manual = device.get();
    auto stream = WasapiAudioStream::Create(std::move(device), 48000, true);
    stream->Start([](int32_t, AudioBufferQueue&) { return false; }, {});
    StopAudioStream(*stream, &project);
    EXPECT_FALSE(stream->IsPlaying());
    EXPECT_EQ(manual->Snapshot().stops, 1);
}

#ifndef NDEBUG
TEST(AudioStreamStoppingDeathTest, AssertsWhenTheCallerHoldsTheWriteLock)
{
    // The threadsafe style starts the test program afresh for the child instead of continuing from
    // a fork. The project, stream and lock are made inside the statement, so they exist only in
    // that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Project project;
            auto stream = WasapiAudioStream::Create(std::make_unique<ManualAudioOutputDevice>(2, 256, 0), 48000, true);
            project.LockPlayerWrite(true);
            StopAudioStream(*stream, &project);
        },
        "stop audio before taking the player write lock");
}
#endif

} // namespace
} // namespace ostra
