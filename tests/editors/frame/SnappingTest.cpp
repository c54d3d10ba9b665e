/*
 * Checks the grid arithmetic in EditorUtils: ticks snapped inside their own bar, parameter values
 * snapped to grid lines, and values mapped to pixel rows and back. The tick tests work on a real
 * song, since bar starts and time signatures decide the grid. The value tests build a parameter
 * from four numbers and hand the snapping code a function that turns a value into a row. The last
 * test takes the rounding helpers alone.
 */
#include <gtest/gtest.h>

#include <limits>

#include "editors/frame/EditorUtils.h"
#include "editors/frame/SnapPreset.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/Project.h"
#include "model/song/Song.h"
#include "render/DpiScaling.h"
#include "render/window/ControlContext.h"

namespace ostra {
namespace {

class SnappingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Eight 4/4 bars put a bar line every 384 ticks and a beat every 96; the expected ticks
        // rest on this.
        song.SetLengthInBars(8);
        song.SetDefaultTimeSignature(TimeSignature(4, 4));
    }
    Project project{true};
    Song& song = *project.Songs()[0];
};

TEST_F(SnappingTest, TicksSnapToTheUpperLineOnTiesAndNegativeTicksUseTheFirstBar)
{
    const SnapPreset& quarter = SnapPreset::Presets[SnapPreset::OneQuarterBeat];
    const SnapPreset& beat = SnapPreset::Presets[SnapPreset::OneBeat];
    struct Case {
        int32_t tick;
        const SnapPreset* preset;
        SnapMode mode;
        int32_t expected;
    };
    // A quarter beat is 24 ticks, so 12 is a tie and goes up while 11 falls back to 0. Tick 434 is
    // 50 past its bar's start, beyond the half beat of 48, and goes to 480.
    const Case cases[] = {
        {12, &quarter, SnapMode::Auto, 24}, {11, &quarter, SnapMode::Auto, 0},  {23, &quarter, SnapMode::Down, 0},
        {1, &quarter, SnapMode::Up, 24},    {-10, &beat, SnapMode::Down, -96},  {-10, &beat, SnapMode::Up, 0},
        {37, &quarter, SnapMode::Off, 37},  {384 + 50, &beat, SnapMode::Auto, 384 + 96},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditorUtils::SnapTick(song, c.tick, *c.preset, c.mode), c.expected)
            << "tick " << c.tick << " mode " << int(c.mode);
}

TEST_F(SnappingTest, SnapSizesFollowTheBarsOwnTimeSignature)
{
    // Bar 1 in 7/8 and bar 2 in 3/16 sit among 4/4 bars.
    song.SetBarCustomTimeSignature(1, TimeSignature(7, 8));
    song.SetBarCustomTimeSignature(2, TimeSignature(3, 16));
    const int32_t tickIn44 = 10;
    // Read the starts only after both signatures are set: bar 1's length decides where bar 2
    // begins, here 384 + 336 = 720.
    const int32_t tickIn78 = song.GetBarStartInTicks(1) + 5;
    const int32_t tickIn316 = song.GetBarStartInTicks(2) + 5;
    struct Row {
        int32_t preset;
        int32_t in44, in78, in316;
    };
    // A beat is 96 ticks in 4/4, 48 in 7/8 and 24 in 3/16. Preset 0 is a sixteenth of a beat,
    // which would be 1.5 ticks in 3/16, and the size there is 3. Preset 8 spans the bar.
    const Row rows[] = {
        {0, 6, 3, 3},   {1, 8, 4, 2},   {2, 12, 6, 3},  {3, 16, 8, 4},   {4, 24, 12, 6},
        {5, 32, 16, 8}, {6, 48, 24, 12}, {7, 96, 48, 24}, {8, 384, 336, 72},
    };
    for (const Row& r : rows) {
        const SnapPreset& preset = SnapPreset::Presets[size_t(r.preset)];
        EXPECT_EQ(EditorUtils::GetSnapSizeAtTick(song, tickIn44, preset), r.in44) << r.preset;
        EXPECT_EQ(EditorUtils::GetSnapSizeAtTick(song, tickIn78, preset), r.in78) << r.preset;
        EXPECT_EQ(EditorUtils::GetSnapSizeAtTick(song, tickIn316, preset), r.in316) << r.preset;
    }
    // The grid restarts at each bar's start: 1/4 beat in 7/8 is 12 ticks.
    EXPECT_EQ(EditorUtils::SnapTick(song, tickIn78 + 1, SnapPreset::Presets[4], SnapMode::Auto),
              song.GetBarStartInTicks(1) + 12);
}

// A parameter whose ranges the test sets.
class TestParameter : public ParameterInfo {
public:
    TestParameter(float min, float max, float major, float minor) : ParameterInfo(1, "Test", 0.0f)
    {
        SetMinValue([min](IParameterProvider*) { return min; });
        SetMaxValue([max](IParameterProvider*) { return max; });
        SetMajorGrid(major);
        SetMinorGrid(minor);
    }
};

