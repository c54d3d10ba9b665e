// What an audio player hands on besides the audio: every frame to the
// oscilloscope, the channel meters of the first frame of each fill.
#include <gtest/gtest.h>

#include <functional>

#include "support/VoiceTestSong.h"
#include "engine/players/IOscilloscope.h"
#include "engine/readback/ReadbackQueries.h"
#include "engine/players/SongPlayer.h"
#include "model/song/MasterChannel.h"
#include "platform/audio/AlignedAudioBuffer.h"
#include "platform/audio/AudioBufferQueue.h"
#include "platform/audio/ManualAudioOutputDevice.h"
#include "platform/audio/WasapiAudioStream.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

class CountingOscilloscope : public IOscilloscope {
public:
    void AddSamples(AlignedAudioBuffer* samples, bool, int32_t triggerSample) override
    {
        ++frames;
        lastTrigger = triggerSample;
        lastBufferReferences = samples->RefCount();
    }
    int32_t frames = 0;
    int32_t lastTrigger = 0;
    int32_t lastBufferReferences = 0;
};

// A stream-less song player whose fills the test drives by hand.
class HandFedSongPlayer : public SongPlayer {
public:
    HandFedSongPlayer() : SongPlayer(nullptr, 48000, false, false) {}
    // Returns whether the song finished; counts the delivered buffers.
    bool Fill(int32_t wanted, int32_t& delivered)
    {
        AudioBufferQueue queue;
        const bool finished = AudioBufferFillCallback(wanted, queue);
        delivered += queue.Count();
        while (AlignedAudioBuffer* buffer = queue.Dequeue())
            buffer->Release();
        return finished;
    }
    int32_t NewestMeterFrame() const
    {
        int32_t frame = -1;
        MeterRingBuffer().ForEachLastFrameData<MeterReadbackData>([&](const MeterReadbackData& record) {
            frame = record.FrameNumber;
            return false;
        });
        return frame;
    }
};

struct AudioPlayerTest : ::testing::Test {
    test::VoiceTestSong voice;
    HandFedSongPlayer player;

    void SetUp() override
    {
        voice.song.GetMasterChannel()->SetBpm(120.0f);
        voice.song.SetLengthInBars(1);
        voice.SquareEnvelope(1.0f, 0.01f);
        voice.AddNote(69, 0, 96);  // the first half second
    }
};

TEST_F(AudioPlayerTest, TheOscilloscopeGetsEveryFrameUpToTheOneThatEndsTheSong)
{
    CountingOscilloscope scope;
    player.ConnectOscilloscope(&scope);
    EXPECT_TRUE(player.IsOscilloscopeConnected());
    player.BeginPlaySong(&voice.song);
    int32_t delivered = 0;
    int32_t fills = 0;
    while (!player.Fill(32 * 7 + 1, delivered))
        ASSERT_LT(++fills, 10000);
    EXPECT_EQ(scope.frames, delivered);
    EXPECT_GE(delivered, 3000);  // two seconds of frames
    EXPECT_EQ(scope.lastTrigger, -2);
    // While the oscilloscope looks, the stream's queue holds the reference.
    EXPECT_EQ(scope.lastBufferReferences, 1);
}

TEST_F(AudioPlayerTest, OnlyTheFirstFrameOfAFillWritesMetersAndSilenceWritesAMarker)
{
    player.BeginPlaySong(&voice.song);
    int32_t delivered = 0;
    player.Fill(32 * 50, delivered);  // the note sounds
    const int32_t channelId = voice.channel->Id();
    EXPECT_GT(player.GetChannelMeter(channelId), 0.1f);
    EXPECT_TRUE(ReadbackQueries::AnyNonZeroChannelMeter(player.MeterRingBuffer()));

    player.Fill(32 * 4, delivered);
    // The newest meter frame is the first of the four frames just played.
    EXPECT_EQ(player.NewestMeterFrame(), player.FrameNumber() - 3);

    // Well after the note's release the mix is silent: only a marker.
    while (player.SongTick() < 300)
        player.Fill(32, delivered);
    player.Fill(32, delivered);
    EXPECT_EQ(player.GetChannelMeter(channelId), 0.0f);
    EXPECT_FALSE(ReadbackQueries::AnyNonZeroChannelMeter(player.MeterRingBuffer()));
    // Without a running stream the player reports no meter at all.
    EXPECT_FALSE(player.AnyNonZeroChannelMeter());
}

} // namespace
} // namespace ostra

namespace ostra {
namespace {

// The song player on a real stream thread writing to a device driven by
// hand.
TEST(SongPlayerOnAStream, StartSeeksToTheStartTickAndTheCursorFallsBackWhenStopped)
{
    test::VoiceTestSong voice;
    voice.song.GetMasterChannel()->SetBpm(120.0f);
    voice.AddNote(69, 0, 96);
    auto device = std::make_unique<ManualAudioOutputDevice>(2, 1024, 1024);
    ManualAudioOutputDevice* manual = device.get();
    auto stream = WasapiAudioStream::Create(std::move(device), 48000, true);
    SongPlayer player(stream.get(), 48000, false, false);

    player.SetStartTick(960);
    EXPECT_EQ(player.DisplayPlayPositionTick(), 960);
    player.Start(&voice.song);
    ASSERT_TRUE(manual->WaitForWrites(1));
    EXPECT_TRUE(player.IsPlaying());
    // The first frame heard starts at the start tick.
    const int32_t position = player.DisplayPlayPositionTick();
    EXPECT_GE(position, 960);
    EXPECT_LT(position, 960 + 16);
    EXPECT_EQ(manual->FirstSamples().front(), 0.0f);  // the note before the start tick is not heard

    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.DisplayPlayPositionTick(), 960);
    player.Shutdown();
}

} // namespace
} // namespace ostra

// The counters of the allocation probe (support/AllocationProbe.h, whose
// replacement of operator new lives in another file of this program).
namespace ostra::testing::allocation_probe {
inline thread_local bool armed = false;
inline thread_local std::size_t largest = 0;
} // namespace ostra::testing::allocation_probe

namespace ostra {
namespace {

TEST(SongPlayerAllocation, AWarmFillCallbackAllocatesNothing)
{
    test::VoiceTestSong voice;
    voice.song.GetMasterChannel()->SetBpm(120.0f);
    voice.song.SetLoopPoint(0);
    voice.SquareEnvelope(1.0f, 0.05f);
    for (int32_t tick = 0; tick < 4 * 384; tick += 48)
        voice.AddNote(60 + tick / 48 % 12, tick, 40);
    HandFedSongPlayer player;
    CountingOscilloscope scope;
    player.ConnectOscilloscope(&scope);
    player.BeginPlaySong(&voice.song);
    int32_t delivered = 0;
    for (int i = 0; i < 2 * 1500; ++i)  // a full pass through the song and into the loop
        player.Fill(32 * 4, delivered);
#if !defined(__SANITIZE_ADDRESS__)
    ostra::testing::allocation_probe::largest = 0;
    ostra::testing::allocation_probe::armed = true;
    for (int i = 0; i < 1500; ++i)
        player.Fill(32 * 4, delivered);
    ostra::testing::allocation_probe::armed = false;
    EXPECT_EQ(ostra::testing::allocation_probe::largest, 0u);
#endif
}

} // namespace
} // namespace ostra
