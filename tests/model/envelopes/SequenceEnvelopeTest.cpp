/*
 * Exercises an envelope made of stepped values: how presets fill the steps, how range, length,
 * rate and loop or release points are limited, and what survives saving and loading. The fixture
 * builds each envelope against one parameter of a shared ShapedController, and that parameter
 * decides the range, default and style the expectations rely on. The load tests pass bytes from
 * Save to Load, which attaches a controller before it reads them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "support/CurveEnvelopeTestController.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/envelopes/SequenceEnvelope.h"

namespace ostra {
namespace {

using testing_support::ShapedController;
using testing_support::ShapedParams;

// A length mismatch is fatal here so that the loop cannot index past the shorter list, but it only
// leaves this helper; the calling test carries on. The tolerance absorbs rounding in values such
// as 1/3.
void ExpectSteps(const SequenceEnvelope& envelope, const std::vector<float>& expected)
{
    ASSERT_EQ(envelope.Length(), static_cast<int32_t>(expected.size()));
    for (size_t j = 0; j < expected.size(); ++j)
        EXPECT_NEAR(envelope.Values()[j], expected[j], 1e-6f) << "step " << j;
}

class SequenceEnvelopeFixture : public testing::Test {
protected:
    SequenceEnvelope& Make(int32_t param)
    {
        // The vector owns the envelopes through pointers, so a reference returned earlier stays
        // valid when a later call makes the vector grow.
        envelopes.push_back(std::make_unique<SequenceEnvelope>(&controller, 5, &controller.Param(param)));
        return *envelopes.back();
    }

    // Declared before the envelopes so that it is destroyed after them, since they are built with
    // pointers to it and its parameters.
    ShapedController controller{nullptr, 3};
    std::vector<std::unique_ptr<SequenceEnvelope>> envelopes;
};

// One row of preset input and expected steps. The test also expects min and max back unchanged, so
// a row must stay inside the Bipolar parameter's range or clamping would alter them.
struct StepsCase {
    HashName preset;
    int32_t count;
    float min, max;
    std::vector<float> steps;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// StepsCase; without it a failing case prints as raw bytes.
void PrintTo(const StepsCase& c, std::ostream* os)
{
    *os << "preset " << c.preset.ToString() << " of " << c.count << " steps from " << c.min << " to " << c.max;
}

class SequenceEnvelopePresetTest : public SequenceEnvelopeFixture, public testing::WithParamInterface<StepsCase> {};

TEST_P(SequenceEnvelopePresetTest, FillsTheExpectedSteps)
{
    SequenceEnvelope& envelope = Make(ShapedParams::Bipolar);
    envelope.SetFromPreset(GetParam().preset, GetParam().count, GetParam().min, GetParam().max);
    ExpectSteps(envelope, GetParam().steps);
    EXPECT_EQ(envelope.Preset(), GetParam().preset.hash);
    EXPECT_EQ(envelope.PresetMin(), GetParam().min);
    EXPECT_EQ(envelope.PresetMax(), GetParam().max);
}

// Ramps divide by count - 1 so that both ends are reached: SawUp over 4 steps rises by 1/3 each
// time. Sine divides by the count instead and starts at the minimum, giving -1, 0, 1, 0 without
// repeating the first level at the end. Square50 rounds its low part down, so 5 steps split into
// two low and three high. A count of zero is valid and gives no steps.
INSTANTIATE_TEST_SUITE_P(
    Presets, SequenceEnvelopePresetTest,
    testing::Values(StepsCase{CurveEnvelopePreset::Square25, 4, 0, 1, {0, 1, 1, 1}},
                    StepsCase{CurveEnvelopePreset::Square25, 4, -1, 0.5f, {-1, 0.5f, 0.5f, 0.5f}},
                    StepsCase{CurveEnvelopePreset::Square50, 5, 0, 1, {0, 0, 1, 1, 1}},
                    StepsCase{CurveEnvelopePreset::SawUp, 4, 0, 1, {0, 1.0f / 3, 2.0f / 3, 1}},
                    StepsCase{CurveEnvelopePreset::SawDown, 4, 0, 1, {1, 2.0f / 3, 1.0f / 3, 0}},
                    StepsCase{CurveEnvelopePreset::Triangle, 5, 0, 1, {0, 0.5f, 1, 0.5f, 0}},
                    StepsCase{CurveEnvelopePreset::Triangle, 4, 0, 1, {0, 1, 1, 0}},
                    StepsCase{CurveEnvelopePreset::Sine, 4, -1, 1, {-1, 0, 1, 0}},
                    StepsCase{CurveEnvelopePreset::SineCenter, 4, -1, 1, {0, -1, 0, 1}},
                    StepsCase{CurveEnvelopePreset::FMSine, 4, -1, 1, {0, -1, 0, 1}},
                    // Curve-only shapes leave the steps at zero.
                    StepsCase{CurveEnvelopePreset::FMSineAbs, 3, 0.5f, 1, {0, 0, 0}},
                    StepsCase{CurveEnvelopePreset::Sine, 0, 0, 1, {}}));

// With one or two steps a ramp has no length; the steps hold the level the
// shape starts from instead of dividing by zero.
INSTANTIATE_TEST_SUITE_P(
    OneOrTwoSteps, SequenceEnvelopePresetTest,
    testing::Values(StepsCase{CurveEnvelopePreset::Triangle, 1, 0.25f, 0.75f, {0.25f}},
                    StepsCase{CurveEnvelopePreset::Triangle, 2, 0.25f, 0.75f, {0.25f, 0.25f}},
                    StepsCase{CurveEnvelopePreset::Triangle, 3, 0.25f, 0.75f, {0.25f, 0.75f, 0.25f}},
                    StepsCase{CurveEnvelopePreset::SawUp, 1, 0.25f, 0.75f, {0.25f}},
                    StepsCase{CurveEnvelopePreset::SawUp, 2, 0.25f, 0.75f, {0.25f, 0.75f}},
                    StepsCase{CurveEnvelopePreset::SawDown, 1, 0.25f, 0.75f, {0.75f}},
                    StepsCase{CurveEnvelopePreset::SawDown, 2, 0.25f, 0.75f, {0.75f, 0.25f}},
                    StepsCase{CurveEnvelopePreset::Sine, 1, 0.25f, 0.75f, {0.25f}},
                    StepsCase{CurveEnvelopePreset::Square50, 1, 0.25f, 0.75f, {0.75f}}));

TEST_F(SequenceEnvelopeFixture, NoPresetOfOneOrTwoStepsLeavesANonFiniteStep)
{
    SequenceEnvelope& envelope = Make(ShapedParams::Bipolar);
    // Walking AllNames brings a newly listed preset under this check without editing the test.
    // isfinite rejects both NaN and infinity, the two results a division by a zero-length ramp
    // could produce.
    for (HashName preset : CurveEnvelopePreset::AllNames)
        for (int32_t count : {1, 2, 3}) {
            envelope.SetFromPreset(preset, count, -0.5f, 0.5f);
            for (float value : envelope.Values())
                EXPECT_TRUE(std::isfinite(value)) << preset.ToString() << " of " << count;
        }
}

TEST_F(SequenceEnvelopeFixture, PresetRangeIsClampedButCustomStoresItAsGiven)
{
    SequenceEnvelope& envelope = Make(ShapedParams::Unit);
    // The Unit parameter ends at 1, so 2 and 5 both clamp to 1 before the ramp is built. The ramp
    // then has no height and its three steps are equal.
    envelope.SetFromPreset(CurveEnvelopePreset::SawUp, 3, 2.0f, 5.0f);
    EXPECT_EQ(envelope.PresetMin(), 1.0f);
    EXPECT_EQ(envelope.PresetMax(), 1.0f);
    ExpectSteps(envelope, {1, 1, 1});

    envelope.Values()[1] = 0.5f;
    // Custom describes steps that already exist, so the count of 9 is ignored and the three steps
    // stay, including the edited one. The range is only stored, which is why -4 and 7 are not
    // clamped.
    envelope.SetFromPreset(CurveEnvelopePreset::Custom, 9, -4.0f, 7.0f);
    EXPECT_TRUE(envelope.IsCustomPreset());
    EXPECT_EQ(envelope.PresetMin(), -4.0f);
    EXPECT_EQ(envelope.PresetMax(), 7.0f);
    ExpectSteps(envelope, {1, 0.5f, 1});
}

TEST_F(SequenceEnvelopeFixture, ARangeWhoseMinimumExceedsItsMaximumIsRejected)
{
    ShapedController other;
    // The inverted range is refused in the constructor, before any preset or step can be set on
    // the envelope.
    EXPECT_THROW(std::make_unique<SequenceEnvelope>(&other, 1, &other.Param(ShapedParams::Inverted)),
                 std::invalid_argument);
    SequenceEnvelope& envelope = Make(ShapedParams::Unit);
    // A negative count throws, unlike zero, which is accepted and empties the steps.
    EXPECT_THROW(envelope.SetFromPreset(CurveEnvelopePreset::Sine, -1, 0.0f, 1.0f), std::invalid_argument);
}

TEST_F(SequenceEnvelopeFixture, NewEnvelopeIsASineOfThirtyTwoSteps)
{
    const SequenceEnvelope& envelope = Make(ShapedParams::Bipolar);
    EXPECT_EQ(envelope.Preset(), CurveEnvelopePreset::Sine.hash);
    ASSERT_EQ(envelope.Length(), 32);
    EXPECT_FLOAT_EQ(envelope.Values()[0], -1.0f);
    EXPECT_FLOAT_EQ(envelope.Values()[16], 1.0f);
    // The sine crosses its middle a quarter of the way in, at step 8 of 32. An absolute tolerance
    // is needed because EXPECT_FLOAT_EQ scales with the values and would reject a tiny rounding
    // residue next to zero.
    EXPECT_NEAR(envelope.Values()[8], 0.0f, 1e-6f);
    EXPECT_EQ(envelope.ValueSpan().data(), envelope.Values().data());
    EXPECT_EQ(envelope.ValueSpan().size(), 32u);
    EXPECT_EQ(envelope.AdvanceRate(), 1);
    EXPECT_EQ(envelope.Mode(), EnvelopeMode::Trigger);
    EXPECT_FALSE(envelope.HasLoopPoint());
    EXPECT_FALSE(envelope.HasReleasePoint());
    EXPECT_FALSE(envelope.SupportsRateDynamics());

    // A default-constructed envelope is the blank target for loading: it has no preset hash and no
    // steps until Serialize fills it, rather than starting as a sine.
    const SequenceEnvelope loading;
    EXPECT_EQ(loading.Preset(), 0);
    EXPECT_TRUE(loading.ValueSpan().empty());
}

TEST_F(SequenceEnvelopeFixture, LengthRebuildsAPresetAndPadsOrCutsCustomSteps)
{
    SequenceEnvelope& envelope = Make(ShapedParams::Bipolar);
    envelope.SetFromPreset(CurveEnvelopePreset::SawUp, 4, 0.0f, 1.0f);
    // The ramp is generated again for three steps, so it still ends at 1; cutting the old one
    // would have left 0, 1/3, 2/3.
    envelope.SetLength(3);
    ExpectSteps(envelope, {0, 0.5f, 1});

    envelope.SetFromPreset(CurveEnvelopePreset::Square25, 4, 0.0f, 1.0f);
    // Marking the steps as custom keeps their values but stops SetLength from regenerating
    // Square25. Growing then appends the parameter's default, and shrinking drops steps from the
    // end.
    envelope.MarkCustomPreset();
    envelope.SetLength(6);
    ExpectSteps(envelope, {0, 1, 1, 1, 0.25f, 0.25f}); // the parameter's default
    envelope.SetLength(2);
    ExpectSteps(envelope, {0, 1});
}

TEST_F(SequenceEnvelopeFixture, AdvanceRateIsClamped)
{
    SequenceEnvelope& envelope = Make(ShapedParams::Unit);
    // The accepted range is 1 to 250 with both ends included. Naming std::pair in the first entry
    // fixes the element type for the bare braces after it.
    for (auto [set, expected] : {std::pair{0, 1}, {-4, 1}, {300, 250}, {250, 250}, {17, 17}}) {
        envelope.SetAdvanceRate(set);
        EXPECT_EQ(envelope.AdvanceRate(), expected) << set;
    }
}

// Points given to SetLoopAndRelease and those expected back, where -1 means that the point is not
// set.
struct StepPointsCase {
    int32_t loop, release;
    int32_t expectedLoop, expectedRelease;
};

void PrintTo(const StepPointsCase& c, std::ostream* os)
{
    *os << "loop " << c.loop << " release " << c.release;
}

class SequenceEnvelopeLoopReleaseTest : public SequenceEnvelopeFixture,
                                        public testing::WithParamInterface<StepPointsCase> {};

TEST_P(SequenceEnvelopeLoopReleaseTest, PointsStayInsideTheSteps)
{
    SequenceEnvelope& envelope = Make(ShapedParams::Unit);
    envelope.SetFromPreset(CurveEnvelopePreset::SawUp, 4, 0.0f, 1.0f);
    envelope.SetLoopAndRelease(GetParam().loop, GetParam().release);
    EXPECT_EQ(envelope.Loop(), float(GetParam().expectedLoop));
    EXPECT_EQ(envelope.Release(), float(GetParam().expectedRelease));
}

// With 4 steps a loop point may be 0 to 3, while a release point may also be 4, just past the last
// step. A release must come after the loop, so loop 2 with release 1 becomes 2 and 3, and 5 with 9
// becomes 3 and 4. Without a loop, release 0 is allowed. Values below -1 become -1.
INSTANTIATE_TEST_SUITE_P(Points, SequenceEnvelopeLoopReleaseTest,
                         testing::Values(StepPointsCase{2, 1, 2, 3}, StepPointsCase{5, 9, 3, 4},
                                         StepPointsCase{-1, 0, -1, 0}, StepPointsCase{-2, -2, -1, -1},
                                         StepPointsCase{1, 2, 1, 2}, StepPointsCase{0, -1, 0, -1}));

TEST_F(SequenceEnvelopeFixture, PointsOnAnEnvelopeWithoutStepsAreRejected)
{
    SequenceEnvelope& envelope = Make(ShapedParams::Unit);
    envelope.SetFromPreset(CurveEnvelopePreset::Sine, 0, 0.0f, 1.0f);
    // No step exists for the loop to start on, so this throws. A release alone is accepted and
    // clamps to the length, turning 3 into 0.
    EXPECT_THROW(envelope.SetLoopAndRelease(0, -1), std::invalid_argument);
    envelope.SetLoopAndRelease(-1, 3);
    EXPECT_EQ(envelope.Release(), 0.0f);

    envelope.SetFromPreset(CurveEnvelopePreset::Sine, 5, 0.0f, 1.0f);
    // Cleared first so that the enable calls below start without a release point. Enabling puts
    // the loop on the first step and the release at the length, here 5.
    envelope.ClearReleasePoint();
    envelope.EnableLoopPoint();
    envelope.EnableReleasePoint();
    EXPECT_EQ(envelope.Loop(), 0.0f);
    EXPECT_EQ(envelope.Release(), 5.0f);
    envelope.ClearLoopPoint();
    envelope.ClearReleasePoint();
    EXPECT_FALSE(envelope.HasLoopPoint());
    EXPECT_FALSE(envelope.HasReleasePoint());
}

TEST_F(SequenceEnvelopeFixture, StylesFixTheModeAndTimeControl)
{
    for (int32_t param : {ShapedParams::Channel, ShapedParams::NoTime}) {
        SequenceEnvelope& envelope = Make(param);
        EXPECT_EQ(envelope.Loop(), 0.0f);
        EXPECT_FALSE(envelope.HasReleasePoint());
        EXPECT_EQ(envelope.Mode(), EnvelopeMode::Sync);
        EXPECT_EQ(envelope.DelayTime(), 0.0f);
    }
    SequenceEnvelope& channel = Make(ShapedParams::Channel);
    channel.SetMode(EnvelopeMode::Trigger);
    // For channel and volume styles the mode belongs to the parameter, so SetMode is ignored
    // without an error.
    EXPECT_EQ(channel.Mode(), EnvelopeMode::Sync);

    SequenceEnvelope& volume = Make(ShapedParams::Volume);
    EXPECT_EQ(volume.Mode(), EnvelopeMode::Trigger);
    volume.SetMode(EnvelopeMode::Sync);
    EXPECT_EQ(volume.Mode(), EnvelopeMode::Trigger);

    SequenceEnvelope& free = Make(ShapedParams::Unit);
    free.SetLoopAndRelease(1, 3);
    free.SetMode(EnvelopeMode::Sync);
    EXPECT_EQ(free.Mode(), EnvelopeMode::Sync);
    // A free envelope does accept Sync, but the switch drops the points set at 1 and 3. The
    // channel style differs: it is in Sync mode and loops from 0.
    EXPECT_FALSE(free.HasLoopPoint());
    EXPECT_FALSE(free.HasReleasePoint());
}

std::vector<uint8_t> Save(Envelope& envelope)
{
    ProjectSaveBuffer save(nullptr, ProjectBufferFlags::None);
    envelope.Serialize(save);
    return save.GetBuffer();
}

// The owner is attached before reading because the envelope resolves its stored parameter through
// it; these buffers have no project to search.
void Load(Envelope& envelope, ParameterController& owner, const std::vector<uint8_t>& bytes)
{
    envelope.SetParameterController(&owner);
    ProjectLoadBuffer load(nullptr, bytes, ProjectBuffer::CurrentVersion, ProjectBufferFlags::None);
    envelope.Serialize(load);
}

TEST_F(SequenceEnvelopeFixture, EveryFieldSurvivesARoundTrip)
{
    SequenceEnvelope& original = Make(ShapedParams::Bipolar);
    original.SetFromPreset(CurveEnvelopePreset::Triangle, 7, -0.5f, 0.75f);
    original.SetLoopAndRelease(2, 5);
    original.SetAdvanceRate(12);
    original.SetDelayTime(0.125f);
    const auto bytes = Save(original);

    SequenceEnvelope loaded;
    Load(loaded, controller, bytes);
    // Saving again and comparing bytes covers whatever Serialize writes. The getters below are
    // still needed, since a field that is never written would be missing from both byte lists and
    // go unnoticed.
    EXPECT_EQ(Save(loaded), bytes);
    EXPECT_EQ(loaded.Parameter(), &controller.Param(ShapedParams::Bipolar));
    EXPECT_EQ(loaded.Values(), original.Values());
    EXPECT_EQ(loaded.Preset(), CurveEnvelopePreset::Triangle.hash);
    EXPECT_EQ(loaded.PresetMin(), -0.5f);
    EXPECT_EQ(loaded.PresetMax(), 0.75f);
    EXPECT_EQ(loaded.Loop(), 2.0f);
    EXPECT_EQ(loaded.Release(), 5.0f);
    EXPECT_EQ(loaded.AdvanceRate(), 12);
    EXPECT_EQ(loaded.DelayTime(), 0.125f);
    EXPECT_EQ(loaded.Mode(), EnvelopeMode::Trigger);
}

TEST_F(SequenceEnvelopeFixture, LoadingStepsOutsideTheRangeClampsThemAndMarksCustom)
{
    SequenceEnvelope& original = Make(ShapedParams::Limited);
    original.SetFromPreset(CurveEnvelopePreset::SawUp, 5, 0.0f, 1.0f);
    const auto bytes = Save(original);

    ShapedController smaller;
    // Lowers the top of the Limited parameter for this controller only. The saved ramp 0, 0.25,
    // 0.5, 0.75, 1 then loads with its last two steps cut to 0.5, which is no longer a SawUp, so
    // the envelope becomes custom.
    smaller.limit = 0.5f;
    SequenceEnvelope loaded;
    Load(loaded, smaller, bytes);
    EXPECT_TRUE(loaded.IsCustomPreset());
    EXPECT_EQ(loaded.PresetMax(), 0.5f);
    ExpectSteps(loaded, {0, 0.25f, 0.5f, 0.5f, 0.5f});

    SequenceEnvelope same;
    Load(same, controller, bytes);
    EXPECT_EQ(same.Preset(), CurveEnvelopePreset::SawUp.hash);
    // False reports that no step had to change, so the preset is kept when the range still fits.
    EXPECT_FALSE(same.ClampValuesToRange());
}

TEST_F(SequenceEnvelopeFixture, LoadingAppliesTheStyleOfTheParameter)
{
    SequenceEnvelope& original = Make(ShapedParams::Unit);
    original.SetLoopAndRelease(1, 2);
    auto bytes = Save(original);
    // The same record read for a channel-style parameter takes that style.
    SequenceEnvelope& channel = Make(ShapedParams::Channel);
    // Writer and reader must carry the same flag so that they agree on the record's layout. The
    // channel envelope keeps the parameter it was made with, and that style overrides the stored
    // loop 1 and release 2.
    ProjectSaveBuffer save(nullptr, ProjectBufferFlags::SkipEnvelopeParam);
    original.Serialize(save);
    ProjectLoadBuffer load(nullptr, save.GetBufferSpan(), ProjectBuffer::CurrentVersion,
                           ProjectBufferFlags::SkipEnvelopeParam);
    channel.Serialize(load);
    EXPECT_EQ(channel.Mode(), EnvelopeMode::Sync);
    EXPECT_EQ(channel.Loop(), 0.0f);
    EXPECT_FALSE(channel.HasReleasePoint());
    EXPECT_EQ(channel.AfterTouchScale(), nullptr);
}

} // namespace
} // namespace ostra
