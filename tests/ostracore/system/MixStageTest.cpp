#include <gtest/gtest.h>

#include <cmath>

#include "KnownSignals.h"

namespace oc::test {
namespace {

// Volume, balance, enabled and meter behave the same on chains and synths.
enum class Target { Chain, Synth };

void PrintTo(Target target, std::ostream* os)
{
    *os << (target == Target::Chain ? "Chain" : "Synth");
}

class MixStageLaws : public KnownSignalsTest, public ::testing::WithParamInterface<Target> {
protected:
    // A full-scale 750 Hz sine (64 samples a period, so every measured
    // window holds whole periods) through a synth into a chain into the master.
    void SetUp() override
    {
        KnownSignalsTest::SetUp();
        chain_ = ocCreateEffectChain(h_.System(), h_.Master());
        note_ = h_.StartNote(TYPE_TEST_SINE, chain_);
        ocSetGeneratorParameterFloat(note_.generator, id::PARAM_GEN_FREQUENCY, 750.0f);
        target_ = GetParam() == Target::Chain ? static_cast<void*>(chain_) : static_cast<void*>(note_.synth);
    }
    void Set(uint32_t id, float value) { ocSetRenderableParameter(target_, id, value); }
    float Meter()
    {
        float rms = -1.0f;
        EXPECT_NE(ocGetRenderableParameter(target_, id::PARAM_MIX_METER_RMS, &rms), 0);
        return rms;
    }
    // Renders `frames` frames and returns the RMS of one channel over the
    // last half of them (after any ramp).
    double ChannelRms(int channel, int frames)
    {
        const size_t from = h_.samples.size() / 64;
        h_.Render(frames);
        return Rms(h_.Channel(channel, from + frames / 2));
    }

