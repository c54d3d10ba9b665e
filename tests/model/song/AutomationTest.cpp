/*
 * Checks how automation patterns keep their vertices in order, how a track works out the value in
 * force at the end of a pattern instance, and how both are remapped and loaded. The fixture
 * supplies a project with one instrument channel and a volume track, and the tests fill patterns
 * by way of PatternWith. Vertex ticks count from the start of the pattern, while the cached
 * results are given in song ticks, so an instance's bar is added in between. The cached values
 * have to be invalidated after a vertex is edited. The last test covers the small value types that
 * these classes exchange.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Channel.h"
#include "model/song/ChannelParameters.h"
#include "model/song/ChannelType.h"
#include "model/base/CorruptedDataError.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/song/PatternVertexIndex.h"
#include "model/project/Project.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/song/Song.h"

namespace ostra {
namespace {

using Vertices = std::vector<AutomationVertex>;

// The members depend on each other in the order they are declared: the song comes from the
// project, the channel from the song, and the parameters and the track from the channel.
// Reordering them would bind references to objects that do not exist yet.
class AutomationTest : public ::testing::Test {
protected:
    Project project{true};
    Song& song = *project.Songs()[0];
    Channel& lead = *song.CreateChannel(ChannelType::Instrument, "Lead");
    const ParameterInfo& volumeInfo = *lead.Parameters().Find(ChannelParameters::Volume);
    const ParameterInfo& balanceInfo = *lead.Parameters().Find(ChannelParameters::Balance);
    AutomationTrack& volume = *lead.CreateAutomationTrack(lead, volumeInfo);

    // Makes a new pattern in the track on each call, so cases do not see each other's edits. The
    // reference refers to an object held by the track.
    AutomationPattern& PatternWith(AutomationTrack& track, const Vertices& vertices)
    {
        AutomationPattern& pattern = *track.CreateAutomationPattern();
        for (const auto& vertex : vertices)
            pattern.AddVertex(vertex.Tick, vertex.Value);
        return pattern;
    }
};

TEST_F(AutomationTest, AddVertexReplacesAtTheSameTickAndKeepsTheOrder)
{
    struct Case {
        int32_t tick;
        float value;
        int32_t expectedIndex;
        Vertices expected;
    };
    const Vertices start{{0, 0.1f}, {96, 0.2f}, {192, 0.3f}};
    // Tick 96 is taken, so its value is replaced and the count stays at 3. The other ticks are
    // inserted: 100 goes between 96 and 192, and -5 goes in front, which shows that negative ticks
    // are accepted as they are.
    const Case cases[] = {
        {96, 0.5f, 1, {{0, 0.1f}, {96, 0.5f}, {192, 0.3f}}},
        {100, 0.5f, 2, {{0, 0.1f}, {96, 0.2f}, {100, 0.5f}, {192, 0.3f}}},
        {-5, 0.9f, 0, {{-5, 0.9f}, {0, 0.1f}, {96, 0.2f}, {192, 0.3f}}},
        {500, 0.9f, 3, {{0, 0.1f}, {96, 0.2f}, {192, 0.3f}, {500, 0.9f}}},
    };
    for (const Case& c : cases) {
        AutomationPattern& pattern = PatternWith(volume, start);
        EXPECT_EQ(pattern.AddVertex(c.tick, c.value), c.expectedIndex) << c.tick;
        EXPECT_EQ(pattern.Vertices(), c.expected) << c.tick;
    }
    AutomationPattern& empty = *volume.CreateAutomationPattern();
    EXPECT_EQ(empty.AddVertex(7, 1.0f), 0);

    AutomationPattern& pattern = PatternWith(volume, start);
    EXPECT_EQ(pattern.FindVertexIndexAt(96), 1);
    EXPECT_EQ(pattern.FindVertexIndexAt(97), -1);
    // The insertion point lies behind a vertex at the same tick: 96 is at index 1, so the answer
    // is 2. Past the last vertex it equals the count.
    EXPECT_EQ(pattern.GetVertexInsertionPoint(96), 2);
    EXPECT_EQ(pattern.GetVertexInsertionPoint(1000), 3);
    pattern.SetVertexValue(1, 0.7f);
    pattern.SetVertex(2, 200, 0.8f);
    // The two edits above address vertices by index, so the removal has to come last. It leaves
    // two vertices, which makes index 2 the first one out of range.
    pattern.RemoveVertexAt(0);
    EXPECT_EQ(pattern.Vertices(), (Vertices{{96, 0.7f}, {200, 0.8f}}));
    EXPECT_THROW(pattern.RemoveVertexAt(2), std::out_of_range);
    EXPECT_THROW(pattern.SetVertexValue(-1, 0.0f), std::out_of_range);
}

TEST_F(AutomationTest, CachesCarryTheValueInForceAtEachInstanceEnd)
{
    // This is the value a track falls back on when no vertex has set one, and the tests below
    // expect it back as 0.25.
    lead.SetVolume(0.25f);
    struct Case {
        const char* name;
        Vertices first;      // instance at bar 0, one 4/4 bar: 384 ticks
        Vertices second;     // instance at bar 2, one bar
        float firstValue;    // in force at the end of the first instance
        int32_t firstTick;   // song tick of the vertex that set it
        float secondValue;
        int32_t secondTick;
    };
    // An instance of one bar ends at tick 384. A vertex exactly there counts only if it is the
    // pattern's last: with another at 500, the value falls back to the one at tick 0. In the last
    // case the vertex at 400 lies past the end, so the one at 20 decides, at song tick 2 * 384 +
    // 20 = 788.
    const Case cases[] = {
        {"last vertex exactly at the end counts", {{0, 0.2f}, {384, 0.9f}}, {}, 0.9f, 384, 0.9f, 384},
        {"a vertex at the end is no last one", {{0, 0.2f}, {384, 0.9f}, {500, 0.1f}}, {}, 0.2f, 0, 0.2f, 0},
        {"empty patterns keep the current value", {}, {}, 0.25f, 0, 0.25f, 0},
        {"an empty instance carries the previous value", {{10, 0.6f}}, {}, 0.6f, 10, 0.6f, 10},
        {"the second instance's own vertex", {{10, 0.6f}}, {{20, 0.4f}, {400, 1.5f}}, 0.6f, 10, 0.4f, 768 + 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new track for each case keeps the instances and caches of earlier cases out of the
        // result.
        AutomationTrack& track = *lead.CreateAutomationTrack(lead, volumeInfo);
        track.CreatePatternInstance(&PatternWith(track, c.first), 0, 1);
        track.CreatePatternInstance(&PatternWith(track, c.second), 2, 1);
        // Starts at a value that no case expects, so a call that fails to write the tick is
        // noticed.
        int32_t tick = -1;
        EXPECT_FLOAT_EQ(track.GetCachedFinalValue(0, tick), c.firstValue);
        EXPECT_EQ(tick, c.firstTick);
        EXPECT_FLOAT_EQ(track.GetCachedFinalValue(1, tick), c.secondValue);
        EXPECT_EQ(tick, c.secondTick);
        // Index -1 asks for the value before the first instance, which is the channel's own volume
        // at tick 0.
        EXPECT_FLOAT_EQ(track.GetCachedFinalValue(-1, tick), 0.25f);
        EXPECT_EQ(tick, 0);
    }

    // Editing a vertex and invalidating from its pattern refreshes the caches.
    AutomationTrack& track = *lead.CreateAutomationTrack(lead, volumeInfo);
    AutomationPattern& shared = PatternWith(track, {{0, 0.3f}});
    track.CreatePatternInstance(&shared, 0, 1);
    track.CreatePatternInstance(&shared, 1, 1);
    int32_t tick = 0;
    // Both instances play the same pattern, so the vertex that counts is the second one's: bar 1
    // starts at 384, plus pattern tick 0. This call also fills the cache that the edit below makes
    // stale.
    EXPECT_FLOAT_EQ(track.GetCachedFinalValue(1, tick), 0.3f);
    EXPECT_EQ(tick, 384);
    shared.SetVertexValue(0, 0.8f);
    track.InvalidateCumulativeCache(&shared);
    EXPECT_FLOAT_EQ(track.GetCachedFinalValue(1, tick), 0.8f);
    // The index names instance 1 and vertex 0. The vertex comes back with its pattern tick, 0, and
    // not with the song tick, 384.
    EXPECT_EQ(track.GetVertexAt({1, 0}), (AutomationVertex{0, 0.8f}));
    EXPECT_FALSE(track.IsPatternInstanceEmpty(0));
    // A pattern whose first vertex lies at the instance's end plays nothing.
    track.CreatePatternInstance(&PatternWith(track, {{384, 0.5f}}), 2, 1);
    EXPECT_TRUE(track.IsPatternInstanceEmpty(2));
    track.CreatePatternInstance(track.CreateAutomationPattern(), 3, 1);
    EXPECT_TRUE(track.IsPatternInstanceEmpty(3));
}

TEST_F(AutomationTest, RemappedValuesAreOnlyClampedIntoTheNewRange)
{
    AutomationPattern& pattern = PatternWith(volume, {{0, 0.5f}, {10, 2.0f}, {20, -3.0f}});
    // Values are not scaled between the ranges. 0.5 stays 0.5, while a proportional mapping from
    // volume's 0 to 2 onto -1 to 1 would turn it into -0.5.
    pattern.RemapParameterValues(&volumeInfo, &lead, balanceInfo, &lead);
    EXPECT_EQ(pattern.Vertices(), (Vertices{{0, 0.5f}, {10, 1.0f}, {20, -1.0f}}));

    // The integer default makes this an integer parameter, so remapped values are rounded as well
    // as clamped.
    ParameterInfo steps(HashName("Steps"), "Steps", 0);
    steps.SetMinValue([](IParameterProvider*) { return 0.0f; });
    steps.SetMaxValue([](IParameterProvider*) { return 16.0f; });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    AutomationPattern& integer = PatternWith(volume, {{0, 2.5f}, {1, 3.5f}, {2, 3.4f}, {3, 40.0f}, {4, nan}});
    integer.RemapParameterValues(nullptr, nullptr, steps, nullptr);
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. 40 is cut to the maximum
    // of 16, and NaN, which has no place in a range, becomes 0.
    EXPECT_EQ(integer.Vertices(), (Vertices{{0, 2.0f}, {1, 4.0f}, {2, 3.0f}, {3, 16.0f}, {4, 0.0f}}));

    // The minimum of 2 lies above the maximum of 1. Such a range cannot be clamped into and is
    // refused with an exception.
    ParameterInfo upsideDown(HashName("Upside"), "Upside", 0.0f);
    upsideDown.SetMinValue([](IParameterProvider*) { return 2.0f; });
    upsideDown.SetMaxValue([](IParameterProvider*) { return 1.0f; });
    EXPECT_THROW(integer.RemapParameterValues(nullptr, nullptr, upsideDown, nullptr), std::invalid_argument);
}

TEST_F(AutomationTest, TracksAndPatternsRoundTripAndLoadClamped)
{
    AutomationTrack& balance = *lead.CreateAutomationTrack(lead, balanceInfo);
    balance.SetInterpolate(false);
    AutomationPattern& pattern = PatternWith(balance, {{0, -0.5f}, {96, 0.75f}});
    balance.CreatePatternInstance(&pattern, 1, 2);
    // Stored before the range narrowed: loading clamps it back in.
    const_cast<std::vector<AutomationVertex>&>(pattern.Vertices()).push_back({200, 3.0f});

    ProjectSaveBuffer save(&project, ProjectBufferFlags::None);
    project.Serialize(save);
    // Built with false, unlike the fixture's project, because the load supplies the content.
    Project copy(false);
    ProjectLoadBuffer load(&copy, save.GetBufferSpan(), ProjectBuffer::CurrentVersion, ProjectBufferFlags::None);
    copy.Serialize(load);
    Song& loadedSong = *copy.Songs()[0];

    // Found by the id of the saved channel, so this also relies on ids surviving the round trip.
    const Channel& loadedLead = *loadedSong.FindChannel(lead.Id());
    AutomationTrack* loaded = loadedLead.FindAutomationTrack(balance.ControllerParamId());
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->Interpolate());
    // Comparing addresses works because channels of both projects share one description of the
    // parameter.
    EXPECT_EQ(loaded->Parameter(), &balanceInfo);
    EXPECT_FLOAT_EQ(loaded->MinValue(), -1.0f);
    EXPECT_FLOAT_EQ(loaded->MaxValue(), 1.0f);
    ASSERT_EQ(loaded->PatternInstances().size(), 1u);
    EXPECT_EQ(loaded->PatternInstances()[0].Bar, 1);
    EXPECT_EQ(static_cast<AutomationPattern*>(loaded->PatternInstances()[0].Pattern)->Vertices(),
              (Vertices{{0, -0.5f}, {96, 0.75f}, {200, 1.0f}}));
}

TEST_F(AutomationTest, LoadingATrackOfAMissingControllerFails)
{
    AutomationTrack& track = volume;
    ProjectSaveBuffer save(&project, ProjectBufferFlags::None);
    track.Serialize(save);
    // This project has no Lead channel, so the controller id stored with the track leads nowhere.
    Project other(true);
    AutomationTrack loaded;
    ProjectLoadBuffer load(&other, save.GetBufferSpan(), ProjectBuffer::CurrentVersion, ProjectBufferFlags::None);
    EXPECT_THROW(loaded.Serialize(load), CorruptedDataError);
}

TEST(AutomationValueTypesTest, IndexAndVertexHelpers)
{
    EXPECT_EQ(PatternVertexIndex(2, 5).ToString(), "2:5");
    EXPECT_FALSE(PatternVertexIndex::Invalid.IsValid());
    EXPECT_FALSE(PatternVertexIndex(0, -1).IsValid());
    EXPECT_TRUE(PatternVertexIndex(0, 0).IsValid());
    // The instance decides first and the vertex only breaks ties, so {1, 9} sorts before {2, 0}.
    EXPECT_LT(PatternVertexIndex::Comparer({1, 9}, {2, 0}), 0);
    EXPECT_GT(PatternVertexIndex::Comparer({2, 1}, {2, 0}), 0);
    EXPECT_EQ(PatternVertexIndex::Comparer({2, 1}, {2, 1}), 0);
    EXPECT_EQ(PatternVertexIndex(3, 4).GetHashCode(), PatternVertexIndex(3, 4).GetHashCode());

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_LT(AutomationVertex::TickAndValueComparer({1, 5.0f}, {2, 0.0f}), 0);
    // NaN sorts below numbers, even -1e30, and equals itself. Plain float comparisons are false
    // for NaN and would leave such vertices without a consistent order.
    EXPECT_LT(AutomationVertex::TickAndValueComparer({1, nan}, {1, -1e30f}), 0);
    EXPECT_GT(AutomationVertex::TickAndValueComparer({1, 0.5f}, {1, 0.25f}), 0);
    EXPECT_EQ(AutomationVertex::TickAndValueComparer({1, nan}, {1, nan}), 0);
    EXPECT_EQ(AutomationVertex(96, 0.5f).ToString(), "96 = 0.5");
}

} // namespace
} // namespace ostra
