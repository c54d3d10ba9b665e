// The immediate stop of every note on the interface thread, after an edit,
// while the stream thread keeps rendering through the real sound library:
// the stop's calls (under the player write lock, taking the system's mutex)
// meet the stream thread's own calls (under the read lock, without the
// mutex), its render and its meter reads. Built with ThreadSanitizer (OSTRA_TSAN) this
// checks the library's locking rule for races, which the sanitizer finds
// from the order the locks give, whether or not two calls meet in time; in
// every build the notes die and the stream plays on.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/players/InstrumentPlayer.h"
#include "engine/states/VoiceState.h"
#include "model/song/MasterChannel.h"
#include "support/VoiceTestSong.h"
#include "tests/engine/players/ManualStream.h"

namespace ostra {
namespace {

TEST(InstrumentPlayerStopRace, StopAllNotesAtOnceWhileTheStreamRenders)
{
    test::VoiceTestSong voice;
    voice.song.GetMasterChannel()->SetBpm(120.0f);
    voice.SquareEnvelope(1.0f, 0.05f);
    test::ManualStream manual;
    InstrumentPlayer player{manual.stream.get(), 48000, false, false};
    player.Start(&voice.song);
    ASSERT_TRUE(player.IsPlaying());

    // A device that keeps asking for a few frames, as a real one does.
    std::atomic<bool> feeding{true};
    std::thread feeder([&] {
        while (feeding.load()) {
            manual.device->SetFrameCapacity(2 * 32);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    constexpr int kRounds = 200;
    for (int round = 0; round < kRounds; ++round) {
        player.NoteOn(voice.channel, 60 + round % 12, 100.0f);
        player.NoteOn(voice.channel, 67, 100.0f);
        const int64_t queued = manual.WrittenFrames();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (manual.WrittenFrames() < queued + 4 * 32 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        if (manual.WrittenFrames() < queued + 4 * 32) {
            ADD_FAILURE() << "the stream stopped rendering";
            break;
        }
        // An edit of the sounding generator and of the channel, as the
        // interface makes them: the stop's check for edits then re-sends
        // their values from this thread while the stream renders.
        voice.project.LockPlayerWrite();
        voice.square->IncrementParametersPlayerVersion();
        voice.channel->IncrementParametersPlayerVersion();
        player.StopAllNotes(true);
        voice.project.UnlockPlayerWrite();
    }
    feeding.store(false);
    feeder.join();

    ASSERT_TRUE(manual.Feed(100));
    auto* state = dynamic_cast<InstrumentChannelState*>(player.FindChannelState(voice.channel));
    ASSERT_NE(state, nullptr);
    voice.project.LockPlayerWrite();
    EXPECT_TRUE(state->ActiveVoices().empty());
    voice.project.UnlockPlayerWrite();
    EXPECT_FALSE(player.AnyNotesPlaying());
    EXPECT_TRUE(player.IsPlaying());
    player.Shutdown();
}

} // namespace
} // namespace ostra
