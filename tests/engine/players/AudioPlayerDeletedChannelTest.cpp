// The stream thread packs a frame's channel meters after it has released
// the model's lock, so a channel the UI deletes in that moment must not be
// read: the meters carry the id the channel state kept.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>

#include "engine/players/SongPlayer.h"
#include "model/song/MasterChannel.h"
#include "platform/audio/AlignedAudioBuffer.h"
#include "platform/audio/AudioBufferQueue.h"
#include "support/GeneratorKindsEnvironment.h"
#include "support/VoiceTestSong.h"

namespace ostra {
namespace {

// A stream-less song player that lets the test act in the window between
// the release of the read lock and the packing of the frame.
class UnlockedWindowPlayer : public SongPlayer {
public:
    UnlockedWindowPlayer() : SongPlayer(nullptr, 48000, false, false) {}

    void Fill(int32_t wanted)
    {
        AudioBufferQueue queue;
        AudioBufferFillCallback(wanted, queue);
        while (AlignedAudioBuffer* buffer = queue.Dequeue())
            buffer->Release();
    }

    std::function<void()> afterReadUnlock;

protected:
    FrameAudioData* GetFrameAudioData() override
    {
        if (afterReadUnlock) {
            afterReadUnlock();
            afterReadUnlock = nullptr;
        }
        return SongPlayer::GetFrameAudioData();
    }
};

TEST(AudioPlayerDeletedChannel, MetersOfAChannelDeletedAfterTheReadLockCarryItsKeptId)
{
    test::VoiceTestSong voice;
    voice.song.GetMasterChannel()->SetBpm(120.0f);
    voice.SquareEnvelope(1.0f, 0.5f);
    voice.AddNote(69, 0, 384);
    UnlockedWindowPlayer player;
    player.BeginPlaySong(&voice.song);
    player.Fill(32 * 20);  // the note sounds
    const int32_t channelId = voice.channel->Id();
    ASSERT_GT(player.GetChannelMeter(channelId), 0.1f);

    void* reused = nullptr;
    player.afterReadUnlock = [&] {
        // The UI thread deletes the channel under the write lock, and the
        // freed memory is soon taken again by the next allocation of its size.
        voice.project.LockPlayerWrite();
        voice.song.DeleteChannel(voice.channel);
        voice.project.UnlockPlayerWrite();
        reused = ::operator new(sizeof(InstrumentChannel));
        std::memset(reused, 0xAB, sizeof(InstrumentChannel));
    };
    player.Fill(32);
    ASSERT_EQ(player.afterReadUnlock, nullptr);
    EXPECT_GT(player.GetChannelMeter(channelId), 0.1f);
    ::operator delete(reused);
}

} // namespace
} // namespace ostra
