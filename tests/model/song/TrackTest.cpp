/*
 * Checks how a track keeps its placed patterns in bar order, finds them by bar or tick, merges
 * equal ones and records how far its caches are valid. The fixture gives a test its own project
 * with one piano roll track, filled through NewPattern. Instances are addressed by their index in
 * bar order, so inserting or deleting one shifts later indices and can lower the last valid cache
 * index. A counting subclass checks that cache updates from several threads exclude each other.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/PatternNoteIndex.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/project/Project.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/song/SamplePattern.h"
#include "model/song/SampleTrack.h"
#include "model/song/Song.h"
#include "model/song/TrackInstanceId.h"
#include "model/song/TrackType.h"

namespace ostra {
namespace {

class TrackTest : public ::testing::Test {
protected:
    // Declaration order matters: members are initialised top to bottom, so the song, channel and
    // track can use what stands above them, and the track is destroyed before the project.
    Project project{true};
    Song& song = *project.Songs()[0];
    Channel* channel = song.CreateChannel(ChannelType::Instrument, "Lead");
    std::unique_ptr<PianoRollTrack> ownTrack = std::make_unique<PianoRollTrack>(channel, project.GenerateUniqueId());
    PianoRollTrack& track = *ownTrack;

    PianoRollPattern& NewPattern(std::initializer_list<std::array<int32_t, 3>> notes = {})
    {
        PianoRollPattern& pattern = *track.CreatePianoRollPattern();
        for (const auto& [value, tick, duration] : notes)
            pattern.CreateNote(value, tick, duration);
        return pattern;
    }

    std::vector<std::pair<int32_t, int32_t>> BarsAndLengths() const
    {
        std::vector<std::pair<int32_t, int32_t>> result;
        for (const auto& instance : track.PatternInstances())
            result.emplace_back(instance.Bar, instance.Len);
        return result;
    }
};

TEST_F(TrackTest, SearchModes)
{
    Pattern& pattern = NewPattern({{60, 0, 96}});
    track.CreatePatternInstance(&pattern, 0, 2);
    track.CreatePatternInstance(&pattern, 4, 2);
    using M = PatternSearchMode;
    struct Case {
        int32_t bar;
        M mode;
        int32_t index;
    };
    // The instances cover bars 0-1 and 4-5. FailIfNotFound wants a start bar: bar 1 lies inside
    // instance 0 yet gives -1, while bar 4 gives 1. The other modes accept a covering instance and
    // differ in the gap: for bar 2, Default gives -1, the previous mode 0 and the next mode 1.
    // Without a neighbour on the wanted side the result is -1.
    const Case cases[] = {
        {1, M::Default, 0},  {1, M::PreviousIfNotFound, 0}, {1, M::NextIfNotFound, 0}, {1, M::FailIfNotFound, -1},
        {2, M::Default, -1}, {2, M::PreviousIfNotFound, 0}, {2, M::NextIfNotFound, 1}, {2, M::FailIfNotFound, -1},
        {7, M::Default, -1}, {7, M::PreviousIfNotFound, 1}, {7, M::NextIfNotFound, -1},
        {4, M::Default, 1},  {4, M::PreviousIfNotFound, 1}, {4, M::NextIfNotFound, 1}, {4, M::FailIfNotFound, 1},
        {-1, M::NextIfNotFound, 0}, {-1, M::PreviousIfNotFound, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(track.FindPatternInstanceIndexAtBar(c.bar, c.mode), c.index)
            << "bar " << c.bar << " mode " << int(c.mode);
    // A bar is 384 ticks here: 384 * 5 + 10 = 1930 falls in bar 5, inside the second instance,
    // while 1152 is the start of bar 3, in the gap.
    EXPECT_EQ(track.FindPatternInstanceIndexAtTick(384 * 5 + 10), 1);
    EXPECT_EQ(track.FindPatternInstanceAtTick(384 * 3), nullptr);
    EXPECT_EQ(track.FindPatternInstanceAtBar(5), &track.PatternInstances()[1]);
    PatternInstance* found = nullptr;
    EXPECT_TRUE(track.FindPatternInstanceStartingAt(4, found));
    EXPECT_EQ(found, &track.PatternInstances()[1]);
    EXPECT_FALSE(track.FindPatternInstanceStartingAt(5, found));
    EXPECT_EQ(track.GetPatternInstanceStartTick(1), 4 * 384);
    EXPECT_EQ(track.GetPatternInstanceLengthInTick(1), 2 * 384);
}

TEST_F(TrackTest, PlacingKeepsBarOrderAndInvalidatesFromTheNewIndex)
{
    Pattern& pattern = NewPattern();
    EXPECT_EQ(track.CreatePatternInstance(&pattern, 8, 1), 0);
    EXPECT_EQ(track.CreatePatternInstance(&pattern, 2, 1), 0);
    EXPECT_EQ(track.CreatePatternInstance(&pattern, 5, 1), 1);
    track.ConditionalUpdateCumulativeCache(2);
    EXPECT_EQ(track.MaxValidCachePatternIndex(), 2);
    // The new instance takes index 2, so only entries 0 and 1 keep their predecessors and the last
    // valid index falls from 2 to 1.
    EXPECT_EQ(track.CreatePatternInstance(&pattern, 5, 3), 2) << "after the instance already at that bar";
    EXPECT_EQ(track.MaxValidCachePatternIndex(), 1);
    EXPECT_EQ(BarsAndLengths(), (std::vector<std::pair<int32_t, int32_t>>{{2, 1}, {5, 1}, {5, 3}, {8, 1}}));
    track.ConditionalUpdateCumulativeCache(3);
    track.DeletePatternInstanceAtBar(2);
    EXPECT_EQ(track.MaxValidCachePatternIndex(), -1);
    // No instance starts at bar 3, so this call changes nothing; three remain, and index 3 is one
    // past the end, which throws.
    track.DeletePatternInstanceAtBar(3);
    EXPECT_EQ(track.PatternInstances().size(), 3u);
    EXPECT_THROW(track.DeletePatternInstance(3), std::out_of_range);
    EXPECT_TRUE(track.CanCreatePatternInstance(&pattern));
    PianoRollPattern stranger;
    EXPECT_FALSE(track.CanCreatePatternInstance(&stranger));
}

TEST_F(TrackTest, CacheInvalidationForms)
{
    Pattern& a = NewPattern();
    Pattern& b = NewPattern();
    for (int32_t bar = 0; bar < 4; ++bar)
        track.CreatePatternInstance(bar < 2 ? &a : &b, bar, 1);
    track.ConditionalUpdateCumulativeCache(3);
    track.InvalidateCumulativeCache(&b);
    EXPECT_EQ(track.MaxValidCachePatternIndex(), 1);
    track.InvalidateCumulativeCache(10);
    EXPECT_EQ(track.MaxValidCachePatternIndex(), 1) << "invalidation only ever lowers";
    track.ConditionalUpdateCumulativeCache(3);
    // Given a set, the earliest instance of a listed pattern decides, here index 0. The call
    // empties the set, so a caller that needs it later must copy it first.
    std::set<const Pattern*> changed{&a};
    track.InvalidateCumulativeCache(changed);
    EXPECT_EQ(track.MaxValidCachePatternIndex(), -1);
    EXPECT_TRUE(changed.empty());
}

TEST_F(TrackTest, RemovingPatternsPastTheEndOfTheSong)
{
    Pattern& pattern = NewPattern();
    track.CreatePatternInstance(&pattern, 0, 2);
    track.CreatePatternInstance(&pattern, 4, 3);
    track.CreatePatternInstance(&pattern, 5, 1);
    track.CreatePatternInstance(&pattern, 9, 2);
    // Five bars means bars 0 to 4. The instance at bar 4 would run through bar 6 and is cut from
    // length 3 to 1; those starting at 5 and 9 go entirely.
    song.SetLengthInBars(5);
    track.RemovePatternsPastEndOfSong();
    EXPECT_EQ(BarsAndLengths(), (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {4, 1}}));
    EXPECT_EQ(track.MaxValidCachePatternIndex(), -1);
}

TEST_F(TrackTest, FreeNameIndices)
{
    NewPattern();
    NewPattern();
    Pattern& third = NewPattern();
    // Moving the third pattern to 3 leaves 2 as the lowest free index. The next pattern fills that
    // gap, after which 4 is the first free one.
    third.FixupNameIndex(3);
    EXPECT_EQ(track.GetFreeNameIndex(), 2);
    EXPECT_EQ(NewPattern().NameIndex(), 2);
    EXPECT_EQ(track.GetFreeNameIndex(), 4);
    EXPECT_GE(track.FindLargestUniqueId(), third.Id());
    EXPECT_EQ(track.FindPattern(third.Id()), &third);
    EXPECT_EQ(track.FindPattern(-7), nullptr);
}

TEST_F(TrackTest, EmptyInstancesAreSkippedBySearches)
{
    Pattern& empty = NewPattern();
    Pattern& late = NewPattern({{60, 384 * 2, 96}}); // starts after a one-bar instance ends
    Pattern& full = NewPattern({{60, 0, 96}});
    track.CreatePatternInstance(&full, 0, 1);
    track.CreatePatternInstance(&empty, 1, 1);
    track.CreatePatternInstance(&late, 2, 1);
    track.CreatePatternInstance(&full, 3, 1);
    EXPECT_FALSE(track.IsPatternInstanceEmpty(0));
    EXPECT_TRUE(track.IsPatternInstanceEmpty(1));
    // Emptiness is judged per instance: the late pattern has a note at tick 768, beyond the 384
    // ticks of a one-bar instance.
    EXPECT_TRUE(track.IsPatternInstanceEmpty(2));
    // Both searches include their start index: forward from 1 passes 1 and 2 to reach 3, and
    // backward from 3 returns 3 itself. A start already past the end in the search direction gives
    // -1.
    EXPECT_EQ(track.FindNextNonEmptyPatternInstanceIndex(1), 3);
    EXPECT_EQ(track.FindPrevNonEmptyPatternInstanceIndex(2), 0);
    EXPECT_EQ(track.FindPrevNonEmptyPatternInstanceIndex(3), 3);
    EXPECT_EQ(track.FindPrevNonEmptyPatternInstanceIndex(-1), -1);
    EXPECT_EQ(track.FindNextNonEmptyPatternInstanceIndex(4), -1);
}

TEST_F(TrackTest, MergingIdenticalPatterns)
{
    Pattern& a = NewPattern({{60, 0, 96}, {64, 96, 96}});
    Pattern& b = NewPattern({{60, 0, 96}, {64, 96, 96}});
    Pattern& c = NewPattern({{67, 0, 96}});
    track.CreatePatternInstance(&a, 0, 1);
    track.CreatePatternInstance(&b, 1, 1);
    track.CreatePatternInstance(&b, 2, 1);
    track.CreatePatternInstance(&c, 3, 1);
    const int64_t version = track.PlayerVersion();
    // The result counts re-pointed instances, two, although only one pattern disappears. Instances
    // of b move to a, the earlier equal pattern, and b leaves the track's list, so the test does
    // not touch b again.
    EXPECT_EQ(track.MergeIdenticalPatterns(), 2);
    EXPECT_EQ(track.Patterns().size(), 2u);
    EXPECT_EQ(track.PatternInstances()[1].Pattern, &a);
    EXPECT_EQ(track.PatternInstances()[2].Pattern, &a);
    EXPECT_EQ(track.PatternInstances()[3].Pattern, &c);
    EXPECT_GT(track.PlayerVersion(), version);
    EXPECT_TRUE(a.HasMultipleInstances());
    EXPECT_FALSE(c.HasMultipleInstances());
}

TEST_F(TrackTest, MergingOnlyTheGivenInstances)
{
    Pattern& a = NewPattern({{60, 0, 96}});
    Pattern& b = NewPattern({{60, 0, 96}});
    track.CreatePatternInstance(&a, 0, 1);
    track.CreatePatternInstance(&b, 1, 1);
    track.CreatePatternInstance(&b, 2, 1);
    const std::set<int32_t> only{2};
    EXPECT_EQ(track.MergeIdenticalPatterns(&only), 1);
    EXPECT_EQ(track.Patterns().size(), 2u) << "b is still placed at bar 1";
}

TEST_F(TrackTest, TrackInstanceIds)
{
    EXPECT_FALSE(TrackInstanceId(-1, 0).IsValid());
    EXPECT_FALSE(TrackInstanceId::Invalid.IsValid());
    EXPECT_TRUE(TrackInstanceId(3, 0).IsValid());
    EXPECT_LT(TrackInstanceId(3, 0), TrackInstanceId(3, 1));
    EXPECT_LT(TrackInstanceId(3, 1), TrackInstanceId(4, 0));
    EXPECT_EQ(TrackInstanceId(3, 1), TrackInstanceId(3, 1));
    EXPECT_EQ(TrackInstanceId(3, 1).GetHashCode(), TrackInstanceId(3, 1).GetHashCode());
    EXPECT_EQ(TrackInstanceId(3, 1).ToString(), "TrackId=3, PatternInstanceIndex=1");
}

TEST_F(TrackTest, KindsAndTheirPatterns)
{
    EXPECT_EQ(TrackType::GetIndexForName(TrackType::PianoRoll), 1);
    EXPECT_EQ(TrackType::GetIndexForName(HashName("Drums")), -1);
    EXPECT_EQ(TrackType::CreateTrackForName(HashName("Drums")), nullptr);
    EXPECT_NE(track.AsPianoRoll(), nullptr);
    EXPECT_EQ(track.AsSample(), nullptr);
    EXPECT_TRUE(track.IsPatternCompatible(NewPattern()));
    SamplePattern sample;
    EXPECT_FALSE(track.IsPatternCompatible(sample));

    SampleTrack sampleTrack(channel, project.GenerateUniqueId());
    Pattern* clip = sampleTrack.CreatePattern();
    ASSERT_NE(clip, nullptr);
    sampleTrack.CreatePatternInstance(clip, 0, 1);
    // A sample clip counts as non-empty as soon as it is placed, unlike a piano roll pattern
    // without notes. It has no cache, a comparison hash of 0 and no clone, and updating the
    // track's caches leaves no entry valid.
    EXPECT_FALSE(sampleTrack.IsPatternInstanceEmpty(0));
    EXPECT_EQ(sampleTrack.PatternInstances()[0].Cache, nullptr);
    EXPECT_EQ(clip->GetComparisonHash(false, ProjectBufferFlags::None), 0);
    EXPECT_EQ(clip->Clone(sampleTrack), nullptr);
    sampleTrack.ConditionalUpdateCumulativeCache(0);
    EXPECT_EQ(sampleTrack.MaxValidCachePatternIndex(), -1);
}

// Counts how many threads are inside the cache update at once, and never
// marks the caches valid so that every call goes in again.
class CountingTrack : public PianoRollTrack {
public:
    using PianoRollTrack::PianoRollTrack;
    void UpdateCumulativeCache(int32_t) override
    {
        const int inside = ++inside_;
        // A failed exchange reloads seen, so the loop raises the maximum without overwriting a
        // larger one: with inside 2 and seen 1 it stores 2, but if another thread has stored 3
        // meanwhile, seen becomes 3 and the loop ends.
        int seen = most_.load();
        while (inside > seen && !most_.compare_exchange_weak(seen, inside)) {
        }
        // Yielding while still counted gives other threads a chance to enter, which makes a lack
        // of locking more likely to show.
        std::this_thread::yield();
        --inside_;
    }
    int Most() const { return most_.load(); }

private:
    std::atomic<int> inside_{0};
    std::atomic<int> most_{0};
};

TEST_F(TrackTest, PlayerThreadsFillOneTracksCachesOneAtATime)
{
    CountingTrack counting(channel, project.GenerateUniqueId());
    counting.CreatePatternInstance(counting.CreatePianoRollPattern(), 0, 1);
    const auto reader = [&counting] {
        for (int i = 0; i < 2000; ++i)
            counting.ConditionalUpdateCumulativeCache(0);
    };
    std::thread a(reader), b(reader), c(reader);
    a.join();
    b.join();
    c.join();
    // Exactly 1 shows both that the override ran and that no overlap was counted in the 6000
    // calls; after the joins the value is final.
    EXPECT_EQ(counting.Most(), 1);
}

TEST_F(TrackTest, PatternNoteIndices)
{
    EXPECT_FALSE(PatternNoteIndex::Invalid.IsValid());
    EXPECT_TRUE(PatternNoteIndex(0, 0).IsValid());
    EXPECT_EQ(PatternNoteIndex(2, 5), PatternNoteIndex(2, 5));
    EXPECT_NE(PatternNoteIndex(2, 5), PatternNoteIndex(5, 2));
    EXPECT_EQ(PatternNoteIndex(2, 5).ToString(), "PatternInstanceIndex=2, NoteIndex=5");
}

} // namespace
} // namespace ostra
