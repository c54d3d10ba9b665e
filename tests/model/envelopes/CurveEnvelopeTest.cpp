/*
 * Tests an envelope whose curve is built from named presets over a value range and whose loop,
 * release, mode and grid obey rules that depend on its parameter. A fixture owns one controller
 * and the envelopes made for its parameters; the parameter picked for a test decides the range and
 * the style. Two parameterized suites run tables of shapes and of loop and release points through
 * that fixture. The loading tests save to bytes, read them into an empty envelope attached to a
 * controller, and compare getters, bytes or both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <stdexcept>
#include <vector>

#include "model/envelopes/CurveEnvelope.h"
#include "support/CurveEnvelopeTestController.h"
#include "model/envelopes/CurvePresetFamily.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"

namespace ostra {
namespace {

using testing_support::ShapedController;
using testing_support::ShapedParams;

// Bends a quarter segment into nearly a sine arc. The exponent is 2^0.8284 = 1.776, so halfway up
// a rising quarter the shape is 1 - 0.5^1.776 = 0.708, close to sin 45° = 0.707.
constexpr float P = -0.8284271f;

// The first vertex ends no segment, so its power is not compared and is written as 0 in the
// tables.
struct Vertex {
    float x, y, power; // power of the segment ending at the vertex
};

// The sizes are asserted before the loop indexes both lists, with one power fewer than vertices.
// Coordinates may differ by rounding, but powers must match exactly. A failed ASSERT leaves this
// helper, not the test that called it.
void ExpectShape(const Curve& curve, const std::vector<Vertex>& expected)
{
    ASSERT_EQ(curve.Vertices().size(), expected.size());
    ASSERT_EQ(curve.Powers().size(), expected.size() - 1);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(curve.Vertices()[i].x, expected[i].x) << "vertex " << i;
        EXPECT_FLOAT_EQ(curve.Vertices()[i].y, expected[i].y) << "vertex " << i;
        if (i > 0) {
            EXPECT_EQ(curve.Powers()[i - 1], expected[i].power) << "segment ending at " << i;
        }
    }
}

class CurveEnvelopeFixture : public testing::Test {
protected:
    // The vector holds pointers, so a returned reference stays valid when later calls make the
    // vector grow.
    CurveEnvelope& Make(int32_t param)
    {
        envelopes.push_back(std::make_unique<CurveEnvelope>(&controller, 5, &controller.Param(param)));
        return *envelopes.back();
    }

    // Declared before the envelopes so that it is destroyed after them; they were constructed with
    // pointers to it and its parameters.
    ShapedController controller{nullptr, 3};
    std::vector<std::unique_ptr<CurveEnvelope>> envelopes;
};

struct CurvePresetCase {
    HashName preset;
    bool smoothStep;
    std::vector<Vertex> vertices; // over min -0.5, max 1, mid 0.25
};

// GoogleTest finds this overload through argument-dependent lookup and uses it to describe a
// failing case readably.
void PrintTo(const CurvePresetCase& c, std::ostream* os)
{
    *os << "preset " << c.preset.ToString() << (c.smoothStep ? " smooth step" : "");
}

// WithParamInterface adds parameters to a fixture that already derives from testing::Test;
// TestWithParam would bring in a second such base.
class CurveEnvelopePresetTest : public CurveEnvelopeFixture, public testing::WithParamInterface<CurvePresetCase> {};

TEST_P(CurveEnvelopePresetTest, BuildsTheShapeOverTheGivenRange)
{
    CurveEnvelope& envelope = Make(ShapedParams::Bipolar);
    // Starts from the opposite flag, so the preset has to set smooth step itself and cannot pass
    // by leaving it alone.
    envelope.GetCurve().SetSmoothStep(!GetParam().smoothStep);
    envelope.SetFromPreset(GetParam().preset, -0.5f, 1.0f);
    ExpectShape(envelope.GetCurve(), GetParam().vertices);
    EXPECT_EQ(envelope.GetCurve().SmoothStep(), GetParam().smoothStep);
    EXPECT_EQ(envelope.Preset(), GetParam().preset.hash);
    EXPECT_EQ(envelope.PresetMin(), -0.5f);
    EXPECT_EQ(envelope.PresetMax(), 1.0f);
    EXPECT_FALSE(envelope.IsCustomPreset());
}

// Mid is the centre of the range: -0.5 + 1.5 / 2 = 0.25.
constexpr float Lo = -0.5f, Hi = 1.0f, Mid = 0.25f;

// Two vertices at the same time form a vertical jump: SawUp climbs to Hi at 1 and drops to Lo at
// that same time. P is negative and bulges the arcs above Mid upwards, while -P makes those below
// Mid sag. Sine is the one case here that gets its roundness from smooth step instead of powers.
INSTANTIATE_TEST_SUITE_P(
    Presets, CurveEnvelopePresetTest,
    testing::Values(
        CurvePresetCase{CurveEnvelopePreset::Sine, true, {{0, Lo, 0}, {0.5f, Hi, 0}, {1, Lo, 0}}},
        CurvePresetCase{CurveEnvelopePreset::SineCenter,
                        false,
                        {{0, Mid, 0}, {0.25f, Hi, P}, {0.5f, Mid, P}, {0.75f, Lo, -P}, {1, Mid, -P}}},
        CurvePresetCase{CurveEnvelopePreset::FMSine,
                        false,
                        {{0, Mid, 0}, {0.25f, Hi, P}, {0.5f, Mid, P}, {0.75f, Lo, -P}, {1, Mid, -P}}},
        CurvePresetCase{CurveEnvelopePreset::Triangle, false, {{0, Lo, 0}, {0.5f, Hi, 0}, {1, Lo, 0}}},
        CurvePresetCase{CurveEnvelopePreset::SawUp, false, {{0, Lo, 0}, {1, Hi, 0}, {1, Lo, 0}}},
        CurvePresetCase{CurveEnvelopePreset::SawDown, false, {{0, Hi, 0}, {1, Lo, 0}, {1, Hi, 0}}},
        CurvePresetCase{CurveEnvelopePreset::Square50,
                        false,
                        {{0, Lo, 0}, {0.5f, Lo, 0}, {0.5f, Hi, 0}, {1, Hi, 0}, {1, Lo, 0}}},
        CurvePresetCase{CurveEnvelopePreset::Square25,
                        false,
                        {{0, Lo, 0}, {0.25f, Lo, 0}, {0.25f, Hi, 0}, {1, Hi, 0}, {1, Lo, 0}}},
        CurvePresetCase{CurveEnvelopePreset::FMSineClamp,
                        false,
                        {{0, Mid, 0}, {0.25f, Hi, P}, {0.5f, Mid, P}, {1, Mid, 0}}},
        CurvePresetCase{CurveEnvelopePreset::FMSineAbs,
                        false,
                        {{0, Mid, 0}, {0.25f, Hi, P}, {0.5f, Mid, P}, {0.75f, Hi, P}, {1, Mid, P}}},
        CurvePresetCase{CurveEnvelopePreset::FMSineHalfAbs,
                        false,
                        {{0, Mid, 0},
                         {0.25f, Hi, P},
                         {0.25f, Mid, 0},
                         {0.5f, Mid, 0},
                         {0.75f, Hi, P},
                         {0.75f, Mid, 0},
                         {1, Mid, 0}}},
        CurvePresetCase{CurveEnvelopePreset::FMSine2x,
                        false,
                        {{0, Mid, 0}, {0.125f, Hi, P}, {0.25f, Mid, P}, {0.375f, Lo, -P}, {0.5f, Mid, -P}, {1, Mid, 0}}},
        CurvePresetCase{CurveEnvelopePreset::FMSineAbs2x,
                        false,
                        {{0, Mid, 0}, {0.125f, Hi, P}, {0.25f, Mid, P}, {0.375f, Hi, P}, {0.5f, Mid, P}, {1, Mid, 0}}},
        CurvePresetCase{CurveEnvelopePreset::FMSquare50,
                        false,
                        {{0, Hi, 0}, {0.5f, Hi, 0}, {0.5f, Lo, 0}, {1, Lo, 0}}}));

// A step of 1/64 is exact in binary, so the loop takes 65 samples and includes t = 1 itself.
TEST_F(CurveEnvelopeFixture, CenteredSineFollowsARealSineClosely)
{
    CurveEnvelope& envelope = Make(ShapedParams::Bipolar);
    envelope.SetFromPreset(CurveEnvelopePreset::SineCenter, -1.0f, 1.0f);
    const Curve& curve = envelope.GetCurve();
    EXPECT_FLOAT_EQ(curve.GetValueAtTime(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.GetValueAtTime(0.25f), 1.0f);
    EXPECT_FLOAT_EQ(curve.GetValueAtTime(0.75f), -1.0f);
    EXPECT_FLOAT_EQ(curve.GetValueAtTime(1.0f), 0.0f);
    // The power was chosen so that each quarter stays near the sine.
    for (float t = 0.0f; t <= 1.0f; t += 1.0f / 64.0f)
        EXPECT_NEAR(curve.GetValueAtTime(t), std::sin(2.0f * 3.1415927f * t), 0.03f) << "t " << t;
}

TEST_F(CurveEnvelopeFixture, PresetRangeIsClampedToTheParameter)
{
    CurveEnvelope& envelope = Make(ShapedParams::Unit);
    // Both limits lie above the unit range, so both end up at 1.
    envelope.SetFromPreset(CurveEnvelopePreset::Triangle, 3.0f, 5.0f);
    EXPECT_EQ(envelope.PresetMin(), 1.0f);
    EXPECT_EQ(envelope.PresetMax(), 1.0f);
    // A maximum below the minimum is raised to it.
    envelope.SetFromPreset(CurveEnvelopePreset::Triangle, 0.75f, 0.25f);
    EXPECT_EQ(envelope.PresetMin(), 0.75f);
    EXPECT_EQ(envelope.PresetMax(), 0.75f);
    // A range of zero height still yields the three vertices of a triangle, lying flat at 0.75.
    ExpectShape(envelope.GetCurve(), {{0, 0.75f, 0}, {0.5f, 0.75f, 0}, {1, 0.75f, 0}});
}

TEST_F(CurveEnvelopeFixture, CustomAndUnknownPresetsKeepTheShape)
{
    CurveEnvelope& envelope = Make(ShapedParams::Unit);
    envelope.SetFromPreset(CurveEnvelopePreset::Sine, 0.0f, 1.0f);
    // The moved middle vertex makes the curve differ from a fresh Sine, so a rebuild by either
    // preset below would be noticed.
    envelope.GetCurve().SetVertex(1, {0.5f, 0.6f});
    for (HashName preset : {CurveEnvelopePreset::Custom, HashName("NoSuchShape")}) {
        // The shape stays, yet the name and the range are stored, the maximum being clamped from 2
        // to 1.
        envelope.SetFromPreset(preset, 0.25f, 2.0f);
        ExpectShape(envelope.GetCurve(), {{0, 0, 0}, {0.5f, 0.6f, 0}, {1, 0, 0}});
        EXPECT_TRUE(envelope.GetCurve().SmoothStep());
        EXPECT_EQ(envelope.Preset(), preset.hash);
        EXPECT_EQ(envelope.PresetMin(), 0.25f);
        EXPECT_EQ(envelope.PresetMax(), 1.0f);
    }
    // The loop ends on the unknown name. That does not count as custom, even though the curve was
    // edited by hand.
    EXPECT_FALSE(envelope.IsCustomPreset());
    envelope.MarkCustomPreset();
    EXPECT_TRUE(envelope.IsCustomPreset());
}

TEST_F(CurveEnvelopeFixture, ARangeWhoseMinimumExceedsItsMaximumIsRejected)
{
    CurveEnvelope empty;
    ShapedController other;
    // Without a description the range is 0..1; with the inverted one the
    // full constructor already fails on its first preset.
    EXPECT_NO_THROW(empty.SetFromPreset(CurveEnvelopePreset::Sine, 0.0f, 1.0f));
    EXPECT_THROW(std::make_unique<CurveEnvelope>(&other, 1, &other.Param(ShapedParams::Inverted)),
                 std::invalid_argument);
}

TEST_F(CurveEnvelopeFixture, NewEnvelopeStartsWithTheFirstPresetOfItsFamily)
{
    const CurveEnvelope& plain = Make(ShapedParams::Bipolar);
    EXPECT_EQ(plain.Preset(), CurveEnvelopePreset::Sine.hash);
    EXPECT_EQ(plain.PresetFamily(), CurvePresetFamily::Default);
    EXPECT_EQ(plain.PresetMin(), -1.0f);
    EXPECT_EQ(plain.PresetMax(), 1.0f);
    EXPECT_TRUE(plain.GetCurve().SmoothStep());

    const CurveEnvelope& fm = Make(ShapedParams::FmLevel);
    EXPECT_EQ(fm.Preset(), CurveEnvelopePreset::FMSine.hash);
    EXPECT_EQ(fm.PresetFamily(), CurvePresetFamily::FM);
    // FMSine begins at the middle of its range, while Sine begins at the minimum.
    EXPECT_FLOAT_EQ(fm.GetCurve().Vertices()[0].y, 0.5f);

    EXPECT_EQ(plain.GridX(), 8);
    EXPECT_EQ(plain.Units(), EnvelopeUnits::QuarterNote);
    EXPECT_FALSE(plain.UsesPhaseUnit());
    EXPECT_TRUE(plain.TempoDuration().Equals(Rational(1, 1)));
    EXPECT_EQ(plain.TimeDuration(), 0.5f);
    EXPECT_EQ(plain.Smooth(), 0.0f);
    EXPECT_EQ(plain.Mode(), EnvelopeMode::Trigger);
    EXPECT_FALSE(plain.HasLoopPoint());
    EXPECT_FALSE(plain.HasReleasePoint());
    EXPECT_FALSE(plain.ScaleRelease());

    // The default constructor leaves an empty curve and the Custom preset, ready to be filled by a
    // load.
    const CurveEnvelope loading;
    EXPECT_TRUE(loading.IsCustomPreset());
    EXPECT_TRUE(loading.GetCurve().Vertices().empty());
}

TEST_F(CurveEnvelopeFixture, EndVerticesStayOnTheNormalizedAxis)
{
    CurveEnvelope& envelope = Make(ShapedParams::Unit);
    envelope.SetFromPreset(CurveEnvelopePreset::Triangle, 0.0f, 1.0f);
    Curve& curve = envelope.GetCurve();
    // The times 0.3 and 0.6 asked for the end vertices are dropped in favour of 0 and 1, while
    // their y values are taken. The middle vertex keeps its time of 0.4. A curve outside an
    // envelope accepts such times, so the rule comes from the envelope.
    curve.SetVertex(0, {0.3f, 0.7f});
    curve.SetVertex(2, {0.6f, 0.2f});
    curve.SetVertex(1, {0.4f, 0.9f});
    ExpectShape(curve, {{0, 0.7f, 0}, {0.4f, 0.9f, 0}, {1, 0.2f, 0}});
}

// A value of -1 stands for a point that is not set, while 0 is a valid position.
struct LoopReleaseCase {
    float loop, release;
    float expectedLoop, expectedRelease;
};

void PrintTo(const LoopReleaseCase& c, std::ostream* os)
{
    *os << "loop " << c.loop << " release " << c.release;
}

class CurveEnvelopeLoopReleaseTest : public CurveEnvelopeFixture,
                                     public testing::WithParamInterface<LoopReleaseCase> {};

TEST_P(CurveEnvelopeLoopReleaseTest, PointsAreClampedAndOrdered)
{
    CurveEnvelope& envelope = Make(ShapedParams::Unit);
    // Turned on before the points are set, so the last check can see it go off again when no
    // release point remains.
    envelope.SetScaleRelease(true);
    envelope.SetLoopAndRelease(GetParam().loop, GetParam().release);
    EXPECT_EQ(envelope.Loop(), GetParam().expectedLoop);
    EXPECT_EQ(envelope.Release(), GetParam().expectedRelease);
    EXPECT_EQ(envelope.ScaleRelease(), GetParam().expectedRelease >= 0.0f);
}

// A release before the loop is raised to it: 0.5 with a loop at 0.8 becomes 0.8. Negative values
// collapse to -1, as -3 and -0.5 do, and values above 1 become 1.
INSTANTIATE_TEST_SUITE_P(Points, CurveEnvelopeLoopReleaseTest,
                         testing::Values(LoopReleaseCase{0.8f, 0.5f, 0.8f, 0.8f},
                                         LoopReleaseCase{-3.0f, 2.0f, -1.0f, 1.0f},
                                         LoopReleaseCase{1.5f, -0.5f, 1.0f, -1.0f},
                                         LoopReleaseCase{-1.0f, 0.0f, -1.0f, 0.0f},
                                         LoopReleaseCase{0.25f, 0.75f, 0.25f, 0.75f}));

TEST_F(CurveEnvelopeFixture, PointSwitchesAndGrid)
{
    CurveEnvelope& envelope = Make(ShapedParams::Unit);
    // Enabling a missing point puts it at its end of the axis, the loop at 0 and the release at 1.
    envelope.EnableLoopPoint();
    envelope.EnableReleasePoint();
    EXPECT_EQ(envelope.Loop(), 0.0f);
    EXPECT_EQ(envelope.Release(), 1.0f);
    envelope.SetLoopAndRelease(0.3f, 0.6f);
    // Enabling a point that already exists must not move it back to its default place.
    envelope.EnableLoopPoint();
    envelope.EnableReleasePoint();
    EXPECT_EQ(envelope.Loop(), 0.3f);
    EXPECT_EQ(envelope.Release(), 0.6f);
    // Set just before the release is cleared, to show that clearing the release switches it off
    // too.
    envelope.SetScaleRelease(true);
    envelope.ClearReleasePoint();
    envelope.ClearLoopPoint();
    EXPECT_FALSE(envelope.HasLoopPoint());
    EXPECT_FALSE(envelope.HasReleasePoint());
    EXPECT_FALSE(envelope.ScaleRelease());

    // The grid is limited to 1..64, so 100 gives 64, and 0 and -5 give 1. The first element names
    // std::pair so that the bare braces after it convert to the same type.
    for (auto [set, expected] : {std::pair{100, 64}, {0, 1}, {-5, 1}, {12, 12}, {64, 64}}) {
        envelope.SetGridX(set);
        EXPECT_EQ(envelope.GridX(), expected) << set;
    }
}

TEST_F(CurveEnvelopeFixture, SyncModeDropsThePointsAndTheDelay)
{
    CurveEnvelope& envelope = Make(ShapedParams::Unit);
    envelope.SetLoopAndRelease(0.2f, 0.9f);
    envelope.SetScaleRelease(true);
    envelope.SetDelayTime(0.4f);
    // Everything set above has to be gone after this one call, so the setters must come before it.
    envelope.SetMode(EnvelopeMode::Sync);
    EXPECT_EQ(envelope.Mode(), EnvelopeMode::Sync);
    EXPECT_FALSE(envelope.HasLoopPoint());
    EXPECT_FALSE(envelope.HasReleasePoint());
    EXPECT_FALSE(envelope.ScaleRelease());
    EXPECT_EQ(envelope.DelayTime(), 0.0f);
    // On this parameter the mode can be changed back, unlike on the channel and volume parameters.
    envelope.SetMode(EnvelopeMode::Trigger);
    EXPECT_EQ(envelope.Mode(), EnvelopeMode::Trigger);
}

TEST_F(CurveEnvelopeFixture, ChannelAndVolumeStylesFixTheMode)
{
    CurveEnvelope& channel = Make(ShapedParams::Channel);
    EXPECT_EQ(channel.Loop(), 0.0f);
    EXPECT_FALSE(channel.HasReleasePoint());
    EXPECT_EQ(channel.Mode(), EnvelopeMode::Sync);
    // A change that the channel style forbids is ignored without an exception; the getters
    // afterwards show the old state.
    channel.SetMode(EnvelopeMode::Trigger);
    channel.SetScaleRelease(true);
    EXPECT_EQ(channel.Mode(), EnvelopeMode::Sync);
    EXPECT_FALSE(channel.ScaleRelease());

    CurveEnvelope& volume = Make(ShapedParams::Volume);
    EXPECT_EQ(volume.Mode(), EnvelopeMode::Trigger);
    EXPECT_TRUE(volume.ScaleRelease());
    EXPECT_EQ(volume.Release(), 1.0f);
    // The volume style works the other way round: it stays in Trigger mode and keeps its release
    // point.
    volume.SetMode(EnvelopeMode::Sync);
    EXPECT_EQ(volume.Mode(), EnvelopeMode::Trigger);
    EXPECT_TRUE(volume.HasReleasePoint());
}

// Serialize handles both directions, and the kind of buffer passed decides which. The bytes are
// returned by value, so they outlive the local buffer.
std::vector<uint8_t> Save(Envelope& envelope)
{
    ProjectSaveBuffer save(nullptr, ProjectBufferFlags::None);
    envelope.Serialize(save);
    return save.GetBuffer();
}

void Load(Envelope& envelope, ParameterController& owner, const std::vector<uint8_t>& bytes)
{
    // Attached before reading, so that the load can find the parameter, with its range and style,
    // in this controller.
    envelope.SetParameterController(&owner);
    ProjectLoadBuffer load(nullptr, bytes, ProjectBuffer::CurrentVersion, ProjectBufferFlags::None);
    envelope.Serialize(load);
}

TEST_F(CurveEnvelopeFixture, EveryFieldSurvivesARoundTrip)
{
    CurveEnvelope& original = Make(ShapedParams::Bipolar);
    // The values from here on differ from those of a new envelope where the defaults are known,
    // such as 16 against a grid of 8, so a field left out of the file would show. The floats are
    // exact in binary and can be compared with EXPECT_EQ.
    original.SetFromPreset(CurveEnvelopePreset::FMSineAbs2x, -0.75f, 0.5f);
    original.SetLoopAndRelease(0.25f, 0.5f);
    original.SetGridX(16);
    original.SetUnits(EnvelopeUnits::Seconds);
    original.SetTempoDuration(Rational(3, 8));
    original.SetTimeDuration(1.25f);
    original.SetSmooth(0.125f);
    original.SetDelayTime(0.0625f);
    const auto bytes = Save(original);

    CurveEnvelope loaded;
    Load(loaded, controller, bytes);
    // Saving again and comparing bytes also covers stored state that has no getter check below.
    EXPECT_EQ(Save(loaded), bytes);
    EXPECT_EQ(loaded.Parameter(), &controller.Param(ShapedParams::Bipolar));
    EXPECT_TRUE(loaded.GetCurve().IsIdenticalTo(original.GetCurve(), 0.0f));
    EXPECT_EQ(loaded.Preset(), CurveEnvelopePreset::FMSineAbs2x.hash);
    EXPECT_EQ(loaded.PresetMin(), -0.75f);
    EXPECT_EQ(loaded.PresetMax(), 0.5f);
    EXPECT_EQ(loaded.Loop(), 0.25f);
    EXPECT_EQ(loaded.Release(), 0.5f);
    EXPECT_EQ(loaded.GridX(), 16);
    EXPECT_EQ(loaded.Units(), EnvelopeUnits::Seconds);
    EXPECT_TRUE(loaded.TempoDuration().Equals(Rational(3, 8)));
    EXPECT_EQ(loaded.TimeDuration(), 1.25f);
    EXPECT_EQ(loaded.Smooth(), 0.125f);
    EXPECT_EQ(loaded.DelayTime(), 0.0625f);
}

TEST_F(CurveEnvelopeFixture, LoadingIntoASmallerRangeClampsAndMarksTheShapeCustom)
{
    CurveEnvelope& original = Make(ShapedParams::Limited);
    original.SetFromPreset(CurveEnvelopePreset::Square50, 0.25f, 1.0f);
    const auto bytes = Save(original);

    ShapedController smaller;
    // The file holds vertices at 1, which now lie above the allowed maximum.
    smaller.limit = 0.5f;
    CurveEnvelope loaded;
    Load(loaded, smaller, bytes);
    // After clamping, the vertices no longer come from the named preset over its stored range, so
    // the name is given up for Custom.
    EXPECT_TRUE(loaded.IsCustomPreset());
    EXPECT_EQ(loaded.PresetMin(), 0.25f);
    EXPECT_EQ(loaded.PresetMax(), 0.5f);
    for (const PointF& vertex : loaded.GetCurve().Vertices())
        EXPECT_LE(vertex.y, 0.5f);

    // Within the range nothing changes and the preset is kept.
    CurveEnvelope same;
    Load(same, controller, bytes);
    EXPECT_EQ(same.Preset(), CurveEnvelopePreset::Square50.hash);
}

// Redo loads the step's snapshot: an edit of a volume envelope's release
// must leave what a load gives, or redo would differ from the edit.
TEST_F(CurveEnvelopeFixture, VolumeEnvelopeEditsKeepTheReleaseALoadWouldGive)
{
    // std::function lets lambdas of different types share one array. Each edit tries in its own
    // way to remove the release or its scaling.
    const std::pair<const char*, std::function<void(CurveEnvelope&)>> edits[] = {
        {"loop without release", [](CurveEnvelope& e) { e.SetLoopAndRelease(0.5f, -1.0f); }},
        {"release cleared", [](CurveEnvelope& e) { e.ClearReleasePoint(); }},
        {"scale release off", [](CurveEnvelope& e) { e.SetScaleRelease(false); }},
    };
    for (const auto& [name, edit] : edits) {
        // A new envelope per edit keeps one edit from hiding the effect of the next.
        CurveEnvelope& volume = Make(ShapedParams::Volume);
        edit(volume);
        const auto bytes = Save(volume);
        CurveEnvelope loaded;
        Load(loaded, controller, bytes);
        EXPECT_EQ(loaded.Loop(), volume.Loop()) << name;
        EXPECT_EQ(loaded.Release(), volume.Release()) << name;
        EXPECT_EQ(loaded.ScaleRelease(), volume.ScaleRelease()) << name;
        EXPECT_EQ(Save(loaded), bytes) << name;
        // Edit and load would also agree if both had lost the release, so the kept values are
        // checked directly.
        EXPECT_EQ(volume.Release(), 1.0f) << name;
        EXPECT_TRUE(volume.ScaleRelease()) << name;
    }
    // Other envelopes still drop their release.
    CurveEnvelope& unit = Make(ShapedParams::Unit);
    unit.SetLoopAndRelease(0.5f, -1.0f);
    EXPECT_FALSE(unit.HasReleasePoint());
    EXPECT_EQ(unit.Loop(), 0.5f);
}

TEST_F(CurveEnvelopeFixture, LoadingAppliesTheStyleOfTheParameter)
{
    CurveEnvelope& original = Make(ShapedParams::Channel);
    const auto bytes = Save(original);
    CurveEnvelope loaded;
    Load(loaded, controller, bytes);
    EXPECT_EQ(loaded.Mode(), EnvelopeMode::Sync);
    EXPECT_EQ(loaded.Loop(), 0.0f);
    // Loading into an empty envelope must leave no velocity scale for this parameter.
    EXPECT_EQ(loaded.VelocityScale(), nullptr);
}

} // namespace
} // namespace ostra
