/*
 * Drives sequence envelope states through fixed-length updates and checks step index, value and
 * state as they loop, release and end. The fixture owns the controller that makes the envelopes,
 * the state under test and an update context whose time carries on from one batch of updates to
 * the next. A test sets markers and mode on the envelope, calls Start, which replaces the state,
 * and then calls Steps to move time on.
 */
#include <vector>

#include <gtest/gtest.h>

#include "support/ControllerStateTestModel.h"
#include "engine/states/SequenceEnvelopeState.h"
#include "model/envelopes/EnvelopeMode.h"

namespace ostra::test {
namespace {

using State = SequenceEnvelopeState::State;
using P = StateParams;

// One update lasts 1/1500 s, so the ten milliseconds of a quick release are 15 updates.
constexpr double UpdateRate = 1500.0;

// Step i holds i / 10, so a value names its step: 0.3 can only come from step 3.
std::vector<float> Ramp(int count)
{
    std::vector<float> steps;
    for (int i = 0; i < count; ++i)
        steps.push_back(float(i) / 10.0f);
    return steps;
}

class SequenceStateTest : public ::testing::Test {
protected:
    SequenceEnvelopeState& Start(SequenceEnvelope& envelope)
    {
        state = std::make_unique<SequenceEnvelopeState>(nullptr, &envelope, false, 48000, false, UpdateRate);
        state->Start();
        return *state;
    }
    // The step index after each of `updates` model updates.
    std::vector<int32_t> Steps(int updates)
    {
        std::vector<int32_t> seen;
        for (int i = 0; i < updates; ++i) {
            context.Delta = 1.0 / UpdateRate;
            // Time moves on before the update, so the first one after a start at 0 sees 1/1500 s.
            context.Time += context.Delta;
            state->Update(context);
            seen.push_back(state->StepIndex());
        }
        return seen;
    }

    StateTestController controller;
    std::unique_ptr<SequenceEnvelopeState> state;
    UpdateContext context{0.0, 0.0, 0.0, 120.0};
};

TEST_F(SequenceStateTest, RateThreeChangesStepEveryThirdUpdate)
{
    Start(controller.AddSequence(P::Pitch, Ramp(8), 3));
    EXPECT_EQ(state->Value(), 0.0f);
    // After update n the index is (n - 1) / 3: update 4 gives 1 and update 10 gives 3.
    EXPECT_EQ(Steps(10), (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3}));
    EXPECT_FLOAT_EQ(state->Value(), 0.3f);
}

TEST_F(SequenceStateTest, ASingleStepHoldsItsValue)
{
    Start(controller.AddSequence(P::Pitch, {0.75f}));
    Steps(20);
    EXPECT_EQ(state->Value(), 0.75f);
    EXPECT_EQ(state->CurrentState(), State::Attack);
}

TEST_F(SequenceStateTest, LoopsBetweenLoopAndReleaseStepsThenPlaysOut)
{
    SequenceEnvelope& envelope = controller.AddSequence(P::Pitch, Ramp(8));
    // Step 5 is out of reach while the note is held: after step 4 the sequence returns to 2.
    envelope.SetLoopAndRelease(2, 5);
    Start(envelope);
    EXPECT_EQ(Steps(9), (std::vector<int32_t>{0, 1, 2, 3, 4, 2, 3, 4, 2}));
    // The release jumps from step 2 to step 5 without waiting for an update, and the first update
    // after it still reports 5.
    state->Release();
    EXPECT_EQ(state->StepIndex(), 5);
    EXPECT_FLOAT_EQ(state->Value(), 0.5f);
    EXPECT_EQ(Steps(4), (std::vector<int32_t>{5, 6, 7, 8}));
    EXPECT_EQ(state->CurrentState(), State::Off);
    EXPECT_FLOAT_EQ(state->Value(), 0.7f); // not a volume: keeps the last step
}

TEST_F(SequenceStateTest, WithoutReleaseStepItHoldsAtTheLastStep)
{
    Start(controller.AddSequence(P::Pitch, Ramp(4)));
    Steps(10);
    // The index rests at the length, one past the last step, while the value stays that of step 3.
    EXPECT_EQ(state->StepIndex(), 4);
    EXPECT_FLOAT_EQ(state->Value(), 0.3f);
    state->Release(); // no release step, not a volume: ignored
    EXPECT_EQ(state->CurrentState(), State::Attack);
}

TEST_F(SequenceStateTest, VolumeReleasedAtItsLengthEndsAtOnce)
{
    SequenceEnvelope& envelope = controller.AddSequence(P::Gain, {1.0f, 0.5f});
    // The release step equals the length of two, so the jump lands past the last step and needs no
    // further update to end.
    envelope.SetLoopAndRelease(-1, 2);
    Start(envelope);
    Steps(1);
    state->Release();
    EXPECT_EQ(state->CurrentState(), State::Off);
    EXPECT_EQ(state->Value(), 0.0f);
    EXPECT_TRUE(state->IsDone());
}

TEST_F(SequenceStateTest, VolumeFallsToZeroPastTheLastStep)
{
    SequenceEnvelope& envelope = controller.AddSequence(P::Gain, {1.0f, 0.5f, 0.25f});
    envelope.SetLoopAndRelease(-1, 1);
    Start(envelope);
    state->Release();
    // The first update stays on step 1, where the release landed, and the second reaches step 2.
    Steps(2);
    EXPECT_FLOAT_EQ(state->Value(), 0.25f);
    Steps(1);
    EXPECT_EQ(state->CurrentState(), State::Off);
    EXPECT_EQ(state->Value(), 0.0f);
}

TEST_F(SequenceStateTest, SynchronisedSequenceTakesItsStepFromSongTime)
{
    SequenceEnvelope& envelope = controller.AddSequence(P::Pitch, Ramp(8), 2);
    envelope.SetMode(EnvelopeMode::Sync);
    envelope.SetLoopAndRelease(2, 6);
    // Three updates from 13 end on 16, and 16 / 2 = 8 folds into the four-step loop as 2 + (8 - 2)
    // % 4 = 4.
    context.Time = 13.0 / UpdateRate;
    Start(envelope);
    Steps(3); // the step comes at song update 16: step 8, folded into the loop to 4
    EXPECT_EQ(state->StepIndex(), 4);
    EXPECT_FLOAT_EQ(state->Value(), 0.4f);
}

TEST_F(SequenceStateTest, QuickReleaseFadesAVolumeInTenMilliseconds)
{
    Start(controller.AddSequence(P::Gain, {0.8f}));
    Steps(2);
    state->QuickRelease(true);
    EXPECT_EQ(state->CurrentState(), State::Shutdown);
    Steps(9);
    // After 9 of 15 updates, 6/15 = 0.4 of the level is left.
    EXPECT_NEAR(state->Value(), 0.8f * 0.4f, 1e-3f);
    Steps(6);
    EXPECT_NEAR(state->Value(), 0.0f, 1e-6f);
}

} // namespace
} // namespace ostra::test