class ValueSnappingTest : public ::testing::Test {
protected:
    // ctx is given the address of dpi, so dpi is declared first and destroyed last.
    DpiScaling dpi{1.0f, 1.0f};
    ControlContext ctx{nullptr, nullptr, &dpi, nullptr};
    // 100 pixels for the whole range, top is the maximum.
    static float Row(const ParameterInfo& p, float v)
    {
        return EditorUtils::ParameterValueToPixelY(p, nullptr, v, 100, 0, 1.0f, 0);
    }
};

TEST_F(ValueSnappingTest, ValuesSnapToTheNearerGridValueAndTiesGoDown)
{
    TestParameter p(0.0f, 1.0f, 0.5f, 0.25f);
    auto row = [&p](float v) { return Row(p, v); };
    struct Case {
        float value;
        SnapMode mode;
        float expected;
    };
    const Case cases[] = {
        {0.125f, SnapMode::Auto, 0.0f}, // exactly between 0 and 0.25
        {0.2f, SnapMode::Auto, 0.25f},  {0.3f, SnapMode::Down, 0.25f},
        {0.3f, SnapMode::Up, 0.5f},     {0.99f, SnapMode::Auto, 1.0f},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that a true left by the one before cannot pass the check.
        bool snapped = false;
        EXPECT_FLOAT_EQ(EditorUtils::SnapParameterValue(ctx, p, nullptr, 100, c.value, row, snapped, c.mode),
                        c.expected)
            << c.value;
        EXPECT_TRUE(snapped);
    }
}

TEST_F(ValueSnappingTest, TinyAndEmptyRangesStayFinite)
{
    // Range 0.01 with a major step of 1: the major count rounds to 0 and is
    // taken as 1, so the ten minor lines split the range.
    TestParameter tiny(0.0f, 0.01f, 1.0f, 0.1f);
    auto tinyRow = [&tiny](float v) { return Row(tiny, v); };
    bool snapped = false;
    const float v = EditorUtils::SnapParameterValue(ctx, tiny, nullptr, 100, 0.0043f, tinyRow, snapped);
    EXPECT_TRUE(snapped);
    EXPECT_NEAR(v, 0.004f, 1e-6f);
    EXPECT_FALSE(EditorUtils::IsParameterHorizontalMinorGridVisible(ctx, tiny, nullptr, 3));

    // Equal bounds leave no span to divide by: every result is the single value, and its row is
    // the bottom one.
    TestParameter empty(0.5f, 0.5f, 1.0f, 0.1f);
    auto emptyRow = [&empty](float x) { return Row(empty, x); };
    EXPECT_FLOAT_EQ(EditorUtils::SnapParameterValue(ctx, empty, nullptr, 100, 0.7f, emptyRow, snapped), 0.5f);
    EXPECT_FLOAT_EQ(Row(empty, 0.5f), 100.0f);
    EXPECT_FLOAT_EQ(EditorUtils::PixelYToParameterValue(empty, nullptr, 37.0f, 100, 0, 1.0f, 0, true), 0.5f);
}

TEST_F(ValueSnappingTest, RowsAndValuesMapBothWays)
{
    TestParameter p(-1.0f, 1.0f, 0.5f, 0.1f);
    // Height 210 with a margin of 5: 200 pixels of range, 2x zoom, 30 scrolled.
    EXPECT_FLOAT_EQ(EditorUtils::ParameterValueToPixelY(p, nullptr, 1.0f, 210, 30, 2.0f, 5), -25.0f);
    // The 200 pixels double to 400, then the margin is added unscaled and the scroll taken off:
    // 400 + 5 - 30 = 375.
    EXPECT_FLOAT_EQ(EditorUtils::ParameterValueToPixelY(p, nullptr, -1.0f, 210, 30, 2.0f, 5), 375.0f);
    for (float v : {-1.0f, -0.25f, 0.0f, 0.6f, 1.0f}) {
        const float y = EditorUtils::ParameterValueToPixelY(p, nullptr, v, 210, 30, 2.0f, 5);
        // The span of 2 covers 400 zoomed pixels, so the tolerance is one pixel.
        EXPECT_NEAR(EditorUtils::PixelYToParameterValue(p, nullptr, y, 210, 30, 2.0f, 5, false), v, 0.005f);
    }
    EXPECT_FLOAT_EQ(EditorUtils::PixelYToParameterValue(p, nullptr, -500.0f, 210, 30, 2.0f, 5, true), 1.0f);
}

TEST(EditorUtilsNumbersTest, RoundingSaturationAndWaveformBands)
{
    EXPECT_EQ(EditorUtils::Nearest(2.5f), 3);
    EXPECT_EQ(EditorUtils::Nearest(-2.5f), -3);
    EXPECT_EQ(EditorUtils::Nearest(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(EditorUtils::SaturatingInt(1e12), std::numeric_limits<int32_t>::max());
    for (int32_t width : {1, 100, 8191, 8192, 65536, 100000, 1 << 20}) {
        // The step is the smallest that keeps the column count within 8191. For 65536, a step of 8
        // gives 8192 and is too small, so it is 9. A step of 1 has no smaller one to compare with,
        // and trying it would divide by zero.
        const int32_t step = EditorUtils::WaveformColumnStep(width);
        EXPECT_LE(width / step, 8191) << width;
        if (step > 1) {
            EXPECT_GT(width / (step - 1), 8191) << width;
        }
    }
}

} // namespace
} // namespace ostra
