/*
 * Checks how a curve envelope state turns time into a position on its curve, and that position
 * into a value. Each test describes an envelope with Curve, makes a state for it with Start and
 * moves it on with Run, which feeds it fixed steps of a shared UpdateContext. The position goes
 * from 0 to 1 over a duration given in seconds or beats, so the expected values can be worked out
 * by hand. Beside the value, the tests follow the state's phases, from Delay and Attack to
 * Release, Shutdown and Off.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "support/ControllerStateTestModel.h"
#include "engine/states/CurveEnvelopeState.h"
#include "model/envelopes/EnvelopeMode.h"
#include "model/envelopes/EnvelopeUnits.h"

namespace ostra::test {
namespace {

using State = CurveEnvelopeState::State;
using P = StateParams;

// Updates per second. A smoothing time of 0.01 s thus spans 15 updates.
constexpr double UpdateRate = 1500.0;

class CurveStateTest : public ::testing::Test {
protected:
    // A curve timed in seconds over `seconds`, on the default-style parameter.
    CurveEnvelope& Curve(std::initializer_list<PointF> points, float seconds = 1.0f, HashName param = P::Pitch)
    {
        CurveEnvelope& envelope = controller.AddCurve(param, points);
        envelope.SetUnits(EnvelopeUnits::Seconds);
        envelope.SetTimeDuration(seconds);
        // -1 means no such point. Gain curves get a release point at the end, others none, and a
        // test that needs something else overrides it after this call.
        envelope.SetLoopAndRelease(-1.0f, param == P::Gain ? 1.0f : -1.0f);
        curve = &envelope;
        return envelope;
    }
    CurveEnvelopeState& Start()
    {
        // Replaces any earlier state, so a test may call Start more than once. The context is not
        // reset, and its time runs on.
        state = std::make_unique<CurveEnvelopeState>(nullptr, curve, false, 48000, false);
        state->Start();
        return *state;
    }
    void Run(double seconds)
    {
        // Rounds to whole updates: 0.125 s is 187.5 updates and becomes 188, one reason for the
        // tolerances in the tests.
        for (long i = 0, n = std::lround(seconds * UpdateRate); i < n; ++i) {
            context.Delta = 1.0 / UpdateRate;
            context.Time += context.Delta;
            context.PlayerTick += context.Delta * context.Bpm / 60.0 * 96.0;
            state->Update(context);
        }
    }

    StateTestController controller;
    CurveEnvelope* curve = nullptr;
    std::unique_ptr<CurveEnvelopeState> state;
    UpdateContext context{0.0, 0.0, 0.0, 120.0};
};

TEST_F(CurveStateTest, FreeRunningCurveFollowsItsShapeInSeconds)
{
    Curve({{0, 0}, {0.5f, 1}, {1, 0.5f}}, 2.0f);
    Start();
    // Run times add up from row to row. After 1.5 s the 2 s curve is at position 0.75, halfway
    // from 1 down to 0.5, hence 0.75. The last row ends at 2.5 s, past the end.
    const struct {
        double runFor;
        float value;
    } table[] = {{0.5, 0.5f}, {0.5, 1.0f}, {0.5, 0.75f}, {1.0, 0.5f}};
    for (const auto& row : table) {
        Run(row.runFor);
        EXPECT_NEAR(state->Value(), row.value, 1e-3f) << "at " << state->Time();
    }
    // Without a release point it holds at the end and keeps going on release.
    EXPECT_EQ(state->CurrentState(), State::Attack);
    state->Release();
    EXPECT_EQ(state->CurrentState(), State::Attack);
}

TEST_F(CurveStateTest, QuarterNoteUnitsFollowTheTempo)
{
    CurveEnvelope& envelope = Curve({{0, 0}, {1, 1}});
    envelope.SetUnits(EnvelopeUnits::QuarterNote);
    envelope.SetTempoDuration(Rational(2, 1)); // two beats, one second at 120 bpm
    Start();
    Run(0.25);
    EXPECT_NEAR(state->Value(), 0.25f, 1e-3f);
}

TEST_F(CurveStateTest, DelayHoldsTheFirstValue)
{
    CurveEnvelope& envelope = Curve({{0, 0.25f}, {1, 1}});
    envelope.SetDelayTime(0.2f);
    Start();
    EXPECT_EQ(state->CurrentState(), State::Delay);
    Run(0.1);
    EXPECT_EQ(state->Value(), 0.25f);
    Run(0.2); // 0.1 s into the curve
    EXPECT_EQ(state->CurrentState(), State::Attack);
    EXPECT_NEAR(state->Value(), 0.25f + 0.75f * 0.1f, 2e-3f);
}

TEST_F(CurveStateTest, LoopsBetweenLoopAndReleasePoints)
{
    CurveEnvelope& envelope = Curve({{0, 0}, {1, 1}});
    envelope.SetLoopAndRelease(0.25f, 0.75f);
    Start();
    Run(0.8); // 0.05 past the release point: back to 0.3
    EXPECT_NEAR(state->Time(), 0.3f, 2e-3f);
    Run(0.5);
    EXPECT_GE(state->Time(), 0.25f);
    EXPECT_LT(state->Time(), 0.75f);
    // Releasing at about 0.3 continues from the release point and not from the current position:
    // 0.75 + 0.125 = 0.875 after the next run.
    state->Release();
    EXPECT_EQ(state->CurrentState(), State::Release);
    Run(0.125);
    EXPECT_NEAR(state->Value(), 0.875f, 2e-3f);
    Run(0.2);
    EXPECT_EQ(state->CurrentState(), State::Off);
}

TEST_F(CurveStateTest, ALoopOfNoLengthHoldsInsteadOfProducingNaN)
{
    // In the first case loop and release point coincide; in the second the loop starts at the end
    // of the curve. Both give a loop of length 0, by which no position can be wrapped.
    const struct {
        float loop, release;
        float held;
    } cases[] = {{0.5f, 0.5f, 0.5f}, {1.0f, -1.0f, 1.0f}};
    for (const auto& c : cases) {
        CurveEnvelope& envelope = Curve({{0, 0}, {1, 1}});
        envelope.SetLoopAndRelease(c.loop, c.release);
        Start();
        Run(1.5);
        EXPECT_FALSE(std::isnan(state->Value())) << c.loop;
        EXPECT_NEAR(state->Value(), c.held, 1e-6f) << c.loop;
        EXPECT_NEAR(state->Time(), c.held, 1e-6f) << c.loop;
    }
}

TEST_F(CurveStateTest, SmoothingFactorNeverExceedsOne)
{
    // The factor is e divided by the number of updates in the smoothing time, capped at 1. For
    // 0.001 s that is 2.718 / 1.5 = 1.81, which becomes 1. A time of 0 also gives 1, meaning no
    // smoothing.
    const struct {
        float smooth;
        float k;
    } cases[] = {{0.0f, 1.0f}, {0.001f, 1.0f}, {0.01f, 2.7182817f / 15.0f}};
    for (const auto& c : cases) {
        CurveEnvelope& envelope = Curve({{0, 1}, {1, 1}});
        envelope.SetSmooth(c.smooth);
        Start();
        EXPECT_NEAR(state->SmoothingFactor(), c.k, 1e-6f) << c.smooth;
        Run(0.2);
        // A very short smoothing converges on the value instead of ringing away.
        EXPECT_NEAR(state->Value(), 1.0f, 1e-3f) << c.smooth;
    }
}

TEST_F(CurveStateTest, ScaledReleaseContinuesFromTheCurrentValue)
{
    // Volume style: release point at the end unless set; scale on release.
    CurveEnvelope& envelope = Curve({{0, 0.5f}, {0.5f, 0.25f}, {1, 0}}, 1.0f, P::Gain);
    envelope.SetLoopAndRelease(-1.0f, 0.5f);
    envelope.SetScaleRelease(true);
    Start(); // value 0.5 at the start
    // The curve has 0.25 at the release point while the current value is 0.5, so the rest is
    // scaled by 0.5 / 0.25 = 2. Unscaled, the value would drop at once.
    state->Release();
    EXPECT_EQ(state->CurrentState(), State::Release);
    Run(0.25); // 0.75 on the axis: curve 0.125, doubled
    EXPECT_NEAR(state->Value(), 0.25f, 2e-3f);
    Run(0.3); // silent on the falling last segment: ends before the axis does
    EXPECT_EQ(state->CurrentState(), State::Off);
    EXPECT_LT(state->Value(), 0.001f);
    EXPECT_TRUE(state->IsDone());
}

TEST_F(CurveStateTest, VolumeEnvelopeWithoutReleasePointEndsOnRelease)
{
    CurveEnvelope& envelope = Curve({{0, 1}, {1, 1}}, 1.0f, P::Gain);
    // Takes away the release point that Curve gives to gain curves.
    envelope.ClearReleasePoint();
    Start();
    Run(0.1);
    state->Release();
    EXPECT_EQ(state->CurrentState(), State::Off);
    EXPECT_EQ(state->Value(), 0.0f);
}

TEST_F(CurveStateTest, QuickReleaseFadesOnlyVolumeEnvelopes)
{
    Curve({{0, 1}, {1, 1}}, 1.0f, P::Gain);
    Start();
    Run(0.1);
    state->QuickRelease(true);
    EXPECT_EQ(state->CurrentState(), State::Shutdown);

    Curve({{0, 1}, {1, 1}});
    Start();
    Run(0.1);
    state->QuickRelease(true);
    EXPECT_EQ(state->CurrentState(), State::Off);
}

TEST_F(CurveStateTest, SynchronisedCurveFollowsSongTimeNotTheNoteStart)
{
    CurveEnvelope& envelope = Curve({{0, 0}, {1, 1}});
    envelope.SetMode(EnvelopeMode::Sync);
    envelope.SetUnits(EnvelopeUnits::QuarterNote);
    envelope.SetTempoDuration(Rational(1, 1)); // one beat, 0.5 s at 120 bpm
    context.PlayerTick = 96.0 * 3.25; // the note starts a quarter into a beat
    Start();
    Run(0.125);
    EXPECT_NEAR(state->Value(), 0.5f, 2e-3f);
    // The run before was rounded up to 188 updates, leaving the position slightly above 0.5.
    // Another half beat thus lands just past the beat, where the curve has wrapped to 0, and not
    // at its end value 1.
    Run(0.25);
    EXPECT_NEAR(state->Value(), 0.0f, 2e-3f); // wrapped at the beat
}

TEST_F(CurveStateTest, EditsReloadTheTimingButKeepThePosition)
{
    CurveEnvelope& envelope = Curve({{0, 0}, {1, 1}});
    envelope.SetSmooth(0.01f);
    Start();
    Run(0.5);
    const float time = state->Time();
    envelope.SetSmooth(0.0f);
    envelope.IncrementPlayerVersion();
    // No update runs between the edit and the checks, so the position can be compared exactly.
    EXPECT_TRUE(state->CheckForUserModifications(nullptr));
    EXPECT_EQ(state->SmoothingFactor(), 1.0f);
    EXPECT_EQ(state->Time(), time);
}

} // namespace
} // namespace ostra::test
