/*
 * Exercises key lookup, range clipping, replacement, saving and deletion in a sample map. The
 * fixture maps one PCM sample at roots 48, 60 and 72, which the tests address as entries 0, 1 and
 * 2, and holds a second, DPCM sample for tests that need another format. googletest builds a new
 * fixture for each test, so moves and removals don't carry over.
 */
#include <gtest/gtest.h>

#include "model/samples/PcmFloatSampleData.h"
#include "model/project/Project.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleFormat.h"
#include "model/samples/SampleMap.h"

namespace ostra {
namespace {

class TestEntry : public SampleMapEntry {
public:
    using SampleMapEntry::SampleMapEntry;
    ParameterSet& Parameters() const override { throw std::logic_error("no parameters"); }
};

// Transposes PCM samples only, like the chips whose other formats play at
// one pitch.
class TestMap : public SampleMap {
public:
    // Throwing turns an unexpected request for parameters into a test failure.
    ParameterSet& EntryParameters() const override { throw std::logic_error("no parameters"); }
    bool SupportsSampleFormat(HashName) const override { return true; }
    bool SupportsMultipleFormats() const override { return true; }
    bool SupportsKeyRange(HashName format) const override { return format == SampleFormat::PcmFloat; }
    std::unique_ptr<SampleMapEntry> CreateEntry(int32_t note, Sample* sample) const override
    {
        return std::make_unique<TestEntry>(note, sample);
    }
};

class SampleMapTest : public ::testing::Test {
protected:
    SampleMapTest()
    {
        pcm = project.CreateSample("Pcm");
        dpcm = project.CreateSample("Dpcm");
        dpcm->SetTargetFormat(SampleFormat::Dpcm1Bit);
        // The keys arrive unsorted, so the indexes the tests expect hold only if the map orders
        // its entries by root.
        for (int32_t key : {72, 48, 60})
            map.MapSample(key, pcm);
    }

    Project project{true};
    Sample* pcm;
    Sample* dpcm;
    TestMap map;
};

TEST_F(SampleMapTest, FindsEntryIndexes)
{
    // The lookup gives the last entry whose root is at or below the key: 65 falls back to root 60,
    // while 40 lies below every root and gives -1.
    EXPECT_EQ(map.FindEntryIndex(60), 1);
    EXPECT_EQ(map.FindEntryIndex(65), 1);
    EXPECT_EQ(map.FindEntryIndex(40), -1);
    EXPECT_EQ(map.FindEntryIndex(100), 2);
    EXPECT_EQ(map.FindNextEntryIndex(72), -1);
    EXPECT_EQ(map.FindNextEntryIndex(48), 1);
    EXPECT_EQ(map.FindPreviousEntryIndex(60), 0);
}

TEST_F(SampleMapTest, EnsureNoOverlapPullsRangesBackToTheNeighbours)
{
    map.Entries()[0]->Move(48, 48, 55);
    map.Entries()[1]->Move(60, 40, 90);
    map.Entries()[2]->Move(72, 70, 80);
    // Entry 60 asks for 40 to 90, but its neighbours end at 55 and start at 70, which leaves 56 to
    // 69.
    map.EnsureNoOverlap(60);
    EXPECT_EQ(map.Entries()[1]->LowKey(), 56);
    EXPECT_EQ(map.Entries()[1]->HighKey(), 69);
    // Neighbours that cover the root never push the range off it.
    map.Entries()[0]->Move(48, 12, 65);
    // Clipping against 65 alone would make the low key 66, above the root, so it stops at 60.
    map.EnsureNoOverlap(60);
    EXPECT_EQ(map.Entries()[1]->LowKey(), 60);
    EXPECT_THROW(map.EnsureNoOverlap(61), std::out_of_range);
}

TEST_F(SampleMapTest, EveryKeyFindsItsEntry)
{
    map.UnmapSample(72);
    map.Entries()[0]->Move(48, 12, 59);
    map.Entries()[1]->Move(60, 60, 119);
    map.MapSample(72, dpcm)->Move(72, 70, 80); // replaces nothing: 72 was unmapped
    // Keys 70 to 80 now lie in the DPCM entry's range alone, yet all but 72 must give null because
    // TestMap denies that format a key range.
    map.Entries()[1]->Move(60, 60, 69);
    for (int32_t key = 12; key <= 119; ++key) {
        const SampleMapEntry* entry = map.GetEntry(key, true);
        if (key < 60)
            EXPECT_EQ(entry, map.Entries()[0].get()) << key;
        else if (key < 70)
            EXPECT_EQ(entry, map.Entries()[1].get()) << key;
        else if (key == 72)
            EXPECT_EQ(entry, map.Entries()[2].get()) << key; // a DPCM entry plays only at its root
        else
            EXPECT_EQ(entry, nullptr) << key;
        const SampleMapEntry* exact = map.GetEntry(key, false);
        EXPECT_EQ(exact != nullptr, key == 48 || key == 60 || key == 72) << key;
    }
}

TEST_F(SampleMapTest, MappingAnOccupiedKeyReplacesIt)
{
    map.MapSample(60, dpcm);
    ASSERT_EQ(map.Entries().size(), 3u);
    EXPECT_EQ(map.GetEntry(60, false)->Sample(), dpcm);
    EXPECT_EQ(TestMap().GetMaxSampleVersion(), 0);
    // The PCM sample still sits at 48 and 72, so its raised version must show in the maximum.
    pcm->IncrementPlayerVersion();
    EXPECT_EQ(map.GetMaxSampleVersion(), pcm->PlayerVersion());
}

TEST_F(SampleMapTest, EntriesWithoutASampleAreDroppedOnLoad)
{
    map.MapSample(30, dpcm);
    ProjectSaveBuffer save(&project, ProjectBufferFlags::None);
    map.Serialize(save);
    const auto bytes = save.GetBuffer();

    // The same map read into a project that has only the first sample.
    Project other(true);
    // The entry at 30 refers to the DPCM sample, which can't be found here, so four saved entries
    // become three.
    other.CreateSample("Pcm");
    ProjectLoadBuffer load(&other, bytes, 20, ProjectBufferFlags::None);
    TestMap loaded;
    loaded.Serialize(load);
    ASSERT_EQ(loaded.Entries().size(), 3u);
    for (const auto& entry : loaded.Entries())
        EXPECT_NE(entry->Sample(), nullptr);
}

TEST_F(SampleMapTest, DeletingASampleRemovesItsEntries)
{
    map.RemoveEntriesUsingSample(pcm);
    EXPECT_TRUE(map.Entries().empty());
}

} // namespace
} // namespace ostra