    Harness h_;
    OcEffectChain* chain_ = nullptr;
    Harness::Note note_{};
    void* target_ = nullptr;
};

TEST_P(MixStageLaws, VolumeHalfIsMinusSixDecibels)
{
    const double before = ChannelRms(0, 100);
    Set(id::PARAM_MIX_VOLUME, 0.5f);
    const double after = ChannelRms(0, 100);
    EXPECT_NEAR(20.0 * std::log10(after / before), -6.02, 0.01);
}

TEST_P(MixStageLaws, BalanceFullLeftKeepsLeftAtUnityAndSilencesRight)
{
    const double left = ChannelRms(0, 100);
    Set(id::PARAM_MIX_BALANCE, -1.0f);
    const size_t from = h_.samples.size() / 64 + 1;
    h_.Render(50);
    EXPECT_NEAR(Rms(h_.Channel(0, from)), left, 1e-6);
    EXPECT_EQ(MaxAbs(h_.Channel(1, from)), 0.0f);
}

TEST_P(MixStageLaws, BalanceHalfRightHalvesLeft)
{
    const double left = ChannelRms(0, 100);
    Set(id::PARAM_MIX_BALANCE, 0.5f);
    EXPECT_NEAR(ChannelRms(0, 100), left * 0.5, 1e-4);
    EXPECT_NEAR(ChannelRms(1, 100), left, 1e-4);
}

TEST_P(MixStageLaws, DisabledIsSilentAndMetersZeroThenComesBack)
{
    h_.Render(100);
    Set(id::PARAM_MIX_ENABLED, 0.0f);
    h_.Render(1); // the fade out
    const size_t from = h_.samples.size() / 64;
    h_.Render(20);
    EXPECT_EQ(MaxAbs(h_.Channel(0, from)), 0.0f);
    EXPECT_EQ(MaxAbs(h_.Channel(1, from)), 0.0f);
    EXPECT_EQ(Meter(), 0.0f);
    Set(id::PARAM_MIX_ENABLED, 1.0f);
    h_.Render(100);
    EXPECT_NEAR(Meter(), std::sqrt(0.5f), 0.01f);
}

TEST_P(MixStageLaws, MeterAfterMutingHearsOnlyWhatCameSince)
{
    // Loud before the mute; quieter and shorter than the meter time after
    // it, so any of the loud history still counted would show.
    h_.Render(100);
    Set(id::PARAM_MIX_ENABLED, 0.0f);
    h_.Render(20);
    Set(id::PARAM_MIX_VOLUME, 0.25f);
    Set(id::PARAM_MIX_ENABLED, 1.0f);
    h_.Render(1); // the fade in
    h_.Render(30);
    EXPECT_NEAR(Meter(), 0.25f * std::sqrt(0.5f), 0.005f);
}

TEST_P(MixStageLaws, FullScaleSineMetersItsRmsOverTheMeterTime)
{
    Set(id::PARAM_MIX_METER_TIME, 0.05f);
    h_.Render(75); // 0.05 s
    EXPECT_NEAR(Meter(), std::sqrt(0.5f), 0.00707f);
    // Only the last meter time counts: after a drop to half volume the
    // meter reads half once the window has passed.
    Set(id::PARAM_MIX_VOLUME, 0.5f);
    h_.Render(80);
    EXPECT_NEAR(Meter(), 0.5f * std::sqrt(0.5f), 0.005f);
}

TEST_P(MixStageLaws, VolumeChangeRampsWithoutAStep)
{
    ocSetGeneratorParameterFloat(note_.generator, id::PARAM_GEN_FREQUENCY, 0.0f); // constant 0
    auto dc = h_.StartNote(TYPE_TEST_CONSTANT, chain_);
    (void)dc;
    target_ = GetParam() == Target::Chain ? static_cast<void*>(chain_) : static_cast<void*>(dc.synth);
    h_.Render(1);
    Set(id::PARAM_MIX_VOLUME, 0.0f);
    h_.Render(1);
    const auto left = h_.Channel(0, 1);
    for (size_t i = 1; i < left.size(); ++i)
        ASSERT_LE(std::fabs(left[i] - left[i - 1]), 1.0f / 32.0f + 1e-6f);
    EXPECT_EQ(left.back(), 0.0f);
}

TEST_P(MixStageLaws, ValuesSentBeforeTheFirstFrameApplyFromItsFirstSample)
{
    Set(id::PARAM_MIX_VOLUME, 0.0f);
    h_.Render(1);
    EXPECT_EQ(MaxAbs(h_.samples), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Renderables, MixStageLaws, ::testing::Values(Target::Chain, Target::Synth),
                         [](const auto& info) { return info.param == Target::Chain ? "Chain" : "Synth"; });

TEST(MixStage, MixIdsAreAcceptedByEverySetter)
{
    Harness h;
    OcSynth* synth = ocCreateSynth(h.System(), nullptr);
    OcEffectChain* chain = ocCreateEffectChain(h.System(), h.Master());
    ocSetSynthParameter(synth, id::PARAM_MIX_VOLUME, 0.25f);
    ocSetEffectChainParameter(chain, id::PARAM_MIX_BALANCE, -0.5f);
    ocSetRenderableParameter(synth, id::PARAM_MIX_METER_TIME, 0.1f);
    float value = 0.0f;
    EXPECT_NE(ocGetRenderableParameter(synth, id::PARAM_MIX_VOLUME, &value), 0);
    EXPECT_EQ(value, 0.25f);
    EXPECT_NE(ocGetRenderableParameter(chain, id::PARAM_MIX_BALANCE, &value), 0);
    EXPECT_EQ(value, -0.5f);
    EXPECT_NE(ocGetRenderableParameter(synth, id::PARAM_MIX_METER_TIME, &value), 0);
    EXPECT_FLOAT_EQ(value, 0.1f);
    EXPECT_NE(ocGetRenderableParameter(h.Master(), id::PARAM_MIX_METER_RMS, &value), 0);
    EXPECT_EQ(value, 0.0f);
}

} // namespace
} // namespace oc::test
