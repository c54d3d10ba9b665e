/*
 * Checks how a piano-roll pattern orders, finds, deduplicates, copies, hashes and stores its
 * notes. Each test starts from a fresh project with one track and one empty pattern, adds notes
 * through CreateNote and reads them back through Notes. Results are expressed in the sort order,
 * by tick and then value, which the first test pins down. Later tests use a comparison hash in
 * place of comparing field by field.
 */
#include <gtest/gtest.h>

#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/project/Project.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/song/Song.h"

namespace ostra {
namespace {

class PianoRollPatternTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so project must stay above
    // everything that is built from it.
    Project project{true};
    Song& song = *project.Songs()[0];
    Channel* channel = song.CreateChannel(ChannelType::Instrument, "Lead");
    // Built directly and owned by the fixture, not taken from the channel's own track list.
    std::unique_ptr<PianoRollTrack> ownTrack = std::make_unique<PianoRollTrack>(channel, project.GenerateUniqueId());
    PianoRollTrack& track = *ownTrack;
    PianoRollPattern& pattern = *track.CreatePianoRollPattern();

    std::vector<std::pair<int32_t, int32_t>> TickValues(const PianoRollPattern& p) const
    {
        std::vector<std::pair<int32_t, int32_t>> result;
        for (const auto& note : p.Notes())
            result.emplace_back(note->Tick(), note->Value());
        return result;
    }
};

TEST_F(PianoRollPatternTest, NotesStaySortedByTickThenValue)
{
    // Arguments are value, tick, duration, whereas TickValues gives the tick first: this note
    // comes back as {96, 64}, behind both notes at tick 0.
    pattern.CreateNote(64, 96, 48);
    pattern.CreateNote(60, 0, 48);
    pattern.CreateNote(64, 0, 48);
    pattern.CreateNote(40, 200, 48);
    EXPECT_EQ(TickValues(pattern), (std::vector<std::pair<int32_t, int32_t>>{{0, 60}, {0, 64}, {96, 64}, {200, 40}}));
}

TEST_F(PianoRollPatternTest, AnEqualNoteGoesRightAfterTheExistingOne)
{
    pattern.CreateNote(60, 0, 96);
    pattern.CreateNote(64, 0, 96);
    const Note* first = pattern.Notes()[0].get();
    // Equal means same tick and value; the durations differ, 50 against 96. The result is the new
    // note's index, 1, ahead of the note with value 64.
    EXPECT_EQ(pattern.CreateNote(60, 0, 50), 1);
    EXPECT_EQ(pattern.Notes()[0].get(), first);
    EXPECT_EQ(pattern.Notes()[1]->Duration(), 50);
}

TEST_F(PianoRollPatternTest, Lookups)
{
    pattern.CreateNote(60, 0, 96);
    pattern.CreateNote(64, 0, 96);
    pattern.CreateNote(62, 192, 96);
    int32_t index = 99;
    EXPECT_EQ(pattern.FindNoteAt(0, 64, index), pattern.Notes()[1].get());
    EXPECT_EQ(index, 1);
    EXPECT_EQ(pattern.FindNoteAt(0, 62, index), nullptr);
    EXPECT_EQ(index, 0) << "the last note ordered before (0, 62)";
    // Tick -5 is before the first note, so there is no earlier note to report.
    EXPECT_EQ(pattern.FindNoteAt(-5, 62, index), nullptr);
    EXPECT_EQ(index, -1);
    // The note covers ticks 0 to 95, its end at 96 being outside. Unlike FindNoteAt, a miss here
    // gives -1 even though earlier notes exist.
    EXPECT_EQ(pattern.FindNotePlayingAt(95, 60, index), pattern.Notes()[0].get());
    EXPECT_EQ(pattern.FindNotePlayingAt(96, 60, index), nullptr);
    EXPECT_EQ(index, -1);
    // Tick 100 lies between index 1 (tick 0) and index 2 (tick 192); the result is the note before
    // the gap, not the place to insert at.
    EXPECT_EQ(pattern.FindNoteIndex(Note(62, 100, 1)), 1);
    int32_t min = 0, max = 0;
    EXPECT_TRUE(pattern.GetMinMaxNoteValue(min, max));
    EXPECT_EQ(min, 60);
    EXPECT_EQ(max, 64);
    // Without notes the call returns false yet still overwrites both outputs, leaving min above
    // max, so a caller must test the result first.
    PianoRollPattern empty;
    EXPECT_FALSE(empty.GetMinMaxNoteValue(min, max));
    EXPECT_EQ(min, 119);
    EXPECT_EQ(max, 12);
}

TEST_F(PianoRollPatternTest, DeleteAndRemoveDuplicatesKeepTheLatest)
{
    pattern.CreateNote(60, 0, 10);
    pattern.CreateNote(60, 0, 20);
    pattern.CreateNote(72, 0, 30);
    // CreateNote put the later of the two equal notes second, and that one, with duration 20,
    // survives. Value 72 at the same tick is no duplicate.
    pattern.RemoveDuplicatedNotes();
    ASSERT_EQ(pattern.Notes().size(), 2u);
    EXPECT_EQ(pattern.Notes()[0]->Duration(), 20);
    pattern.DeleteNote(pattern.Notes()[0].get());
    EXPECT_EQ(TickValues(pattern), (std::vector<std::pair<int32_t, int32_t>>{{0, 72}}));
    pattern.DeleteNoteAt(0);
    EXPECT_TRUE(pattern.Notes().empty());
    EXPECT_THROW(pattern.DeleteNoteAt(0), std::out_of_range);
}

TEST_F(PianoRollPatternTest, NamesHaveThreeDigits)
{
    EXPECT_EQ(pattern.Name(), "000");
    pattern.FixupNameIndex(7);
    EXPECT_EQ(pattern.Name(), "007");
    // Three digits is a minimum width; a larger index is written in full.
    pattern.FixupNameIndex(1023);
    EXPECT_EQ(pattern.Name(), "1023");
}

TEST_F(PianoRollPatternTest, CloneIsIndependentOfTheOriginal)
{
    pattern.CreateNote(60, 0, 96);
    pattern.Notes()[0]->SetParameterValue(7, 0.5f);
    // Passing true creates the curve, which already has a first vertex to write to.
    pattern.Notes()[0]->GetParameterCurve(7, true, nullptr)->Vertices[0].Value = 1.0f;
    auto* copy = static_cast<PianoRollPattern*>(pattern.Clone(track));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->Id(), pattern.Id());
    EXPECT_EQ(copy->NameIndex(), 1);
    // The copy has name index 1 and the source 0, so the hashes can match only with the indices
    // skipped.
    EXPECT_EQ(copy->GetComparisonHash(false, ProjectBufferFlags::SkipPatternNameIndices),
              pattern.GetComparisonHash(false, ProjectBufferFlags::SkipPatternNameIndices));
    // These edits leave the source alone only if notes and curves are copied deeply rather than
    // shared.
    copy->Notes()[0]->GetParameterCurve(7, false, nullptr)->Vertices[0].Value = 0.0f;
    copy->Notes()[0]->SetValue(72);
    EXPECT_FLOAT_EQ(pattern.Notes()[0]->GetParameterValueWithCurve(96, 7, nullptr), 1.0f);
    EXPECT_EQ(pattern.Notes()[0]->Value(), 60);
}

