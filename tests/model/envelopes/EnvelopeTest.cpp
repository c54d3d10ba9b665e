/*
 * Checks envelope behaviour in memory: the ADSR shape and its editing rules, the dynamics curves
 * each parameter style gets, and the tables of envelope kinds. Envelopes are created through a
 * test controller, which keeps them, so the references used here are valid while that controller
 * lives. An ADSR is a curve of five vertices: start, end of attack, end of hold, end of decay and
 * end of release. Stage times are the distances between neighbouring vertices, so the tests change
 * a time, level or vertex and then compare the whole curve.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/envelopes/AdsrEnvelope.h"
#include "model/base/CorruptedDataError.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/parameters/ParameterControlType.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/envelopes/SequenceEnvelope.h"
#include "support/EnvelopeTestController.h"

namespace ostra {
namespace {

using testing_support::TestController;
using testing_support::TestParams;

// The cast relies on the kind requested in the same call. The envelope belongs to the controller,
// so the reference must not outlive it.
AdsrEnvelope& NewAdsr(TestController& controller, int32_t param)
{
    return static_cast<AdsrEnvelope&>(*controller.CreateEnvelope(EnvelopeType::Adsr, controller.Param(param), false));
}

void ExpectVertices(const Curve& curve, const std::vector<PointF>& expected)
{
    // A wrong size leaves this helper before the loop can index past the end. It does not stop the
    // calling test, which goes on with its next check.
    ASSERT_EQ(curve.Vertices().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // The small tolerance absorbs float rounding, since later vertices are reached by adding
        // and subtracting stage times.
        EXPECT_NEAR(curve.Vertices()[i].x, expected[i].x, 1e-6f) << "vertex " << i;
        EXPECT_NEAR(curve.Vertices()[i].y, expected[i].y, 1e-6f) << "vertex " << i;
    }
}

struct PresetCase {
    HashName preset;
    std::vector<PointF> vertices;
};

// GoogleTest finds this overload through the namespace of the case type and uses it to show a
// readable preset name instead of raw bytes.
void PrintTo(const PresetCase& c, std::ostream* os)
{
    *os << "preset " << c.preset.ToString();
}

class AdsrPresetTest : public testing::TestWithParam<PresetCase> {};

TEST_P(AdsrPresetTest, RebuildsTheExpectedShapeWithStraightSegments)
{
    TestController controller(nullptr, 7);
    AdsrEnvelope& envelope = NewAdsr(controller, TestParams::Pitch);
    // Gives one segment a bend first, so the check for zero powers proves that applying a preset
    // clears it.
    envelope.SetAttackPower(2.0f);
    envelope.SetFromPreset(GetParam().preset);
    ExpectVertices(envelope.GetCurve(), GetParam().vertices);
    // Five vertices have four segments between them, and each segment has one power.
    EXPECT_EQ(envelope.GetCurve().Powers(), std::vector<float>(4, 0.0f));
    EXPECT_EQ(envelope.Preset(), GetParam().preset.hash);
}

// Equal neighbours mean a stage of zero length. Pad, for example, has an attack of 0.5, no hold, a
// decay from 0.5 to 1 that stays at level 1, and a release of 0.5. Sequence ends with two equal
// points, so its release is zero.
INSTANTIATE_TEST_SUITE_P(
    Presets, AdsrPresetTest,
    testing::Values(PresetCase{AdsrEnvelopePreset::Lead, {{0, 0}, {0, 1}, {0, 1}, {0.5f, 1}, {0.6f, 0}}},
                    PresetCase{AdsrEnvelopePreset::Bell, {{0, 0}, {0, 1}, {0, 1}, {1, 0}, {3, 0}}},
                    PresetCase{AdsrEnvelopePreset::Piano, {{0, 0}, {0, 1}, {0, 1}, {1, 0}, {1.1f, 0}}},
                    PresetCase{AdsrEnvelopePreset::Pad, {{0, 0}, {0.5f, 1}, {0.5f, 1}, {1, 1}, {1.5f, 0}}},
                    PresetCase{AdsrEnvelopePreset::Sequence, {{0, 0}, {0, 1}, {0, 1}, {0.1f, 0}, {0.1f, 0}}}));

TEST(AdsrEnvelopeTest, NewEnvelopeHasTheLeadShape)
{
    TestController controller(nullptr, 7);
    const AdsrEnvelope& envelope = NewAdsr(controller, TestParams::Pitch);
    EXPECT_EQ(envelope.Preset(), AdsrEnvelopePreset::Lead.hash);
    EXPECT_EQ(envelope.AttackTime(), 0.0f);
    EXPECT_EQ(envelope.HoldTime(), 0.0f);
    EXPECT_FLOAT_EQ(envelope.DecayTime(), 0.5f);
    EXPECT_EQ(envelope.SustainGain(), 1.0f);
    // The release is the difference 0.6 - 0.5, which is not exactly 0.1 in float, so this needs a
    // tolerance.
    EXPECT_NEAR(envelope.ReleaseTime(), 0.1f, 1e-6f);
    EXPECT_EQ(envelope.ParameterController(), &controller);
}

TEST(AdsrEnvelopeTest, StageTimesMoveTheLaterVertices)
{
    TestController controller(nullptr, 7);
    AdsrEnvelope& envelope = NewAdsr(controller, TestParams::Pitch);
    // Lead starts with its decay ending at 0.5 and its release at 0.6. The added 0.2 of attack
    // moves them to 0.7 and 0.8, so the later stages keep their lengths.
    envelope.SetAttackTime(0.2f);
    ExpectVertices(envelope.GetCurve(), {{0, 0}, {0.2f, 1}, {0.2f, 1}, {0.7f, 1}, {0.8f, 0}});
    // Hold separates vertices 1 and 2: the second goes to 0.2 + 0.1 = 0.3, and the two after it
    // shift by the same 0.1.
    envelope.SetHoldTime(0.1f);
    ExpectVertices(envelope.GetCurve(), {{0, 0}, {0.2f, 1}, {0.3f, 1}, {0.8f, 1}, {0.9f, 0}});
    // The release starts where the decay ends, at 0.8, so the last vertex lands at 0.8 + 1 = 1.8.
    envelope.SetReleaseTime(1.0f);
    EXPECT_FLOAT_EQ(envelope.GetCurve().Vertices()[4].x, 1.8f);

    // A negative time cannot pull a vertex before the one preceding it.
    envelope.SetDecayTime(-1.0f);
    const auto& v = envelope.GetCurve().Vertices();
    EXPECT_EQ(v[3].x, v[2].x);
    EXPECT_GE(v[4].x, v[3].x);
    EXPECT_EQ(envelope.DecayTime(), 0.0f);
}

TEST(AdsrEnvelopeTest, CustomPresetAndUnknownHashKeepTheShape)
{
    TestController controller(nullptr, 7);
    AdsrEnvelope& envelope = NewAdsr(controller, TestParams::Pitch);
    envelope.SetAttackTime(0.3f);
    // Custom has no shape of its own. Choosing it sets the preset name and leaves the vertices as
    // they were edited.
    envelope.SetFromPreset(AdsrEnvelopePreset::Custom);
    EXPECT_EQ(envelope.Preset(), AdsrEnvelopePreset::Custom.hash);
    EXPECT_FLOAT_EQ(envelope.AttackTime(), 0.3f);
    // A hash that is not in the preset table has index -1, and applying it leaves the attack at
    // 0.3 instead of throwing.
    envelope.SetFromPreset(HashName("NoSuchPreset"));
    EXPECT_FLOAT_EQ(envelope.AttackTime(), 0.3f);
    EXPECT_EQ(AdsrEnvelopePreset::GetIndexForName(HashName("NoSuchPreset")), -1);
    EXPECT_EQ(AdsrEnvelopePreset::GetIndexForName(AdsrEnvelopePreset::Pad), 3);
}

TEST(AdsrEnvelopeTest, DraggedVerticesFollowTheAdsrRules)
{
    TestController controller(nullptr, 7);
    AdsrEnvelope& envelope = NewAdsr(controller, TestParams::Pitch);
    // This is the envelope's own curve, not a copy, so edits made through it and through the
    // envelope show up in both.
    Curve& curve = envelope.GetCurve();

    // The first vertex is fixed at the origin, so this move has no effect.
    curve.SetVertex(0, {1, 1});
    ExpectVertices(curve, {{0, 0}, {0, 1}, {0, 1}, {0.5f, 1}, {0.6f, 0}});
    // The last vertex takes neither the new time nor the new level and stays at (0.6, 0).
    curve.SetVertex(4, {5, 0.5f});
    ExpectVertices(curve, {{0, 0}, {0, 1}, {0, 1}, {0.5f, 1}, {0.6f, 0}});
    curve.SetVertex(1, {0.2f, 0.4f}); // level forced to 1, later vertices follow
    ExpectVertices(curve, {{0, 0}, {0.2f, 1}, {0.2f, 1}, {0.7f, 1}, {0.8f, 0}});
    // The later vertices still follow the requested move of 0.1 - 0.2 = -0.1, from 0.7 and 0.8 to
    // 0.6 and 0.7, although vertex 2 itself is held at 0.2 and level 1.
    curve.SetVertex(2, {0.1f, 0.5f}); // cannot go before vertex 1
    ExpectVertices(curve, {{0, 0}, {0.2f, 1}, {0.2f, 1}, {0.6f, 1}, {0.7f, 0}});
    // The sustain gain is the level of vertex 3, so nothing else in the curve moves.
    envelope.SetSustainGain(0.3f);
    ExpectVertices(curve, {{0, 0}, {0.2f, 1}, {0.2f, 1}, {0.6f, 0.3f}, {0.7f, 0}});
}

struct StyleCase {
    HashName kind;
    HashName param;
    // velocityRate, velocityScale, keyRate, keyScale, afterTouchRate, afterTouchScale
    std::vector<bool> present;
};

void PrintTo(const StyleCase& c, std::ostream* os)
{
    *os << "kind " << c.kind.ToString() << " parameter " << c.param.ToString();
}

class EnvelopeStyleTest : public testing::TestWithParam<StyleCase> {};

TEST_P(EnvelopeStyleTest, DynamicsCurvesFollowTheParameterStyle)
{
    TestController controller(nullptr, 7);
    const Envelope& envelope =
        *controller.CreateEnvelope(GetParam().kind, controller.Param(GetParam().param), false);
    // A curve that does not apply is null, so callers have to check before using one. Comparing
    // all six flags at once shows the full pattern when a case fails.
    const std::vector<bool> present = {envelope.VelocityRate() != nullptr,   envelope.VelocityScale() != nullptr,
                                       envelope.KeyRate() != nullptr,        envelope.KeyScale() != nullptr,
                                       envelope.AfterTouchRate() != nullptr, envelope.AfterTouchScale() != nullptr};
    EXPECT_EQ(present, GetParam().present);
}

// The parameter picks the group: Volume gets velocity and key curves, Pitch gets after-touch
// curves and Arp gets none. The kind then narrows it: a sequence envelope keeps the scale curves
// but has no rate curves.
INSTANTIATE_TEST_SUITE_P(
    Styles, EnvelopeStyleTest,
    testing::Values(StyleCase{EnvelopeType::Adsr, TestParams::Arp, {false, false, false, false, false, false}},
                    StyleCase{EnvelopeType::Sequence, TestParams::Arp, {false, false, false, false, false, false}},
                    StyleCase{EnvelopeType::Adsr, TestParams::Volume, {true, true, true, true, false, false}},
                    StyleCase{EnvelopeType::CustomCurve, TestParams::Volume, {true, true, true, true, false, false}},
                    StyleCase{EnvelopeType::Sequence, TestParams::Volume, {false, true, false, true, false, false}},
                    StyleCase{EnvelopeType::Adsr, TestParams::Pitch, {false, false, false, false, true, true}},
                    StyleCase{EnvelopeType::Sequence, TestParams::Pitch, {false, false, false, false, false, true}}));

TEST(EnvelopeTest, DefaultDynamicsCurves)
{
    TestController controller(nullptr, 7);
    // This reference is still used after the second envelope is created below, on the same
    // controller.
    const Envelope& volume = NewAdsr(controller, TestParams::Volume);
    // Velocity scale is the one curve here that is not flat by default: it rises from 0 at
    // velocity 0 to 1 at velocity 1. The other scales stay at 1 and the rates end at 0.
    EXPECT_EQ(volume.VelocityScale()->Point0(), (PointF{0, 0}));
    EXPECT_EQ(volume.VelocityScale()->Point1(), (PointF{1, 1}));
    // Key curves run over x from 12 to 120, unlike the velocity and after-touch curves, which run
    // from 0 to 1.
    EXPECT_EQ(volume.KeyScale()->Point0(), (PointF{12, 1}));
    EXPECT_EQ(volume.KeyScale()->Point1(), (PointF{120, 1}));
    EXPECT_EQ(volume.VelocityRate()->Point1(), (PointF{1, 0}));
    EXPECT_EQ(volume.KeyRate()->Point0(), (PointF{12, 0}));
    EXPECT_EQ(volume.KeyRate()->Point1(), (PointF{120, 0}));
    const Envelope& pitch = NewAdsr(controller, TestParams::Pitch);
    EXPECT_EQ(pitch.AfterTouchScale()->Point0(), (PointF{0, 1}));
    EXPECT_EQ(pitch.AfterTouchScale()->Point1(), (PointF{1, 1}));
    EXPECT_EQ(pitch.AfterTouchRate()->Point1(), (PointF{1, 0}));
    EXPECT_TRUE(volume.IsVolumeStyle());
    EXPECT_FALSE(pitch.IsChannelStyle());
    EXPECT_TRUE(pitch.AllowResize());
}

TEST(EnvelopeTypeTest, KindTable)
{
    EXPECT_EQ(EnvelopeType::GetIndexForName(HashName("Curve")), 1);
    // The index lookup reports an unknown name as -1, while the lookups by type name below throw,
    // so callers must handle the two differently.
    EXPECT_EQ(EnvelopeType::GetIndexForName(HashName("Nope")), -1);
    EXPECT_EQ(EnvelopeType::GetParameterFlagsForTypeName(EnvelopeType::Sequence),
              ParameterFlags::AllowSequenceEnvelope);
    EXPECT_THROW(EnvelopeType::GetTypeForName(HashName("Nope")), std::out_of_range);
    EXPECT_THROW(EnvelopeType::GetParameterFlagsForTypeName(HashName("Nope")), std::out_of_range);
    // Names and Types are parallel tables. An entry added to or moved in just one of them would
    // make an index give a name and a factory of different kinds.
    for (int32_t i = 0; i < EnvelopeType::Count; ++i)
        EXPECT_EQ(EnvelopeType::Types[i].createEmpty()->TypeName(), EnvelopeType::Names[i]);
    // This table is indexed by control type and holds plain hashes, so it has to agree with the
    // envelope kind names.
    EXPECT_EQ(ParameterControlType::EnvelopeTypeNames[ParameterControlType::CurveEnvelope], HashName("Curve").hash);
    EXPECT_TRUE(ParameterControlType::IsEnvelope(ParameterControlType::SequenceEnvelope));
    EXPECT_FALSE(ParameterControlType::IsEnvelope(ParameterControlType::AutomationTrack));
}

} // namespace
} // namespace ostra
