/*
 * Sends constant signals through synths, chains and the master, and reads the route back from the
 * output level. Each constant source plays at 1.0 unless told otherwise, and gains and offsets
 * leave their mark on it, so one sample shows which chains ran and in what order. The values are
 * chosen so that the float results are exact and can be compared with EXPECT_EQ.
 */
#include <gtest/gtest.h>

#include "KnownSignals.h"

namespace oc::test {
namespace {

using Routing = KnownSignalsTest;

OcEffect* AddGain(OcEffectChain* chain, float gain)
{
    OcEffect* fx = ocCreateEffect(chain, TYPE_TEST_GAIN);
    ocSetEffectParameterFloat(fx, id::PARAM_VOL_VOLUME, gain);
    return fx;
}

// Unlike a gain, an offset is heard even without input and doesn't commute with a gain, so it can
// reveal both order and whether a chain ran at all.
OcEffect* AddOffset(OcEffectChain* chain, float offset)
{
    OcEffect* fx = ocCreateEffect(chain, TYPE_TEST_OFFSET);
    ocSetEffectParameterFloat(fx, PARAM_TEST_LEVEL, offset);
    return fx;
}

TEST_F(Routing, SynthFeedsItsChainWhichFeedsTheMaster)
{
    Harness h;
    OcEffectChain* chain = ocCreateEffectChain(h.System(), h.Master());
    AddGain(chain, 0.5f);
    AddGain(h.Master(), 0.5f);
    auto note = h.StartNote(TYPE_TEST_CONSTANT, chain);
    (void)note;
    h.Render(1);
    // 1 * 0.5 on the chain, then * 0.5 on the master. If either stage were passed over, the result
    // would be 0.5.
    EXPECT_EQ(h.samples[0], 0.25f);
}

TEST_F(Routing, ChainsOfChainsRenderSourcesBeforeDestinations)
{
    Harness h;
    // master <- bus <- a, master <- b; every chain adds its own mark.
    OcEffectChain* bus = ocCreateEffectChain(h.System(), h.Master());
    // This chain is created after the bus it feeds, so rendering in plain creation order would run
    // the bus before its input is there.
    OcEffectChain* a = ocCreateEffectChain(h.System(), bus);
    OcEffectChain* b = ocCreateEffectChain(h.System(), h.Master());
    AddOffset(a, 1.0f);
    AddGain(bus, 10.0f);
    AddOffset(b, 100.0f);
    AddGain(h.Master(), 2.0f);
    h.StartNote(TYPE_TEST_CONSTANT, a);
    h.Render(1);
    // ((1 + 1) * 10 + 100) * 2
    EXPECT_EQ(h.samples[0], 240.0f);
    // The last float of the frame shows that the whole block took the route, on the right channel
    // too.
    EXPECT_EQ(h.samples[63], 240.0f);
}

TEST_F(Routing, NullDestinationAndNullOutputMeanTheMaster)
{
    Harness h;
    OcEffectChain* chain = ocCreateEffectChain(h.System(), nullptr);
    AddGain(chain, 0.5f);
    h.StartNote(TYPE_TEST_CONSTANT, chain);
    h.StartNote(TYPE_TEST_CONSTANT, nullptr);
    h.Render(1);
    // 1 * 0.5 through the chain plus 1 straight into the master. Losing one of the two routes
    // would leave 1.0 or 0.5.
    EXPECT_EQ(h.samples[0], 1.5f);
}

struct OrderCase {
    const char* name;
    bool gainFirst;
    float expected;
};

void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.name;
}

class EffectOrder : public KnownSignalsTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(EffectOrder, EffectsRunInCreationOrder)
{
    const OrderCase& c = GetParam();
    Harness h;
    OcEffectChain* chain = ocCreateEffectChain(h.System(), h.Master());
    // Gain first gives 1 * 0 + 0.5 = 0.5; offset first gives (1 + 0.5) * 0 = 0. The two orders
    // can't be mistaken for each other.
    if (c.gainFirst) {
        AddGain(chain, 0.0f);
        AddOffset(chain, 0.5f);
    } else {
        AddOffset(chain, 0.5f);
        AddGain(chain, 0.0f);
    }
    h.StartNote(TYPE_TEST_CONSTANT, chain);
    h.Render(1);
    EXPECT_EQ(h.samples[0], c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, EffectOrder,
                         ::testing::Values(OrderCase{"SilenceThenOffset", true, 0.5f},
                                           OrderCase{"OffsetThenSilence", false, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routing, VolumeZeroThenTwoIsSilence)
{
    Harness h;
    OcEffectChain* chain = ocCreateEffectChain(h.System(), h.Master());
    AddGain(chain, 0.0f);
    AddGain(chain, 2.0f);
    h.StartNote(TYPE_TEST_CONSTANT, chain);
    h.Render(2);
    EXPECT_EQ(MaxAbs(h.samples), 0.0f);
}

TEST_F(Routing, ClearedChainPassesTheSignalDryAndKeepsItsMixValues)
{
    Harness h;
    OcEffectChain* chain = ocCreateEffectChain(h.System(), h.Master());
    AddGain(chain, 0.0f);
    ocSetEffectChainParameter(chain, id::PARAM_MIX_VOLUME, 0.5f);
    h.StartNote(TYPE_TEST_CONSTANT, chain);
    h.Render(2);
    EXPECT_EQ(MaxAbs(h.samples), 0.0f);
    ocClearEffectChain(chain);
    h.Render(1);
    // The zero gain is gone but the chain's volume stays: 1 * 0.5. Only the last sample is read,
    // since the buffer still holds the silent frames from before the clear.
    EXPECT_EQ(h.samples.back(), 0.5f);
    // New effects go on the cleared chain as usual.
    AddGain(chain, 4.0f);
    h.Render(1);
    // The new gain works together with the kept volume: 1 * 4 * 0.5.
    EXPECT_EQ(h.samples.back(), 2.0f);
}

TEST_F(Routing, MasterVolumeAndBalanceActOnTheSystemOutput)
{
    Harness h;
    ocSetEffectChainParameter(h.Master(), id::PARAM_MIX_VOLUME, 0.5f);
    ocSetEffectChainParameter(h.Master(), id::PARAM_MIX_BALANCE, 1.0f);
    h.StartNote(TYPE_TEST_CONSTANT);
    h.Render(2);
    // Two frames make 128 floats, so 126 and 127 are the last left and right samples. Balance 1
    // mutes the left and leaves the right at the master volume.
    EXPECT_EQ(h.samples[126], 0.0f);
    EXPECT_EQ(h.samples[127], 0.5f);
}

TEST_F(Routing, ChainsThatNothingReachesStillRunTheirEffectsAndMeterSilence)
{
    Harness h;
    // master <- fed (two synths), master <- unfed with an offset, master <-
    // empty without effects; then the sources fall silent.
    OcEffectChain* fed = ocCreateEffectChain(h.System(), h.Master());
    OcEffectChain* unfed = ocCreateEffectChain(h.System(), h.Master());
    OcEffectChain* empty = ocCreateEffectChain(h.System(), h.Master());
    AddOffset(unfed, 0.25f);
    auto first = h.StartNote(TYPE_TEST_CONSTANT, fed);
    auto second = h.StartNote(TYPE_TEST_CONSTANT, fed);
    h.Render(2);
    // The two synths add up to 2 on their chain, and the unfed chain adds its offset of 0.25.
    EXPECT_EQ(h.samples[0], 2.25f);
    EXPECT_EQ(h.samples.back(), 2.25f);
    // No meter can read -1, so a call that wrote nothing would fail the check.
    float level = -1.0f;
    ocGetRenderableParameter(empty, id::PARAM_MIX_METER_RMS, &level);
    EXPECT_EQ(level, 0.0f);
    ocSetSynthVoiceActive(first.synth, first.voice, 0);
    ocSetSynthVoiceActive(second.synth, second.voice, 0);
    h.Render(1);
    // With both voices off, only the offset of the unfed chain is left. A chain that kept its last
    // input would still add 2.
    EXPECT_EQ(h.samples.back(), 0.25f);
    ocGetRenderableParameter(unfed, id::PARAM_MIX_METER_RMS, &level);
    EXPECT_FLOAT_EQ(level, 0.25f);
}

} // namespace
} // namespace oc::test
