#include <gtest/gtest.h>

#include <cmath>

#include "KnownSignals.h"

namespace oc::test {
namespace {

using VoiceMixing = KnownSignalsTest;

// The program fades a killed voice in update steps of 1/15 (10 ms at 1500
// updates per second); each step must be spread over its frame.
TEST_F(VoiceMixing, KillVolumeRampsEachStepAcrossTheFrame)
{
    Harness h;
    auto note = h.StartNote(TYPE_TEST_CONSTANT);
    h.Render(1);
    for (int step = 1; step <= 15; ++step) {
        ocSetSynthVoiceKillVolume(note.synth, note.voice, std::max(0.0f, 1.0f - step / 15.0f));
        h.RenderFrame();
    }
    h.Render(2);
    const auto left = h.Channel(0);
    float largestStep = 0.0f;
    for (size_t i = 1; i < left.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(left[i] - left[i - 1]));
    EXPECT_LE(largestStep, 1.0f / 15.0f / 32.0f + 1e-6f);
    // Each frame ends on the value the program sent for it.
    for (int step = 1; step <= 15; ++step)
        EXPECT_NEAR(left[32 * (step + 1) - 1], 1.0f - step / 15.0f, 1e-6f) << step;
    for (size_t i = 16 * 32; i < left.size(); ++i)
        ASSERT_EQ(left[i], 0.0f) << i;
}

TEST_F(VoiceMixing, DeactivationSilencesAtOnce)
{
    Harness h;
    auto note = h.StartNote(TYPE_TEST_CONSTANT);
    h.Render(1);
    ocSetSynthVoiceActive(note.synth, note.voice, 0);
    h.Render(1);
    EXPECT_EQ(MaxAbs(h.Channel(0, 1)), 0.0f);
    EXPECT_EQ(MaxAbs(h.Channel(1, 1)), 0.0f);
}

struct CooldownCase {
    const char* name;
    float cooldown;
    float bassCut;
    bool decays;
};

void PrintTo(const CooldownCase& c, std::ostream* os)
{
    *os << c.name;
}

class VoiceCooldown : public KnownSignalsTest, public ::testing::WithParamInterface<CooldownCase> {};

// A band-limited generator with a bass cut and the cooldown on lets its
// high-passed output decay when the voice goes inactive, instead of cutting.
TEST_P(VoiceCooldown, DeactivationCutsOrLetsTheTailDecay)
{
    const CooldownCase& c = GetParam();
    Harness h;
    auto note = h.StartNote(TYPE_TEST_COOLING);
    ocSetGeneratorParameterFloat(note.generator, id::PARAM_BLIP_COOLDOWN, c.cooldown);
    ocSetGeneratorParameterFloat(note.generator, id::PARAM_BLIP_HIGHPASS, c.bassCut);
    h.Render(1);
    ocSetSynthVoiceActive(note.synth, note.voice, 0);
    h.Render(3);
    const auto left = h.Channel(0, 1);
    if (c.decays) {
        EXPECT_EQ(left[0], 0.25f);
        EXPECT_EQ(left[1], 0.125f);
    } else {
        EXPECT_EQ(left[0], 0.0f);
    }
    // Either way it ends in silence.
    EXPECT_EQ(MaxAbs(h.Channel(0, 2)), 0.0f);
    // Reactivating plays the sound again.
    ocSetSynthVoiceActive(note.synth, note.voice, 1);
    h.Render(1);
    EXPECT_EQ(h.samples.back(), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, VoiceCooldown,
                         ::testing::Values(CooldownCase{"CooldownWithBassCut", 1.0f, 16.0f, true},
                                           CooldownCase{"NoCooldown", 0.0f, 16.0f, false},
                                           CooldownCase{"CooldownWithoutBassCut", 1.0f, 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VoiceMixing, VoicesOfASynthAndSynthsOfASystemAddUp)
{
    Harness h;
    OcSynth* synth = ocCreateSynth(h.System(), nullptr);
    const float levels[] = {0.125f, 0.25f};
    for (float level : levels) {
        const int32_t v = ocAllocSynthVoice(synth);
        OcGenerator* g = ocCreateGenerator(synth, v, TYPE_TEST_CONSTANT);
        ocSetGeneratorParameterFloat(g, PARAM_TEST_LEVEL, level);
        ocSetSynthVoiceActive(synth, v, 1);
    }
    auto other = h.StartNote(TYPE_TEST_CONSTANT);
    ocSetGeneratorParameterFloat(other.generator, PARAM_TEST_LEVEL, 0.5f);
    h.Render(1);
    EXPECT_FLOAT_EQ(h.samples[10], 0.875f);
}

// A voice may render -0.0 (a negative level times a zero gain, a silent
// sign-keeping source); the mix reads it as silence, and the output holds
// +0.0 whether the voice plays alone or with another one of its synth, on a
// synth that feeds the master or a channel chain.
TEST_F(VoiceMixing, NegativeZerosOfVoicesLeaveTheMixAsPositiveZeros)
{
    for (int voices : {1, 2})
        for (bool throughChain : {false, true}) {
            Harness h;
            OcEffectChain* chain = throughChain ? ocCreateEffectChain(h.System(), nullptr) : nullptr;
            OcSynth* synth = ocCreateSynth(h.System(), chain);
            for (int k = 0; k < voices; ++k) {
                const int32_t v = ocAllocSynthVoice(synth);
                OcGenerator* g = ocCreateGenerator(synth, v, TYPE_TEST_CONSTANT);
                ocSetGeneratorParameterFloat(g, PARAM_TEST_LEVEL, -0.0f);
                ocSetSynthVoiceActive(synth, v, 1);
            }
            h.Render(2);
            for (size_t i = 0; i < h.samples.size(); ++i)
                ASSERT_TRUE(h.samples[i] == 0.0f && !std::signbit(h.samples[i]))
                    << voices << " voices" << (throughChain ? " through a chain" : "") << ", sample " << i;
        }
}

struct BlendCase {
    const char* name;
    int mode;
    float alpha;
    float expected; // first generator 1.0, second 0.5
};

void PrintTo(const BlendCase& c, std::ostream* os)
{
    *os << c.name;
}

class GeneratorBlend : public KnownSignalsTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(GeneratorBlend, LaterGeneratorsBlendOntoTheSumOfEarlierOnes)
{
    const BlendCase& c = GetParam();
    Harness h;
    OcSynth* synth = ocCreateSynth(h.System(), nullptr);
    const int32_t v = ocAllocSynthVoice(synth);
    OcGenerator* first = ocCreateGenerator(synth, v, TYPE_TEST_CONSTANT);
    OcGenerator* second = ocCreateGenerator(synth, v, TYPE_TEST_CONSTANT);
    // The first generator has nothing below it: its own blend settings do
    // not matter.
    ocSetGeneratorParameterFloat(first, id::PARAM_GEN_BLEND_MODE, 1.0f);
    ocSetGeneratorParameterFloat(first, id::PARAM_GEN_BLEND_ALPHA, 0.0f);
    ocSetGeneratorParameterFloat(second, PARAM_TEST_LEVEL, 0.5f);
    ocSetGeneratorParameterFloat(second, id::PARAM_GEN_BLEND_MODE, static_cast<float>(c.mode));
    ocSetGeneratorParameterFloat(second, id::PARAM_GEN_BLEND_ALPHA, c.alpha);
    ocSetSynthVoiceActive(synth, v, 1);
    h.Render(1);
    EXPECT_FLOAT_EQ(h.samples[0], c.expected);
    EXPECT_FLOAT_EQ(h.samples[63], c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GeneratorBlend,
                         ::testing::Values(BlendCase{"AddFull", 0, 1.0f, 1.5f},
                                           BlendCase{"AddHalf", 0, 0.5f, 1.25f},
                                           BlendCase{"MixHalf", 1, 0.5f, 0.75f},
                                           BlendCase{"MixFull", 1, 1.0f, 0.5f},
                                           BlendCase{"MixNone", 1, 0.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace oc::test
