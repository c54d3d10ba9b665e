/*
 * Checks how track states follow the pattern instances of a song: which one is current, previous
 * and next, and which notes get queued. The fixture places its instances before starting the song,
 * then drives the piano roll track state tick by tick and reads the channel state's queue. Edits
 * are tested apart from playing, through a version bump on the track followed by
 * CheckForUserModifications. The sample track test builds a song of its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/VoiceTestSong.h"
#include "engine/states/PianoRollTrackState.h"
#include "engine/states/SampleChannelState.h"
#include "engine/states/SampleTrackState.h"
#include "model/song/SampleChannel.h"
#include "model/song/SamplePattern.h"
#include "model/song/SampleTrack.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra::test {
namespace {

// Instance positions are given in bars but reported in ticks, so expected ticks are multiples of
// this.
constexpr int32_t kBar = VoiceTestSong::TicksPerBar;

// The fixture's own pattern (bars 0 to 3) stays empty; a second pattern
// with notes is placed at bars 4 and 6.
class TrackStateTest : public ::testing::Test {
protected:
    TrackStateTest()
    {
        notes = song.track->CreatePianoRollPattern();
        // Two notes share tick 0, to show that pattern order is kept, and the third at 100 shows
        // the offset within the instance.
        for (auto [value, tick] : {std::pair{60, 0}, std::pair{64, 0}, std::pair{67, 100}})
            notes->CreateNote(value, tick, 48);
        // The fixture's own instance has index 0, so these two are 1 and 2.
        song.track->CreatePatternInstance(notes, 4, 1);
        song.track->CreatePatternInstance(notes, 6, 1);
        state = &song.Start();
        // Borrowed from the channel state, which owns its track states.
        trackState = state->PianoRollTrackStates()[0].get();
    }

    // Advances only the track state; what it queues stays in the queue.
    std::vector<int32_t> AdvanceTrack(int32_t from, int32_t to, bool first)
    {
        std::vector<int32_t> entered;
        // Both ends are included, and the first-tick flag is set on `from` alone, so a second call
        // with first = false carries on where the last one stopped.
        for (int32_t tick = from; tick <= to; ++tick)
            if (trackState->Advance(VoiceTestSong::TickContext(tick, first && tick == from)))
                entered.push_back(tick);
        return entered;
    }

    std::vector<std::pair<int32_t, int32_t>> Queued() const
    {
        std::vector<std::pair<int32_t, int32_t>> queued;
        // Reading leaves the queue as it is, so it holds the notes of all AdvanceTrack calls of a
        // test so far.
        for (const QueuedNote& note : state->QueuedNotes())
            queued.emplace_back(note.Note->Value(), note.SongTickStart);
        return queued;
    }

    VoiceTestSong song;
    PianoRollPattern* notes = nullptr;
    InstrumentChannelState* state = nullptr;
    PianoRollTrackState* trackState = nullptr;
};

TEST_F(TrackStateTest, InstancesBecomeCurrentOnTheirFirstTickAndEmptyOnesAreSkipped)
{
    EXPECT_EQ(AdvanceTrack(0, 0, true), std::vector<int32_t>{});
    EXPECT_EQ(trackState->PatternInstanceIndex(), -1); // bar 0 holds the empty instance
    EXPECT_EQ(trackState->NextPatternInstanceIndex(), 1);
    // The last tick is the first one after the one-bar instance at bar 6, which is why no instance
    // is current afterwards and index 2 has become the previous one.
    EXPECT_EQ(AdvanceTrack(1, 7 * kBar, false), (std::vector<int32_t>{4 * kBar, 6 * kBar}));
    EXPECT_EQ(trackState->PatternInstanceIndex(), -1);
    EXPECT_EQ(trackState->PrevPatternInstanceIndex(), 2);
    // Both notes of tick 0 in pattern order, then the later one, per instance.
    EXPECT_EQ(Queued(), (std::vector<std::pair<int32_t, int32_t>>{{60, 4 * kBar},
                                                                 {64, 4 * kBar},
                                                                 {67, 4 * kBar + 100},
                                                                 {60, 6 * kBar},
                                                                 {64, 6 * kBar},
                                                                 {67, 6 * kBar + 100}}));
}

TEST_F(TrackStateTest, StartingInsideAnInstanceMakesItCurrentAtOnce)
{
    // Fifty ticks in, the notes at 0 are already past and the one at 100 is still to come.
    const int32_t start = 4 * kBar + 50;
    // Stops on the last tick of the instance; one tick more would leave it and the index below
    // would no longer be 1.
    AdvanceTrack(start, 5 * kBar - 1, true);
    EXPECT_EQ(trackState->PatternInstanceIndex(), 1);
    EXPECT_EQ(trackState->PatternInstanceTickStart(), 4 * kBar);
    EXPECT_EQ(trackState->PatternInstanceTickLen(), kBar);
    // Neither the empty instance at bar 0 nor the current instance counts as a previous one.
    EXPECT_EQ(trackState->PrevPatternInstanceIndex(), -1);
    EXPECT_EQ(trackState->NextPatternInstanceIndex(), 2);
    // Notes that began before the start position are not triggered.
    EXPECT_EQ(Queued(), (std::vector<std::pair<int32_t, int32_t>>{{67, 4 * kBar + 100}}));
}

TEST_F(TrackStateTest, AnEditRecoversTheInstancesAtTheCurrentBar)
{
    AdvanceTrack(0, 0, true);
    // While the track's version stands still the check reports no change.
    EXPECT_FALSE(trackState->CheckForUserModifications(VoiceTestSong::TickContext(1, false)));
    song.track->DeletePatternInstance(0); // the empty instance gives way to one with notes
    song.track->CreatePatternInstance(notes, 0, 1);
    // The bump comes after both edits, so the check that follows sees the finished track, and it
    // takes over the new version as its own.
    song.track->IncrementPlayerVersion();
    EXPECT_TRUE(trackState->CheckForUserModifications(VoiceTestSong::TickContext(1, false)));
    EXPECT_EQ(trackState->Version(), song.track->PlayerVersion());
    EXPECT_EQ(trackState->PatternInstanceIndex(), 0);
    EXPECT_EQ(trackState->PatternInstanceTickStart(), 0);
}

TEST_F(TrackStateTest, SampleTrackInstancesNeverCountAsEmptyAndAdvanceDoesNothing)
{
    VoiceTestSong local;
    // Made before the song starts, so that the player has a state for the channel. The cast relies
    // on the channel type asked for.
    auto* channel = static_cast<SampleChannel*>(local.song.CreateChannel(ChannelType::Sample, "Samples"));
    SampleTrack* track = channel->Tracks()[0]->AsSample();
    ASSERT_NE(track, nullptr);
    // The pattern is left without content; a piano roll instance like this would be skipped.
    track->CreatePatternInstance(track->CreateSamplePattern(), 2, 2);
    local.Start();
    auto* state = dynamic_cast<SampleChannelState*>(local.player.FindChannelState(channel));
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->SampleTrackStates().size(), 1u);
    SampleTrackState& trackState = *state->SampleTrackStates()[0];
    // This is the very first tick of the instance, yet Advance neither reports it nor makes it
    // current.
    EXPECT_FALSE(trackState.Advance(VoiceTestSong::TickContext(2 * kBar, true)));
    EXPECT_EQ(trackState.PatternInstanceIndex(), -1);
    track->IncrementPlayerVersion();
    // Bar 3 lies in the second half of the instance, so the start reported below is the instance's
    // own, 2 bars, and not the tick of the check.
    ASSERT_TRUE(trackState.CheckForUserModifications(VoiceTestSong::TickContext(3 * kBar, false)));
    EXPECT_EQ(trackState.PatternInstanceIndex(), 0);
    EXPECT_EQ(trackState.PatternInstanceTickStart(), 2 * kBar);
    EXPECT_EQ(trackState.PatternInstanceTickLen(), 2 * kBar);
}

} // namespace
} // namespace ostra::test
