/*
 * Steps an ADSR envelope state by hand through fixed model updates and checks its value and stage
 * against times worked out on paper. A test calls Make first, which shapes an envelope and starts
 * a state on it, then alternates Run with requests such as Release or QuickRelease. Times add up
 * over successive Run calls, so each expectation refers to the total since the start. The tests
 * that edit a playing envelope change it through the fixture's pointer, raise its player version
 * and then let the state check for modifications.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "support/ControllerStateTestModel.h"
#include "engine/states/AdsrEnvelopeState.h"

namespace ostra::test {
namespace {

using State = AdsrEnvelopeState::State;

// One update lasts 1/1500 s, about 0.67 ms, which is the finest step in time these tests can make.
constexpr double UpdateRate = 1500.0;

class AdsrStateTest : public ::testing::Test {
protected:
    // Times are in seconds, while sustain is a level. The state is already started on return, so
    // the first Run counts from time zero.
    AdsrEnvelopeState& Make(float attack, float decay, float sustain, float release, float delay = 0.0f,
                            bool preview = false)
    {
        AdsrEnvelope& envelope = controller.AddAdsr(StateParams::Gain);
        ShapeAdsr(envelope, attack, decay, sustain, release, delay);
        adsr = &envelope;
        state = std::make_unique<AdsrEnvelopeState>(nullptr, &envelope, false, 48000, preview);
        state->Start();
        return *state;
    }
    // Runs the model updates that cover `seconds`.
    void Run(double seconds)
    {
        // Rounds to the nearest update, because a product falling just below a whole number would
        // lose one if truncated. A half goes up: 0.005 s is 7.5 updates and runs 8.
        const int updates = int(std::lround(seconds * UpdateRate));
        UpdateContext context;
        context.Delta = 1.0 / UpdateRate;
        for (int i = 0; i < updates; ++i)
            state->Update(context);
    }

    // Declared before the state so that it is destroyed after it, as the state was given a pointer
    // to an envelope obtained from this controller.
    StateTestController controller;
    AdsrEnvelope* adsr = nullptr;
    std::unique_ptr<AdsrEnvelopeState> state;
};

TEST_F(AdsrStateTest, LinearStagesGiveTheValuesOfTheirTimes)
{
    Make(0.1f, 0.2f, 0.5f, 0.3f);
    struct Step {
        double runFor;
        float value;
        State stage;
    };
    // The run times accumulate to 0.05, 0.20, 0.31 and 0.81 s. At 0.20 s the decay is 0.1 s into
    // its 0.2 s, so the value is 1 - 0.5 * 0.5 = 0.75. The third step goes 10 ms past the decay's
    // end at 0.3 s to be clear of the boundary.
    const Step attackAndDecay[] = {
        {0.05, 0.5f, State::Attack},  // half way up
        {0.15, 0.75f, State::Decay},  // no hold; half way down to the sustain level
        {0.11, 0.5f, State::Sustain}, // sustain reached
        {0.50, 0.5f, State::Sustain}, // holds while the note is held
    };
    for (const Step& step : attackAndDecay) {
        Run(step.runFor);
        EXPECT_NEAR(state->Value(), step.value, 1e-3f) << "at " << state->Time();
        EXPECT_EQ(state->CurrentState(), step.stage) << "at " << state->Time();
    }
    state->Release();
    EXPECT_EQ(state->CurrentState(), State::Release);
    Run(0.15);
    EXPECT_NEAR(state->Value(), 0.25f, 1e-3f);
    EXPECT_FALSE(state->IsDone());
    Run(0.15);
    EXPECT_EQ(state->CurrentState(), State::Off);
    EXPECT_TRUE(state->IsDone());
}

TEST_F(AdsrStateTest, QuickReleaseFadesToSilenceInTenMilliseconds)
{
    Make(0.1f, 0.2f, 0.5f, 0.3f);
    Run(0.5);
    state->QuickRelease(true);
    EXPECT_EQ(state->CurrentState(), State::Shutdown);
    Run(0.006);
    // After 6 of 10 ms, 40 percent of the starting 0.5 is left.
    EXPECT_NEAR(state->Value(), 0.2f, 1e-3f);
    state->QuickRelease(true); // a second request keeps the running fade
    // Completes the first fade's 10 ms. A fade begun anew from 0.2 would still stand at 0.12 here.
    Run(0.004);
    EXPECT_NEAR(state->Value(), 0.0f, 1e-4f);
    EXPECT_EQ(state->CurrentState(), State::Off);
}

// At value 0 there is nothing to fade, so the state is Off straight from the call, without another
// update.
TEST_F(AdsrStateTest, QuickReleaseOfASilentEnvelopeEndsAtOnce)
{
    Make(0.1f, 0.2f, 0.5f, 0.3f, 0.2f);
    Run(0.1); // still in the delay, value 0
    state->QuickRelease(true);
    EXPECT_EQ(state->CurrentState(), State::Off);
}

TEST_F(AdsrStateTest, DelayHoldsZeroThenTheAttackStarts)
{
    Make(0.1f, 0.2f, 0.5f, 0.3f, 0.2f);
    Run(0.1);
    EXPECT_EQ(state->CurrentState(), State::Delay);
    EXPECT_EQ(state->Value(), 0.0f);
    Run(0.15);
    EXPECT_EQ(state->CurrentState(), State::Attack);
    // 0.25 s in total less the 0.2 s delay leaves 0.05 s, half of the attack.
    EXPECT_NEAR(state->Value(), 0.5f, 1e-3f);
}

TEST_F(AdsrStateTest, ReleaseWithoutReleaseTimeEndsAtOnce)
{
    Make(0.1f, 0.2f, 0.5f, 0.0f);
    Run(0.5);
    state->Release();
    EXPECT_EQ(state->CurrentState(), State::Off);
    EXPECT_EQ(state->Value(), 0.0f);
}

TEST_F(AdsrStateTest, ZeroDecayLastsOneMillisecond)
{
    Make(0.0f, 0.0f, 0.5f, 0.3f);
    EXPECT_FLOAT_EQ(state->GetEndTimeForState(State::Decay), 0.001f);
    Run(1.0 / UpdateRate); // zero attack: straight into the decay
    EXPECT_EQ(state->CurrentState(), State::Decay);
    // One update is 1/1.5 of the 1 ms decay, so two thirds of the drop from 1 to 0.5 is done. The
    // second update, at 1.33 ms, is past the end.
    EXPECT_NEAR(state->Value(), 1.0f - 0.5f * (1.0f / 1.5f), 1e-4f);
    Run(1.0 / UpdateRate);
    EXPECT_EQ(state->CurrentState(), State::Sustain);
    EXPECT_NEAR(state->Value(), 0.5f, 1e-4f);
}

// With a sustain level of 0 the state ends by itself, without waiting for a Release call.
TEST_F(AdsrStateTest, SilentSustainEndsDuringTheDecay)
{
    Make(0.0f, 0.1f, 0.0f, 0.3f);
    Run(0.1);
    EXPECT_EQ(state->CurrentState(), State::Off);
    EXPECT_TRUE(state->IsDone());
}

TEST_F(AdsrStateTest, DoubleSpeedHalvesEveryStage)
{
    Make(0.1f, 0.2f, 0.5f, 0.3f);
    state->SetSpeedRate(2.0f);
    // Envelope time runs twice as fast: 0.02 s counts as 0.04 s of the 0.1 s attack. The shutdown
    // fade shrinks to 5 ms as well.
    Run(0.02);
    EXPECT_NEAR(state->Value(), 0.4f, 1e-3f);
    Run(0.08);
    EXPECT_NEAR(state->Value(), 0.75f, 1e-3f);
    state->QuickRelease(true);
    Run(0.005);
    EXPECT_EQ(state->CurrentState(), State::Off);
}

TEST_F(AdsrStateTest, PreviewTimeSkipsTheDelayAndStopsAtTheRelease)
{
    Make(0.1f, 0.2f, 0.5f, 0.3f, 0.1f, true);
    Run(0.05);
    EXPECT_EQ(state->PreviewTime(), 0.0f);
    Run(0.55); // delay over, 0.5 s into the envelope: held at the release start
    // Preview time is held at attack plus decay, 0.1 + 0.2 s, until Release lets it move on.
    EXPECT_NEAR(state->PreviewTime(), 0.3f, 1e-4f);
    state->Release();
    Run(0.1);
    EXPECT_NEAR(state->PreviewTime(), 0.4f, 1e-3f);
    Run(1.0);
}

TEST_F(AdsrStateTest, EditWhilePlayingMovesTheStateToTheStageHoldingTheTime)
{
    Make(0.4f, 0.2f, 0.5f, 0.3f);
    Run(0.2);
    ASSERT_EQ(state->CurrentState(), State::Attack);
    adsr->SetAttackTime(0.1f); // the decay now started before the current time
    // The state learns of an edit through the version number. The first check takes it in and
    // returns true, and the next one finds nothing new.
    adsr->IncrementPlayerVersion();
    EXPECT_TRUE(state->CheckForUserModifications(nullptr));
    EXPECT_EQ(state->CurrentState(), State::Decay);
    EXPECT_FALSE(state->CheckForUserModifications(nullptr));

    // Attack and decay now end at 0.11 s, while the state is at 0.2 s.
    adsr->SetDecayTime(0.01f); // the whole timed part now ends before the time
    adsr->IncrementPlayerVersion();
    state->CheckForUserModifications(nullptr);
    EXPECT_EQ(state->CurrentState(), State::Shutdown);
}

TEST_F(AdsrStateTest, EditDuringTheReleaseKeepsItsStart)
{
    Make(0.1f, 0.2f, 0.5f, 0.4f);
    Run(0.5);
    state->Release();
    Run(0.1);
    adsr->SetReleaseTime(0.2f);
    adsr->IncrementPlayerVersion();
    state->CheckForUserModifications(nullptr);
    EXPECT_EQ(state->CurrentState(), State::Release);
    EXPECT_NEAR(state->GetStartTimeForState(State::Release), 0.5f, 1e-4f);
    Run(0.05); // half way through the shortened release
    // The release still counts from 0.5 s, so 0.15 of its 0.2 s are over and a quarter of the 0.5
    // level remains.
    EXPECT_NEAR(state->Value(), 0.125f, 2e-3f);

    adsr->SetReleaseTime(0.1f); // already elapsed
    adsr->IncrementPlayerVersion();
    state->CheckForUserModifications(nullptr);
    EXPECT_EQ(state->CurrentState(), State::Shutdown);
}

TEST_F(AdsrStateTest, RestartBeginsAgainFromTheDelay)
{
    Make(0.1f, 0.2f, 0.5f, 0.3f);
    Run(0.5);
    state->Release();
    state->Start();
    // Start enters Delay even when the delay is zero long. The following updates move on to the
    // attack.
    EXPECT_EQ(state->CurrentState(), State::Delay);
    EXPECT_EQ(state->Value(), 0.0f);
    Run(0.05);
    EXPECT_NEAR(state->Value(), 0.5f, 1e-3f);
}

} // namespace
} // namespace ostra::test
