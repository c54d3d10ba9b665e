/*
 * Checks how a piano-roll track is stored and what its loader accepts. Most tests save a track to
 * bytes, some overwrite 32-bit fields in them, and the result is loaded into a new track within
 * the same project, whose channel and song length the load depends on. An instance that runs past
 * the song or is stored out of order is corrected, while impossible values and references end in
 * CorruptedDataError.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "model/song/ChannelType.h"
#include "model/base/CorruptedDataError.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/project/Project.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/song/Song.h"

namespace ostra {
namespace {

// Byte offsets inside one saved piano-roll track.
constexpr size_t kTrackHeader = 4 + 4;             // id, channel
constexpr size_t kPatternList = 4 + 4;             // count, one kind hash
// Holds for a pattern without notes; with notes, the fields behind it move and the offsets built
// on this size no longer fit.
constexpr size_t kEmptyPattern = 4 + 4 + 4 + 4;    // id, name index, track, note count

class TrackSerializeTest : public ::testing::Test {
protected:
    Project project{true};
    Song& song = *project.Songs()[0];
    Channel* channel = song.CreateChannel(ChannelType::Instrument, "Lead");
    // The track isn't in the channel's list, yet it stores the channel's id, by which a loaded
    // copy finds the same channel again.
    std::unique_ptr<PianoRollTrack> ownTrack = std::make_unique<PianoRollTrack>(channel, project.GenerateUniqueId());
    PianoRollTrack& track = *ownTrack;

    std::vector<uint8_t> Save(Track& t, ProjectBufferFlags flags = ProjectBufferFlags::None)
    {
        ProjectSaveBuffer save(&project, flags);
        t.Serialize(save);
        return save.GetBuffer();
    }

    // The flags must be the ones used for saving.
    std::unique_ptr<PianoRollTrack> Load(const std::vector<uint8_t>& bytes,
                                         ProjectBufferFlags flags = ProjectBufferFlags::None)
    {
        auto loaded = std::make_unique<PianoRollTrack>();
        ProjectLoadBuffer load(&project, bytes, 20, flags);
        loaded->Serialize(load);
        EXPECT_EQ(load.Remaining(), 0u);
        return loaded;
    }

    static void Poke(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
    {
        // memcpy works at any alignment. Nothing checks the range, so offset + 4 must stay within
        // the buffer.
        std::memcpy(bytes.data() + offset, &value, sizeof value);
    }

    // One empty pattern placed once: the instance record follows the
    // pattern list.
    size_t InstanceOffset() const { return kTrackHeader + kPatternList + kEmptyPattern + 4; }
};

TEST_F(TrackSerializeTest, RoundTripIsByteIdentical)
{
    PianoRollPattern& a = *track.CreatePianoRollPattern();
    a.CreateNote(60, 0, 96);
    a.CreateNote(67, 96, 48);
    a.Notes()[1]->SetSlideNoteTarget(72);
    PianoRollPattern& b = *track.CreatePianoRollPattern();
    b.CreateNote(48, 0, 384);
    track.CreatePatternInstance(&a, 0, 2);
    track.CreatePatternInstance(&b, 2, 1);
    // Pattern a is placed a second time, so instances 0 and 2 have to share one pattern object
    // after loading.
    track.CreatePatternInstance(&a, 3, 1);
    const auto bytes = Save(track);
    auto loaded = Load(bytes);
    EXPECT_EQ(loaded->Id(), track.Id());
    EXPECT_EQ(loaded->GetChannel(), channel);
    ASSERT_EQ(loaded->PatternInstances().size(), 3u);
    EXPECT_EQ(loaded->PatternInstances()[2].Pattern, loaded->PatternInstances()[0].Pattern);
    // The loaded pattern belongs to the new track, not to the one it was saved from.
    EXPECT_EQ(loaded->PatternInstances()[0].Pattern->Track(), loaded.get());
    ASSERT_NE(loaded->PatternInstances()[0].Cache, nullptr);
    EXPECT_EQ(Save(*loaded), bytes);
    EXPECT_GT(loaded->PlayerVersion(), track.PlayerVersion());

    ProjectHashBuffer original, copy;
    track.Serialize(original);
    loaded->Serialize(copy);
    EXPECT_EQ(original.Hash(), copy.Hash());
}

TEST_F(TrackSerializeTest, FilesDropUnplacedPatternsButUndoKeepsThem)
{
    PianoRollPattern& placed = *track.CreatePianoRollPattern();
    track.CreatePianoRollPattern();
    track.CreatePatternInstance(&placed, 0, 1);
    // The undo save comes first because it leaves the track as it is, whereas the file save below
    // removes the unplaced pattern from the track itself.
    EXPECT_EQ(Load(Save(track, ProjectBufferFlags::UndoRedo), ProjectBufferFlags::UndoRedo)->Patterns().size(), 2u);
    EXPECT_EQ(track.Patterns().size(), 2u);
    EXPECT_EQ(Load(Save(track))->Patterns().size(), 1u);
}

TEST_F(TrackSerializeTest, InstancesPastTheEndOfTheSongAreCutOnLoad)
{
    PianoRollPattern& pattern = *track.CreatePianoRollPattern();
    track.CreatePatternInstance(&pattern, 0, 1);
    auto bytes = Save(track);
    Poke(bytes, InstanceOffset(), 14);      // bar 14 of 16
    Poke(bytes, InstanceOffset() + 4, 100); // for 100 bars
    // Only bars 14 and 15 are left, so 100 is cut to 16 - 14 = 2.
    auto cut = Load(bytes);
    ASSERT_EQ(cut->PatternInstances().size(), 1u);
    EXPECT_EQ(cut->PatternInstances()[0].Len, 2);
    EXPECT_EQ(cut->GetPatternInstanceLengthInTick(0), 2 * 384);

    // An instance that starts beyond the song has nothing left to keep and is dropped without an
    // error.
    Poke(bytes, InstanceOffset(), 5000);
    EXPECT_TRUE(Load(bytes)->PatternInstances().empty());

    Poke(bytes, InstanceOffset(), 3);
    Poke(bytes, InstanceOffset() + 4, INT32_MAX); // bar plus length past the int32 range
    // 3 plus the largest int32 doesn't fit in an int32, so the cut can't rely on that sum in 32
    // bits; 16 - 3 = 13 bars remain.
    auto huge = Load(bytes);
    ASSERT_EQ(huge->PatternInstances().size(), 1u);
    EXPECT_EQ(huge->PatternInstances()[0].Len, 13);
}

TEST_F(TrackSerializeTest, BadInstancesFailTheLoad)
{
    PianoRollPattern& pattern = *track.CreatePianoRollPattern();
    track.CreatePatternInstance(&pattern, 0, 1);
    const auto good = Save(track, ProjectBufferFlags::UndoRedo);
    struct Case {
        size_t offset;
        int32_t value;
        const char* what;
    };
    // An instance record is bar (+0), length (+4) and pattern id (+8). The kind hash follows the
    // 4-byte pattern count, and the name index follows the pattern's id. The channel's id does
    // exist in the project, so finding some object under an id is not enough.
    const Case cases[] = {
        {InstanceOffset() + 8, 987654, "a pattern id the track does not hold"},
        {InstanceOffset() + 8, -1, "no pattern"},
        {InstanceOffset() + 8, channel->Id(), "an id of another kind of object"},
        {InstanceOffset(), -3, "a negative bar"},
        {InstanceOffset() + 4, -1, "a negative length"},
        {kTrackHeader + 4, int32_t(HashName("Automation").hash), "a pattern of another track kind"},
        {kTrackHeader + 4, int32_t(HashName("Drums").hash), "an unknown pattern kind"},
        {kTrackHeader + kPatternList + 4, 1024, "a name index out of range"},
    };
    for (const Case& c : cases) {
        // A fresh copy per case keeps one bad value from hiding the next.
        auto bytes = good;
        Poke(bytes, c.offset, c.value);
        auto loaded = std::make_unique<PianoRollTrack>();
        ProjectLoadBuffer load(&project, bytes, 20, ProjectBufferFlags::UndoRedo);
        EXPECT_THROW(loaded->Serialize(load), CorruptedDataError) << c.what;
    }
}

TEST_F(TrackSerializeTest, UnsortedStoredInstancesAreSorted)
{
    PianoRollPattern& pattern = *track.CreatePianoRollPattern();
    track.CreatePatternInstance(&pattern, 2, 1);
    // Both instances use the one pattern, so the first record still begins at InstanceOffset.
    track.CreatePatternInstance(&pattern, 6, 1);
    auto bytes = Save(track);
    Poke(bytes, InstanceOffset(), 9); // first instance now at bar 9, after the second
    auto loaded = Load(bytes);
    // Stored as bars 9 and 6, the instances come back as 6 and 9, and the lookup by bar reports
    // the sorted position.
    EXPECT_EQ(loaded->PatternInstances()[0].Bar, 6);
    EXPECT_EQ(loaded->PatternInstances()[1].Bar, 9);
    EXPECT_EQ(loaded->FindPatternInstanceIndexAtBar(9), 1);
}

} // namespace
} // namespace ostra
