// The instrument player on a real stream thread over a device fed by
// hand: notes from the UI thread start at the next update, a note-off
// queued before that update still releases, timed notes release after
// their length of audio, the UI list of held keys, and stopping.
#include <gtest/gtest.h>

#include <vector>

#include "engine/players/InstrumentPlayer.h"
#include "model/song/MasterChannel.h"
#include "support/RecordingCore.h"
#include "support/VoiceTestSong.h"
#include "tests/engine/players/ManualStream.h"

namespace ostra {
namespace {

// The tests queue notes on their own thread, let the stream thread render a known amount of audio
// through Feed, and then judge the result by the engine calls that `core` recorded or by asking
// the player. Nothing new renders between two feeds, so calls made there meet the same update.
// `voice` and `manual` are declared ahead of `player` and so outlive it, since the player works on
// their song and on a raw pointer to their stream. TearDown shuts the player down before any
// member goes.
struct InstrumentPlayerTest : ::testing::Test {
    test::RecordingCore core;
    test::VoiceTestSong voice;
    test::ManualStream manual;
    InstrumentPlayer player{manual.stream.get(), 48000, false, false};

    void SetUp() override
    {
        voice.song.GetMasterChannel()->SetBpm(120.0f);
        voice.SquareEnvelope(1.0f, 0.05f);
        player.Start(&voice.song);
        ASSERT_TRUE(player.IsPlaying());
    }
    void TearDown() override { player.Shutdown(); }

    // The render calls, the voice triggers and the voice releases, in order.
    std::vector<std::string> VoiceEvents()
    {
        // A trigger and a release arrive through the same call, so the parameter id has to tell
        // them apart.
        std::vector<std::string> events;
        for (const test::CoreCall& call : core.Calls()) {
            if (call.op == "RenderAudioSystem")
                events.push_back("render");
            else if (call.op == "SetSynthVoiceParameter" && call.id == OstraCore::PARAM_VOICE_TRIGGER)
                events.push_back("trigger");
            else if (call.op == "SetSynthVoiceParameter" && call.id == OstraCore::PARAM_VOICE_RELEASE)
                events.push_back("release");
        }
        return events;
    }

    // The search for `to` begins at `from`, so an earlier `to` is not taken: release, trigger,
    // render, release gives 1. A missing `from` gives 0 and a missing `to` counts on to the end,
    // so a caller has to check that the events are there.
    static size_t RendersBetween(const std::vector<std::string>& events, const std::string& from,
                                 const std::string& to)
    {
        const auto start = std::find(events.begin(), events.end(), from);
        const auto end = std::find(start, events.end(), to);
        return size_t(std::count(start, end, std::string("render")));
    }
};

TEST_F(InstrumentPlayerTest, NoteOnAndOffBeforeOneUpdateTriggerThenRelease)
{
    // The note's 100 s are far longer than the few milliseconds fed, so a release can only come
    // from the NoteOff.
    player.NoteOn(voice.channel, 69, 100.0f);
    player.NoteOff(voice.channel, 69);
    core.Clear();
    ASSERT_TRUE(manual.Feed(4));
    const std::vector<std::string> events = VoiceEvents();
    const auto trigger = std::find(events.begin(), events.end(), "trigger");
    // RendersBetween also gives 0 when there is no trigger, so its 0 below means something only
    // after this check.
    ASSERT_NE(trigger, events.end());
    EXPECT_NE(std::find(trigger, events.end(), "release"), events.end());
    EXPECT_EQ(RendersBetween(events, "trigger", "release"), 0u);
}

TEST_F(InstrumentPlayerTest, AHalfSecondNoteReleasesAfterHalfASecondOfAudio)
{
    player.NoteOn(voice.channel, 69, 0.5f);
    core.Clear();
    // Ten feeds render at least 1000 blocks of 32 frames, 0.67 s at 48000 Hz, which leaves room
    // for the release.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(manual.Feed(100));
    const std::vector<std::string> events = VoiceEvents();
    ASSERT_NE(std::find(events.begin(), events.end(), "release"), events.end());
    // 0.5 s is 24000 frames, or 750 blocks of 32.
    EXPECT_NEAR(double(RendersBetween(events, "trigger", "release")), 750.0, 2.0);
}

// The expiry by wall-clock time reads the window system's clock, which a
// test program without a window does not run; the note-offs are tested.
TEST_F(InstrumentPlayerTest, TheHeldKeysAreListedNewestFirstAndLeaveOnANoteOff)
{
    player.NoteOn(voice.channel, 60, 100.0f);
    player.NoteOn(voice.channel, 64, 100.0f);
    int32_t notes[4] = {};
    EXPECT_EQ(player.GetPlayingNotes(notes), 2);
    EXPECT_EQ(notes[0], 64);
    EXPECT_EQ(notes[1], 60);
    player.NoteOff(voice.channel, 64);
    EXPECT_EQ(player.GetPlayingNotes(notes), 1);
    player.NoteOff(voice.channel, 60);
    EXPECT_FALSE(player.AnyNotesPlaying());
}

TEST_F(InstrumentPlayerTest, StopAllNotesAtOnceKillsOnTheCallingThread)
{
    player.NoteOn(voice.channel, 60, 100.0f);
    player.NoteOn(voice.channel, 64, 100.0f);
    // The queued notes become voices only in an update, so without this feed there would be
    // nothing to kill.
    ASSERT_TRUE(manual.Feed(4));
    auto* state = dynamic_cast<InstrumentChannelState*>(player.FindChannelState(voice.channel));
    ASSERT_NE(state, nullptr);
    player.StopAllNotes(true);
    voice.project.LockPlayerWrite();
    // No block is rendered after the stop, so both voices are still listed and only marked.
    ASSERT_EQ(state->ActiveVoices().size(), 2u);
    for (const VoiceState* active : state->ActiveVoices())
        EXPECT_TRUE(active->IsPendingKill());
    voice.project.UnlockPlayerWrite();
    EXPECT_FALSE(player.AnyNotesPlaying());
}

TEST_F(InstrumentPlayerTest, ANoteForAChannelOutsideTheSongIsDropped)
{
    // The stranger shares project and instrument with the played channel, so only its song sets it
    // apart.
    Song* other = voice.project.CreateSong("Other");
    Channel* stranger = other->CreateChannel(ChannelType::Instrument, "Stranger", voice.instrument);
    player.NoteOn(stranger, 60, 100.0f);
    core.Clear();
    ASSERT_TRUE(manual.Feed(4));
    const std::vector<std::string> events = VoiceEvents();
    EXPECT_EQ(std::find(events.begin(), events.end(), "trigger"), events.end());
}

TEST_F(InstrumentPlayerTest, AHeldNoteFeedsTheEnvelopeRing)
{
    player.NoteOn(voice.channel, 69, 100.0f);
    ASSERT_TRUE(manual.Feed(20));
    const Envelope* envelope = voice.square->FindParamEnvelope(GeneratorParameters::Envelope);
    EnvelopeTimeValue values[4];
    EXPECT_EQ(player.GetPlayingEnvelopeValues(voice.square->Id(), envelope->Id(), values), 1);
    EXPECT_NEAR(values[0].Value, 1.0f, 1e-3f);
}

} // namespace
} // namespace ostra
