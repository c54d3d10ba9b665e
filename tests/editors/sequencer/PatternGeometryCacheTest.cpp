/*
 * Checks how automation patterns become polylines, stored as a flat list of x and y pairs with x
 * in ticks and y in pixels from the top of the row. Update gives the row height and counts a
 * frame, GetOrAddPattern builds a curve for a pattern and length or finds it again, and Remove
 * drops what a pattern has. The fixture draws volume curves, whose range of 0 to 2 sets the scale.
 */
#include <gtest/gtest.h>

#include <vector>

#include "editors/sequencer/PatternGeometryCache.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/Project.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Channel.h"
#include "model/song/ChannelParameters.h"
#include "model/song/ChannelType.h"
#include "model/song/Song.h"

namespace ostra::testing {
namespace {

constexpr int32_t Bar = 384;

class PatternGeometryCacheTest : public ::testing::Test {
protected:
    AutomationPattern& PatternWith(std::initializer_list<AutomationVertex> vertices)
    {
        AutomationPattern& pattern = *volume.CreateAutomationPattern();
        for (const AutomationVertex& vertex : vertices)
            pattern.AddVertex(vertex.Tick, vertex.Value);
        return pattern;
    }
    // Returns a copy, so the points can still be compared after the cache has dropped the entry
    // behind the span.
    std::vector<float> Curve(const AutomationPattern& pattern, int32_t length)
    {
        const std::span<const float> curve = cache.GetOrAddPattern(pattern, length);
        return std::vector<float>(curve.begin(), curve.end());
    }

    Project project{true};
    Song& song = *project.Songs()[0];
    Channel& lead = *song.CreateChannel(ChannelType::Instrument, "Lead");
    // Volume runs from 0 to 2.
    AutomationTrack& volume = *lead.CreateAutomationTrack(lead, *lead.Parameters().Find(ChannelParameters::Volume));
    PatternGeometryCache cache;
};

TEST_F(PatternGeometryCacheTest, VerticesInsideTheLengthBecomeAPolylineFromStartToEnd)
{
    cache.Update(31);
    struct Case {
        const char* name;
        bool interpolate;
        std::vector<AutomationVertex> vertices;
        int32_t length;
        std::vector<float> points;
    };
    // With a row height of 31, y is 31 * (1 - value / 2): 1.0 gives 15.5 and 0.5 gives 23.25. The
    // first value is carried back to tick 0 and the last one on to the length. Stepped curves get
    // an extra point that holds the old value up to the next vertex, here (192, 15.5) before (192,
    // 0). A vertex exactly on the length is outside.
    const std::vector<Case> cases = {
        {"interpolated", true, {{96, 1.0f}, {192, 2.0f}}, Bar, {0, 15.5f, 96, 15.5f, 192, 0, 384, 0}},
        {"stepped", false, {{96, 1.0f}, {192, 2.0f}}, Bar, {0, 15.5f, 96, 15.5f, 192, 15.5f, 192, 0, 384, 0}},
        {"from tick 0, later ones cut", true, {{0, 0.5f}, {Bar, 2.0f}}, Bar, {0, 23.25f, 384, 23.25f}},
        {"ends on the length", true, {{0, 0.0f}, {Bar - 1, 2.0f}}, Bar, {0, 31, 383, 0, 384, 0}},
        {"nothing inside", true, {{Bar, 1.0f}}, Bar, {}},
    };
    for (const Case& c : cases) {
        volume.SetInterpolate(c.interpolate);
        AutomationPattern& pattern = PatternWith({});
        for (const AutomationVertex& vertex : c.vertices)
            pattern.AddVertex(vertex.Tick, vertex.Value);
        EXPECT_EQ(Curve(pattern, c.length), c.points) << c.name;
    }
}

TEST_F(PatternGeometryCacheTest, ALengthIsBuiltOnceUntilItsPatternIsRemovedOrTheRowHeightChanges)
{
    cache.Update(31);
    AutomationPattern& pattern = PatternWith({{0, 2.0f}});
    const float* first = cache.GetOrAddPattern(pattern, Bar).data();
    pattern.AddVertex(0, 0.0f); // unseen until the pattern is dropped
    // The same address shows that the curve was not built again. The two-bar length below is a new
    // entry and therefore sees the new vertex value.
    EXPECT_EQ(cache.GetOrAddPattern(pattern, Bar).data(), first);
    EXPECT_EQ(Curve(pattern, 2 * Bar), (std::vector<float>{0, 31, 768, 31}));
    EXPECT_EQ(cache.Entries().at(pattern.Id()).size(), 2u);
    cache.Remove(pattern.Id());
    EXPECT_EQ(Curve(pattern, Bar), (std::vector<float>{0, 31, 384, 31}));
    cache.Update(63);
    EXPECT_TRUE(cache.Entries().empty());
    EXPECT_EQ(Curve(pattern, Bar), (std::vector<float>{0, 63, 384, 63}));
}

TEST_F(PatternGeometryCacheTest, AnEntryUnusedForMoreThan480FramesGoesAtTheNextCleanUp)
{
    AutomationPattern& kept = PatternWith({{0, 1.0f}});
    AutomationPattern& dropped = PatternWith({{0, 1.0f}});
    // Frame 720 finds one entry 720 - 239 = 481 frames old and the other 480, and just the first
    // is over the limit.
    for (int32_t frame = 1; frame <= 720; ++frame) {
        cache.Update(31);
        if (frame == 239)
            cache.GetOrAddPattern(dropped, Bar);
        if (frame == 240)
            cache.GetOrAddPattern(kept, Bar);
    }
    EXPECT_EQ(cache.Entries().count(kept.Id()), 1u);
    EXPECT_EQ(cache.Entries().count(dropped.Id()), 0u);
}

TEST_F(PatternGeometryCacheTest, AParameterWithoutRangeDrawsOnTheBottomLine)
{
    ParameterInfo& description = *volume.Parameter();
    // A maximum of 0 leaves no range to scale by, so 0.0 and 1.0 both have to end up at y 31. The
    // curve must be built while this maximum is in force.
    description.SetMaxValue([](IParameterProvider*) { return 0.0f; });
    cache.Update(31);
    const std::vector<float> curve = Curve(PatternWith({{0, 0.0f}, {96, 1.0f}}), Bar);
    description.SetMaxValue([](IParameterProvider*) { return 2.0f; });
    EXPECT_EQ(curve, (std::vector<float>{0, 31, 96, 31, 384, 31}));
}

} // namespace
} // namespace ostra::testing
