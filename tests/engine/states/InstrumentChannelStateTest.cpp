/*
 * Checks how an InstrumentChannelState gives voices to notes: polyphony limits and stealing,
 * legato continuation, release modes, generator groups, reuse of freed voices and start ticks. A
 * VoiceTestSong supplies the song, player, channel and instrument; a test sets these up, calls
 * Start() to get the state, then either triggers and releases notes by hand or advances ticks so
 * that the song's own notes start. Results are read from the active and free voice lists, where
 * position matters, because a newly started voice goes to the end of the active list. The last
 * test renders through the whole player and measures the samples instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "support/VoiceTestSong.h"
#include "engine/states/VoiceState.h"
#include "model/instruments/Generator.h"
#include "model/instruments/Instrument.h"
#include "model/song/InstrumentChannel.h"
#include "platform/audio/AlignedAudioBuffer.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra::test {
namespace {

// These values go to SetReleaseMode. With the first, a note is released at its end and may sound
// on; with the second, it is released at its manual offset, if it has one, and is cut at its end.
constexpr int32_t kOnNoteEnd = 0;
constexpr int32_t kOnManualRelease = 1;

// Keeps the order of the voices, so a comparison with a list of notes checks both which notes hold
// a voice and in which order the voices were taken.
std::vector<const Note*> NotesOf(const std::vector<VoiceState*>& voices)
{
    std::vector<const Note*> notes;
    for (const VoiceState* voice : voices)
        notes.push_back(voice->Note());
    return notes;
}

class InstrumentChannelStateTest : public ::testing::Test {
protected:
    VoiceTestSong song;
};

// The limit is one voice, so the second note must displace the first. A hard kill frees the voice
// before the new note asks for one; a soft kill leaves it sounding in a quick release beside the
// new voice.
TEST_F(InstrumentChannelStateTest, PolyphonyFreesOrFadesTheVoiceToKill)
{
    for (bool softKill : {false, true}) {
        SCOPED_TRACE(softKill ? "soft kill" : "hard kill");
        // The fixture's song is left alone here: a song per pass keeps the voices of the hard-kill
        // pass out of the soft-kill pass.
        VoiceTestSong local;
        local.channel->SetPolyphony(1);
        local.channel->SetPolyphonySoftKill(softKill);
        Note* first = local.AddNote(60, 0, 96);
        Note* second = local.AddNote(64, 0, 96);
        InstrumentChannelState& state = local.Start();
        ASSERT_TRUE(state.TriggerNote(first, nullptr, 0, 0));
        VoiceState* firstVoice = state.ActiveVoices()[0];
        ASSERT_TRUE(state.TriggerNote(second, nullptr, 10, 10));
        // Holds in both modes. After a soft kill two voices are active but the count is still 1,
        // so a quick-released voice does not use up polyphony.
        EXPECT_EQ(state.GetCurrentPolyphony(), 1);
        if (softKill) {
            EXPECT_EQ(NotesOf(state.ActiveVoices()), (std::vector<const Note*>{first, second}));
            EXPECT_TRUE(firstVoice->IsQuickReleased());
        } else {
            // Freed first, the voice is at once taken again by the new note.
            EXPECT_EQ(state.ActiveVoices(), (std::vector<VoiceState*>{firstVoice}));
            EXPECT_EQ(firstVoice->Note(), second);
            EXPECT_EQ(firstVoice->PlayerTickStart(), 10);
        }
    }
}

// With three voices allowed, each further note takes one away. Releases come before age: c started
// last but was released at 20, before b at 30, so c goes first. Only when no released voice is
// left does the start tick decide, and a, started at 0, goes.
TEST_F(InstrumentChannelStateTest, StealsTheEarliestReleasedVoiceElseTheOldest)
{
    song.channel->SetPolyphony(3);
    Note* a = song.AddNote(60, 0, 96);
    Note* b = song.AddNote(62, 0, 96);
    Note* c = song.AddNote(64, 0, 96);
    Note* d = song.AddNote(65, 0, 96);
    Note* e = song.AddNote(67, 0, 96);
    InstrumentChannelState& state = song.Start();
    state.TriggerNote(a, nullptr, 0, 0);
    state.TriggerNote(b, nullptr, 5, 5);
    state.TriggerNote(c, nullptr, 10, 10);
    state.ReleaseNote(c, 20);
    state.ReleaseNote(b, 30);
    state.TriggerNote(d, nullptr, 40, 40); // c was released first
    EXPECT_EQ(NotesOf(state.ActiveVoices()), (std::vector<const Note*>{a, b, d}));
    state.TriggerNote(e, nullptr, 50, 50); // b is the only released voice left
    EXPECT_EQ(NotesOf(state.ActiveVoices()), (std::vector<const Note*>{a, d, e}));
    state.TriggerNote(c, nullptr, 60, 60); // none released: the oldest goes
    EXPECT_EQ(NotesOf(state.ActiveVoices()), (std::vector<const Note*>{d, e, c}));
}

// The same note is triggered twice and so holds two voices, started at 0 and 10. One release must
// end just one of them, the voice from tick 0, or overlapping repeats of a note would stop
// together.
TEST_F(InstrumentChannelStateTest, ReleasesOnlyTheOldestUnreleasedVoiceOfANote)
{
    Note* note = song.AddNote(60, 0, 96);
    InstrumentChannelState& state = song.Start();
    state.TriggerNote(note, nullptr, 0, 0);
    state.TriggerNote(note, nullptr, 10, 10);
    state.ReleaseNote(note, 20);
    ASSERT_EQ(state.ActiveVoices().size(), 2u);
    EXPECT_TRUE(state.ActiveVoices()[0]->IsReleased());
    EXPECT_EQ(state.ActiveVoices()[0]->PlayerTickReleased(), 20);
    EXPECT_FALSE(state.ActiveVoices()[1]->IsReleased());
}

TEST_F(InstrumentChannelStateTest, LegatoNoteContinuesTheVoiceThatEndsWhereItStarts)
{
    Note* first = song.AddNote(60, 0, 96);
    // The slide gives the first note an end pitch of 67, which differs from the legato note's 64.
    // The check of the end value below can thus tell whether the old target was left behind in the
    // voice.
    first->SetSlideNoteTarget(67);
    Note* legato = song.AddNote(64, 96, 96);
    legato->SetNoAttack(true);
    InstrumentChannelState& state = song.Start();
    // Stops one tick before the first note ends at 96, so the voice can be remembered while it
    // still plays that note. The end and the legato start then fall together in the single tick
    // 96.
    song.AdvanceTicks(0, 95, true);
    ASSERT_EQ(state.ActiveVoices().size(), 1u);
    VoiceState* voice = state.ActiveVoices()[0];
    song.AdvanceTicks(96, 96);
    ASSERT_EQ(state.ActiveVoices().size(), 1u);
    EXPECT_EQ(state.ActiveVoices()[0], voice);
    EXPECT_EQ(voice->Note(), legato);
    // The note end at tick 96 must not release the voice that the legato note takes over in the
    // same tick.
    EXPECT_FALSE(voice->IsReleased());
    EXPECT_EQ(voice->PlayerTickStart(), 96);
    EXPECT_EQ(voice->NoteEndValue(), 64);
}

// The first note ends at 96 and the legato note starts at 120, so for 24 ticks no note holds the
// voice. Whether there is anything to continue depends on what the end at 96 did: a released voice
// can be taken over, a cut one is gone and a fresh voice starts.
TEST_F(InstrumentChannelStateTest, LegatoAfterAGapTakesAReleasedVoiceOnlyWhenReleasingAtNoteEnd)
{
    for (int32_t mode : {kOnNoteEnd, kOnManualRelease}) {
        SCOPED_TRACE(mode);
        VoiceTestSong local;
        local.instrument->SetReleaseMode(mode);
        local.AddNote(60, 0, 96);
        Note* legato = local.AddNote(62, 120, 96);
        legato->SetNoAttack(true);
        InstrumentChannelState& state = local.Start();
        local.AdvanceTicks(0, 119, true);
        // Copied at tick 119, so the list from before the legato note can be compared with the one
        // after it.
        const std::vector<VoiceState*> before = state.ActiveVoices();
        local.AdvanceTicks(120, 120);
        if (mode == kOnNoteEnd) {
            ASSERT_EQ(before.size(), 1u); // released at 96, still sounding
            EXPECT_EQ(state.ActiveVoices(), before);
            EXPECT_EQ(before[0]->Note(), legato);
            EXPECT_TRUE(before[0]->IsReleased()); // plays on through the old release
        } else {
            EXPECT_TRUE(before.empty()); // cut at its end
            ASSERT_EQ(state.ActiveVoices().size(), 1u);
            EXPECT_FALSE(state.ActiveVoices()[0]->IsReleased());
        }
    }
}

// Both notes end at 96, where the legato note starts, so both voices could be continued. The
// distance is measured from the pitch a voice ends on: 66 is 1 away from 65, while 48 is 17 away.
// The high voice goes on with the legato note and the low one is released as usual.
TEST_F(InstrumentChannelStateTest, AmongVoicesToContinueTheNearestPitchWins)
{
    song.channel->SetPolyphony(4);
    Note* low = song.AddNote(48, 0, 96);
    Note* high = song.AddNote(72, 0, 96);
    high->SetSlideNoteTarget(66); // its last pitch is 66, next to 65
    Note* legato = song.AddNote(65, 96, 96);
    legato->SetNoAttack(true);
    InstrumentChannelState& state = song.Start();
    song.AdvanceTicks(0, 96, true);
    EXPECT_EQ(NotesOf(state.ActiveVoices()), (std::vector<const Note*>{low, legato}));
    ASSERT_EQ(state.ActiveVoices().size(), 2u);
    EXPECT_TRUE(state.ActiveVoices()[0]->IsReleased());
    EXPECT_FALSE(state.ActiveVoices()[1]->IsReleased());
}

// Each case plays one note from 0 to 96 and looks twice: at tick 95, when only a manual release
// can have happened, and at tick 96, when the mode decides between cutting and releasing. A manual
// offset of 0 means that no manual release takes place.
TEST_F(InstrumentChannelStateTest, ReleaseModesDecideWhereNotesReleaseAndEnd)
{
    struct Case {
        int32_t mode;
        int32_t manualRelease;
        int32_t releasedAt; // -1: never released
        bool cutAtEnd;
    };
    const Case cases[] = {
        {kOnManualRelease, 0, -1, true},
        {kOnManualRelease, 48, 48, true},
        {kOnNoteEnd, 0, 96, false},
        {kOnNoteEnd, 48, 96, false}, // the offset means nothing here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " offset " << c.manualRelease);
        VoiceTestSong local;
        local.instrument->SetReleaseMode(c.mode);
        local.AddNote(60, 0, 96)->SetManualRelease(c.manualRelease);
        InstrumentChannelState& state = local.Start();
        local.AdvanceTicks(0, 95, true);
        ASSERT_EQ(state.ActiveVoices().size(), 1u);
        VoiceState* voice = state.ActiveVoices()[0];
        // Before the end only offset 48 in manual mode shows a release tick. The cases that expect
        // 96 must still read -1 here, even the one with an offset of 48.
        EXPECT_EQ(voice->PlayerTickReleased(), c.releasedAt == 48 ? 48 : -1);
        local.AdvanceTicks(96, 96);
        if (c.cutAtEnd) {
            EXPECT_TRUE(state.ActiveVoices().empty());
            // The pointer was taken before the end, so the voice can still be asked after it has
            // left the active list.
            EXPECT_FALSE(voice->IsActive());
        } else {
            ASSERT_EQ(state.ActiveVoices().size(), 1u);
            EXPECT_EQ(voice->PlayerTickReleased(), c.releasedAt);
        }
    }
}

// Adding a generator in group 1 changes which generators a voice has to hold. The next check drops
// the sounding voice, and the free list is empty too, so no voice built for the old groups can be
// reused.
TEST_F(InstrumentChannelStateTest, ANewGeneratorGroupSilencesTheChannelAtOnce)
{
    song.AddNote(60, 0, 96);
    InstrumentChannelState& state = song.Start();
    song.AdvanceTicks(0, 10, true);
    ASSERT_EQ(state.ActiveVoices().size(), 1u);
    song.instrument->CreateGenerator(GeneratorType::Square)->SetGroup(1);
    state.CheckForUserModifications(VoiceTestSong::TickContext(11, false));
    EXPECT_TRUE(state.ActiveVoices().empty());
    EXPECT_TRUE(state.FreeVoices().empty());
    EXPECT_TRUE(state.UsesMultipleGroups());
}

// The note asks for group 5 but the highest group in use is 1, so its voice gets group 1 and just
// that group's generator. The note itself keeps its 5.
TEST_F(InstrumentChannelStateTest, NotesAboveTheHighestGroupPlayWithTheHighestGroup)
{
    song.instrument->CreateGenerator(GeneratorType::Square)->SetGroup(1);
    Note* note = song.AddNote(60, 0, 96);
    note->SetParameterValue(GeneratorParameters::PerNoteGeneratorGroup, ParameterValue(5.0f));
    ASSERT_EQ(note->GeneratorGroup(), 5);
    InstrumentChannelState& state = song.Start();
    ASSERT_TRUE(state.TriggerNote(note, nullptr, 0, 0));
    VoiceState* voice = state.ActiveVoices()[0];
    EXPECT_EQ(voice->GeneratorGroup(), 1);
    ASSERT_EQ(voice->GeneratorStates().size(), 1u);
    EXPECT_EQ(voice->GeneratorStates()[0]->GetGenerator(), song.instrument->Generators()[1].get());
}

TEST_F(InstrumentChannelStateTest, AReusedVoiceRebuildsStaleGeneratorsBeforeItSounds)
{
    song.player.SetMonitorUserModifications(true);
    Note* note = song.AddNote(60, 0, 96);
    InstrumentChannelState& state = song.Start();
    state.TriggerNote(note, nullptr, 0, 0);
    VoiceState* voice = state.ActiveVoices()[0];
    ASSERT_EQ(voice->GeneratorStates().size(), 1u);
    // The voice is freed before the edit, so it is stale in the free list when the instrument
    // changes. Taking it again has to bring it up to date, seen in its two generator states and
    // its matching version.
    state.DeactivateAndFreeVoice(0);
    song.instrument->CreateGenerator(GeneratorType::Sine); // same group
    song.instrument->IncrementPlayerVersion();             // as the edit's transaction stamps it
    state.TriggerNote(note, nullptr, 200, 200);
    ASSERT_EQ(state.ActiveVoices(), (std::vector<VoiceState*>{voice}));
    EXPECT_EQ(voice->GeneratorStates().size(), 2u);
    EXPECT_EQ(voice->InstrumentVersion(), song.instrument->PlayerVersion());
    EXPECT_FALSE(voice->IsPendingKill());
}

// A release does not free a voice. It stays active through its fade, and a later Update() moves it
// to the free list once the envelope has finished.
TEST_F(InstrumentChannelStateTest, FinishedVoicesReturnToTheFreeListAtAnUpdate)
{
    song.SquareEnvelope(1.0f, 0.001f);
    Note* note = song.AddNote(60, 0, 96);
    InstrumentChannelState& state = song.Start();
    state.TriggerNote(note, nullptr, 0, 0);
    state.Update(VoiceTestSong::UpdateAt(1.0));
    state.ReleaseNote(note, 2);
    EXPECT_EQ(state.ActiveVoices().size(), 1u); // still in its release
    for (int i = 0; i < 5; ++i)
        state.Update(VoiceTestSong::UpdateAt(3.0 + i));
    EXPECT_TRUE(state.ActiveVoices().empty());
    EXPECT_EQ(state.FreeVoices().size(), 1u);
}

TEST_F(InstrumentChannelStateTest, WithoutNativeVoicesLeftOnlyAnInstrumentWithGroupsRecyclesAFreeVoice)
{
    song.channel->SetPolyphony(32);
    song.instrument->CreateGenerator(GeneratorType::Sine)->SetGroup(1);
    Note* note = song.AddNote(60, 0, 96);
    Note* groupOne = song.AddNote(64, 0, 96);
    groupOne->SetParameterValue(GeneratorParameters::PerNoteGeneratorGroup, ParameterValue(1.0f));
    auto* sampleChannel = song.song.CreateChannel(ChannelType::Sample, "Samples");
    InstrumentChannelState& state = song.Start();
    auto* samples = dynamic_cast<SynthChannelState*>(song.player.FindChannelState(sampleChannel));
    ASSERT_NE(samples, nullptr);
    // Others take every native voice of both synths; the instrument's
    // synth gets two back.
    std::vector<int32_t> taken;
    // Allocation returns a negative index once the synth is full, which ends both loops. The
    // indices of the instrument's synth are kept so that exactly two voices can be given back.
    for (int32_t index; (index = OstraCore::AllocSynthVoice(state.NativeSynth())) >= 0;)
        taken.push_back(index);
    while (OstraCore::AllocSynthVoice(samples->NativeSynth()) >= 0) {
    }
    ASSERT_GT(taken.size(), 2u);
    OstraCore::FreeSynthVoice(state.NativeSynth(), taken.back());
    OstraCore::FreeSynthVoice(state.NativeSynth(), taken[taken.size() - 2]);
    EXPECT_FALSE(samples->TriggerNote(note, nullptr, 9, 9)); // dropped
    ASSERT_TRUE(state.TriggerNote(note, nullptr, 5, 5));
    // Triggered second but with the earlier start tick, 3 against 5, so list position and age
    // disagree and the voice at index 1 is the older one.
    ASSERT_TRUE(state.TriggerNote(note, nullptr, 3, 3));
    VoiceState* older = state.ActiveVoices()[1];
    // Index 1 goes first, since removing index 0 would move the older voice to another index.
    state.DeactivateAndFreeVoice(1);
    state.DeactivateAndFreeVoice(0);
    // Both free voices were built for the other group and no native voice is left for a new one.
    // The older free voice is therefore rebuilt for group 1, and the other stays in the free list.
    ASSERT_TRUE(state.TriggerNote(groupOne, nullptr, 20, 20));
    EXPECT_EQ(state.ActiveVoices(), (std::vector<VoiceState*>{older}));
    EXPECT_EQ(older->GeneratorGroup(), 1);
    EXPECT_EQ(state.FreeVoices().size(), 1u);
}

// Notes start on their own ticks however the ticks come: one by one, after
// notes were added behind and ahead of the current tick, and after a jump
// back to the start.
TEST_F(InstrumentChannelStateTest, NotesStartOnTheirTicksAcrossEditsAndJumps)
{
    // Eight notes start in all and ended ones stay active, as no Update() runs here. A limit of 16
    // keeps stealing out of the way, which would break the counting below.
    song.channel->SetPolyphony(16);
    song.AddNote(60, 0, 4);
    song.AddNote(62, 5, 4);
    song.AddNote(64, 5, 4);
    InstrumentChannelState& state = song.Start();
    std::vector<std::pair<int32_t, int32_t>> started;
    // Records the voices added by each tick. This relies on new voices being appended and on none
    // leaving the active list during the tick. The flag marks the first tick of a run, as after a
    // jump.
    auto advance = [&](int32_t from, int32_t to, bool first) {
        for (int32_t tick = from; tick <= to; ++tick) {
            const size_t before = state.ActiveVoices().size();
            state.Advance(VoiceTestSong::TickContext(tick, first && tick == from));
            for (size_t i = before; i < state.ActiveVoices().size(); ++i)
                started.emplace_back(tick, state.ActiveVoices()[i]->NoteValue());
        }
    };
    // The run ends at tick 6. Of the two notes added next, the one at 3 is already behind and must
    // wait for the jump back, while the one at 8 still starts in the run from 7 to 9.
    advance(0, 6, true);
    song.AddNote(65, 3, 2);
    song.AddNote(67, 8, 2);
    advance(7, 9, false);
    advance(0, 5, true);
    EXPECT_EQ(started, (std::vector<std::pair<int32_t, int32_t>>{
                           {0, 60}, {5, 62}, {5, 64}, {8, 67}, {0, 60}, {3, 65}, {5, 62}, {5, 64}}));
}

TEST_F(InstrumentChannelStateTest, WithoutTracksOnlyTheChannelAdvances)
{
    // Set before Start(), so the state has no piano roll tracks and the note at tick 0 starts no
    // voice.
    song.player.SetAllowTracks(false);
    song.AddNote(60, 0, 96);
    InstrumentChannelState& state = song.Start();
    EXPECT_TRUE(state.PianoRollTrackStates().empty());
    song.AdvanceTicks(0, 10, true);
    EXPECT_TRUE(state.ActiveVoices().empty());
}

TEST_F(InstrumentChannelStateTest, ASquareNoteSoundsThroughThePlayerAndEndsAfterItsRelease)
{
    song.SquareEnvelope(1.0f, 0.05f);
    song.AddNote(69, 0, 96); // A4 for a quarter note: 0.5 s at 120 bpm
    song.Start();
    // Left-channel samples of the first second, frame by frame.
    std::vector<float> left;
    for (int frame = 0; frame < 1500; ++frame) {
        AlignedAudioBuffer* buffer = nullptr;
        song.player.PlaySongAudioFrame(&buffer);
        ASSERT_NE(buffer, nullptr);
        // The samples are interleaved stereo, so index 2 * i is the left one. They are read before
        // the buffer is released.
        for (int i = 0; i < buffer->NumFrames(); ++i)
            left.push_back(buffer->Data()[2 * i]);
        buffer->Release();
    }
    auto rms = [&](double from, double to) {
        double sum = 0.0;
        const size_t a = size_t(from * 48000), b = size_t(to * 48000);
        for (size_t i = a; i < b; ++i)
            sum += double(left[i]) * left[i];
        return std::sqrt(sum / double(b - a));
    };
    // Each period of the square has one rise through zero, so 0.3 s at 440 Hz gives about 132 of
    // them. The tolerance of 10 Hz allows for 3 more or fewer.
    int rising = 0;
    for (size_t i = size_t(0.1 * 48000); i < size_t(0.4 * 48000); ++i)
        rising += left[i - 1] < 0.0f && left[i] >= 0.0f;
    EXPECT_NEAR(rising / 0.3, 440.0, 10.0);
    EXPECT_GT(rms(0.1, 0.4), 0.05);
    // The note ends at 0.5 s and its release lasts 0.05 s, so from 0.7 s on there should be near
    // silence.
    EXPECT_LT(rms(0.7, 1.0), 1e-4);
}

} // namespace
} // namespace ostra::test
