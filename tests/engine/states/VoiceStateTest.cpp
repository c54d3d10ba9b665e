/*
 * Checks the life of a single voice: triggering, updating, releasing, killing and its reaction to
 * edits. Most tests get their voice from Trigger, which starts the fixture's song and plays one
 * note; others build or allocate a voice themselves to control its generators. Time passes only
 * through explicit updates, whose second argument is the length in seconds, so kill timers can be
 * followed by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/VoiceTestSong.h"
#include "engine/states/VoiceState.h"
#include "model/instruments/Instrument.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra::test {
namespace {

class VoiceStateTest : public ::testing::Test {
protected:
    // Starts the song and returns the newest active voice. The voice belongs to the channel state,
    // and the one tick serves as both song and player position.
    VoiceState& Trigger(Note* note, int32_t tick = 0)
    {
        InstrumentChannelState& state = song.Start();
        EXPECT_TRUE(state.TriggerNote(note, state.PianoRollTrackStates()[0].get(), tick, tick));
        return *state.ActiveVoices().back();
    }

    VoiceTestSong song;
};

// Counts its updates and is done playing when the test says so.
class CountingGeneratorState : public GeneratorState {
public:
    using GeneratorState::GeneratorState;
    void Update(const UpdateContext& context) override
    {
        ++updates;
        GeneratorState::Update(context);
    }
    // Replaces the base class's answer, so the end of playing depends on the test alone.
    bool IsDonePlaying() const override { return done; }

    int updates = 0;
    bool done = false;
};

TEST_F(VoiceStateTest, EveryGeneratorIsUpdatedUntilAllAreDone)
{
    for (int count : {1, 2, 3}) {
        SCOPED_TRACE(count);
        VoiceTestSong local;
        InstrumentChannelState& state = local.Start();
        // Built directly rather than allocated by the channel, so that it starts without
        // generators and gets just the counting ones.
        VoiceState voice(&state, OstraCore::AllocSynthVoice(state.NativeSynth()));
        std::vector<CountingGeneratorState*> generators;
        for (int i = 0; i < count; ++i) {
            auto made = std::make_unique<CountingGeneratorState>(&voice, local.square);
            // The raw pointer is taken before the move, since the voice owns the generator
            // afterwards.
            generators.push_back(made.get());
            voice.AddGeneratorState(std::move(made));
        }
        voice.Trigger(local.AddNote(60, 0, 96), nullptr, 0, 0);
        // One more generator is done after each update; the voice plays on
        // while any is not.
        for (int i = 0; i < count; ++i) {
            // With two generators, the first call updates both and then one is done; the second
            // call still updates both, the done one included. The closing call finds both done,
            // returns true and updates none, so each count is 2.
            EXPECT_FALSE(voice.UpdateUnlessDonePlaying(VoiceTestSong::UpdateAt(1.0 + i))) << i;
            generators[size_t(i)]->done = true;
        }
        EXPECT_TRUE(voice.UpdateUnlessDonePlaying(VoiceTestSong::UpdateAt(1.0 + count)));
        for (const CountingGeneratorState* generator : generators)
            EXPECT_EQ(generator->updates, count);
    }
}

TEST_F(VoiceStateTest, KillFadeEndsTheVoiceAfterTenMillisecondsNeverBefore)
{
    VoiceState& voice = Trigger(song.AddNote(60, 0, 96));
    voice.Kill(true);
    EXPECT_TRUE(voice.IsPendingKill());
    EXPECT_FALSE(voice.IsActiveForPolyphony());
    // Three updates of 3 ms make 9 ms, so the check at i = 3 still finds the voice playing; the
    // fourth update passes 10 ms.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(voice.IsDonePlaying()) << i;
        voice.Update(VoiceTestSong::UpdateAt(1.0 + i, 0.003));
    }
    EXPECT_TRUE(voice.IsDonePlaying());
    // The timer stops at zero and doesn't go on to -2 ms.
    EXPECT_FLOAT_EQ(voice.KillTimer(), 0.0f);
}

TEST_F(VoiceStateTest, EmergencyKillCutsAReleasedVoice)
{
    for (int32_t delay : {0, 1}) {
        SCOPED_TRACE(delay);
        VoiceTestSong local;
        local.SquareEnvelope(1.0f, 60.0f); // a release that would outlast the test
        local.instrument->SetEmergencyKillDelay(delay);
        InstrumentChannelState& state = local.Start();
        state.TriggerNote(local.AddNote(60, 0, 96), nullptr, 0, 0);
        VoiceState& voice = *state.ActiveVoices()[0];
        voice.Update(VoiceTestSong::UpdateAt(1.0));
        voice.Release(2);
        // The release loads the timer with the instrument's delay in seconds.
        EXPECT_FLOAT_EQ(voice.EmergencyKillTimer(), float(delay));
        // Half a second uses up a delay of 0 but leaves 0.5 of a delay of 1, which the next update
        // finishes.
        voice.Update(VoiceTestSong::UpdateAt(3.0, 0.5));
        EXPECT_EQ(voice.IsDonePlaying(), delay == 0);
        voice.Update(VoiceTestSong::UpdateAt(4.0, 0.5));
        EXPECT_TRUE(voice.IsDonePlaying());
        // A voice that has ended no longer refers to its note.
        EXPECT_EQ(voice.Note(), nullptr);
    }
}

TEST_F(VoiceStateTest, ChangeNoteKeepsAReleasedVoiceReleased)
{
    Note* first = song.AddNote(60, 0, 96);
    Note* next = song.AddNote(62, 96, 96);
    VoiceState& voice = Trigger(first);
    voice.Release(96);
    // Start tick and pitch follow the new note, while the release at 96 stays, even though it now
    // lies before the start at 100.
    voice.ChangeNote(next, 100, 100);
    EXPECT_EQ(voice.Note(), next);
    EXPECT_TRUE(voice.IsReleased());
    EXPECT_EQ(voice.PlayerTickReleased(), 96);
    EXPECT_EQ(voice.PlayerTickStart(), 100);
    EXPECT_EQ(voice.NoteValue(), 62);
}

TEST_F(VoiceStateTest, MovingThePlayingNoteKillsItsVoiceOtherEditsDoNot)
{
    Note* playing = song.AddNote(60, 0, 96);
    VoiceState& voice = Trigger(playing);
    InstrumentChannelState& state = *song.state;

    // The version changes here too, so the voice is checked against the edited pattern and
    // survives because its own note is unchanged.
    song.AddNote(72, 200, 48); // an edit elsewhere in the pattern
    song.track->IncrementPlayerVersion();
    state.CheckForUserModifications(VoiceTestSong::TickContext(10, false));
    EXPECT_FALSE(voice.IsPendingKill());
    EXPECT_EQ(voice.Note(), playing);

    playing->SetTick(24);
    // The new tick may change the note's place in the list, so the pattern is sorted before the
    // version tells the player.
    song.pattern->SortNotes();
    song.track->IncrementPlayerVersion();
    state.CheckForUserModifications(VoiceTestSong::TickContext(11, false));
    EXPECT_TRUE(voice.IsPendingKill());
}

TEST_F(VoiceStateTest, AnInstrumentEditFadesPlayingVoices)
{
    VoiceState& voice = Trigger(song.AddNote(60, 0, 96));
    song.instrument->IncrementPlayerVersion();
    voice.CheckForUserModifications(nullptr);
    EXPECT_TRUE(voice.IsPendingKill());
    // No update has run since the kill, so the timer still holds its full time.
    EXPECT_FLOAT_EQ(voice.KillTimer(), VoiceState::VoiceKillTime);
}

TEST_F(VoiceStateTest, AVoiceWithoutGeneratorsIsDoneAtOnce)
{
    // Set before the song starts, so the voice allocated for group 0 finds nothing to create.
    song.square->SetGroup(1); // group 0 is empty now
    Note* note = song.AddNote(60, 0, 96);
    InstrumentChannelState& state = song.Start();
    VoiceState* voice = state.AllocateNewVoice(0);
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->GeneratorStates().empty());
    voice->Trigger(note, nullptr, 0, 0);
    EXPECT_TRUE(voice->IsDonePlaying());
}

TEST_F(VoiceStateTest, AVoiceMovedToAnEmptyGroupKeepsNoGenerator)
{
    Note* note = song.AddNote(60, 0, 96);
    InstrumentChannelState& state = song.Start();
    VoiceState* voice = state.AllocateNewVoice(0);
    ASSERT_NE(voice, nullptr);
    ASSERT_EQ(voice->GeneratorStates().size(), 1u);
    // Replaces the generator made at allocation, even when the new group has none to offer.
    voice->CreateNativeGenerators(1); // no generator of the instrument is in group 1
    EXPECT_TRUE(voice->GeneratorStates().empty());
    voice->Trigger(note, nullptr, 0, 0);
    EXPECT_TRUE(voice->IsDonePlaying());
    EXPECT_TRUE(voice->UpdateUnlessDonePlaying(VoiceTestSong::UpdateAt(1.0)));
}

TEST_F(VoiceStateTest, TextNamesTheNoteAndItsState)
{
    VoiceState& voice = Trigger(song.AddNote(60, 0, 96), 7);
    const std::string playing = voice.ToString();
    // A result of 0 from rfind with position 0 means the text begins with "Note=".
    EXPECT_EQ(playing.rfind("Note=", 0), 0u);
    EXPECT_NE(playing.find(", SongTick=7, PlayerTick=7"), std::string::npos);
    voice.QuickRelease();
    voice.Kill(true);
    EXPECT_NE(voice.ToString().find(" (ShuttingDown) (Pending Kill)"), std::string::npos);
    // Drops the note, hence "Note=Null", and adds the inactive mark; ticks and earlier marks stay
    // in the text.
    voice.Deactivate(true);
    EXPECT_EQ(voice.ToString(), "Note=Null, SongTick=7, PlayerTick=7 (Inactive) (ShuttingDown) (Pending Kill)");
}

} // namespace
} // namespace ostra::test