TEST_F(PianoRollPatternTest, CloneIntoAFullTrackGivesNone)
{
    // The fixture's pattern already counts towards the limit. ASSERT_NE leaves the test on
    // failure, so the loop can't spin when nothing is added.
    while (track.Patterns().size() < size_t(Track::MaxPatterns))
        ASSERT_NE(track.CreatePianoRollPattern(), nullptr);
    EXPECT_EQ(track.CreatePianoRollPattern(), nullptr);
    EXPECT_EQ(pattern.Clone(track), nullptr);
}

TEST_F(PianoRollPatternTest, ComparisonHashes)
{
    pattern.CreateNote(60, 0, 96);
    PianoRollPattern& other = *track.CreatePianoRollPattern();
    other.CreateNote(60, 0, 96);
    EXPECT_EQ(pattern.GetComparisonHash(true, ProjectBufferFlags::None),
              other.GetComparisonHash(true, ProjectBufferFlags::None));
    EXPECT_NE(pattern.GetComparisonHash(false, ProjectBufferFlags::None),
              other.GetComparisonHash(false, ProjectBufferFlags::None))
        << "the name index takes part unless skipped";
    EXPECT_EQ(pattern.GetComparisonHash(false, ProjectBufferFlags::SkipPatternNameIndices),
              other.GetComparisonHash(false, ProjectBufferFlags::SkipPatternNameIndices));
    other.Notes()[0]->SetNoAttack(true);
    EXPECT_EQ(pattern.GetComparisonHash(true, ProjectBufferFlags::None),
              other.GetComparisonHash(true, ProjectBufferFlags::None))
        << "the minimal hash sees only value, tick and duration";
    EXPECT_NE(pattern.GetComparisonHash(false, ProjectBufferFlags::SkipPatternNameIndices),
              other.GetComparisonHash(false, ProjectBufferFlags::SkipPatternNameIndices));
}

TEST_F(PianoRollPatternTest, LoadingFromAFileDropsDuplicatesButUndoKeepsThem)
{
    pattern.CreateNote(60, 0, 10);
    pattern.CreateNote(60, 0, 20);
    // The same two equal notes go through both modes, with matching flags on the save and load
    // buffers.
    for (auto flags : {ProjectBufferFlags::None, ProjectBufferFlags::UndoRedo}) {
        ProjectSaveBuffer save(&project, flags);
        pattern.Serialize(save);
        PianoRollPattern loaded;
        loaded.SetTrack(&track);
        const std::vector<uint8_t> bytes = save.GetBuffer();
        ProjectLoadBuffer load(&project, bytes, 20, flags);
        loaded.Serialize(load);
        EXPECT_EQ(load.Remaining(), 0u);
        EXPECT_EQ(loaded.Id(), pattern.Id());
        EXPECT_EQ(loaded.Notes().size(), flags == ProjectBufferFlags::None ? 1u : 2u);
    }
}

} // namespace
} // namespace ostra
