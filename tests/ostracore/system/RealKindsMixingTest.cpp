// Mixing checks with the library's own generators and effects. They skip
// while a kind is still missing (a silent generator, no effect object).
#include <gtest/gtest.h>

#include <cmath>

#include "KnownSignals.h"

namespace oc::test {
namespace {

// Frequency from the rising zero crossings of one channel, interpolated.
double MeasuredFrequency(const std::vector<float>& x, double rate)
{
    // Crossing positions are counted in samples and can't be negative, so -1 marks that none has
    // been seen yet. The span from the first to the last of n crossings holds n - 1 periods; with
    // fewer than two there is no span to divide by and the result is 0.
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < x.size(); ++i) {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
            // A straight line between the two samples places the crossing: -0.25 followed by 0.75
            // gives -0.25 / -1 = 0.25 of a sample after i - 1. The condition above keeps the
            // divisor below zero.
            const double t = (i - 1) + x[i - 1] / (x[i - 1] - x[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    return crossings > 1 ? rate * (crossings - 1) / (last - first) : 0.0;
}

TEST(RealKindsMixing, VolumeEffectsRunInCreationOrderAndClearLeavesItDry)
{
    Harness h;
    OcEffectChain* chain = ocCreateEffectChain(h.System(), h.Master());
    OcEffect* silence = ocCreateEffect(chain, id::TYPE_VOLUME);
    OcEffect* boost = ocCreateEffect(chain, id::TYPE_VOLUME);
    if (!silence || !boost)
        GTEST_SKIP() << "no volume effect yet";
    ocSetEffectParameterFloat(silence, id::PARAM_VOL_VOLUME, 0.0f);
    ocSetEffectParameterFloat(boost, id::PARAM_VOL_VOLUME, 2.0f);
    auto note = h.StartNote(id::TYPE_SINE, chain);
    ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_FREQUENCY, 440.0f);
    ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_GAIN, 0.5f);
    h.Render(50);
    // Gains of 0 and 2 multiply to silence. A generator that is itself silent passes here too,
    // which is why the level after the clear decides whether to skip.
    EXPECT_LT(MaxAbs(h.Channel(0, 10)), 1e-6f);

    ocClearEffectChain(chain);
    // The samples of both renders pile up in one buffer. Its 50 blocks of 64 floats so far, plus
    // 10 to settle, start the window at block 60.
    const size_t from = h.samples.size() / 64 + 10;
    h.Render(100);
    const double rms = Rms(h.Channel(0, from));
    if (rms == 0.0)
        GTEST_SKIP() << "no sine generator yet";
    EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.01);
}

TEST(RealKindsMixing, SineThroughVoiceSynthAndChainKeepsPitchAndLevel)
{
    Harness h;
    OcEffectChain* chain = ocCreateEffectChain(h.System(), h.Master());
    auto note = h.StartNote(id::TYPE_SINE, chain);
    ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_FREQUENCY, 440.0f);
    ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_GAIN, 0.5f);
    ocSetEffectChainParameter(chain, id::PARAM_MIX_VOLUME, 0.5f);
    h.Render(1500);
    const auto left = h.Channel(0, 100);
    if (Rms(left) == 0.0)
        GTEST_SKIP() << "no sine generator yet";
    for (float v : h.samples)
        ASSERT_TRUE(std::isfinite(v));
    EXPECT_NEAR(MeasuredFrequency(left, Harness::kRate), 440.0, 440.0 * 0.005);
    // Generator gain 0.5 times chain volume 0.5 gives a peak of 0.25, so the RMS of the sine is
    // about 0.177.
    EXPECT_NEAR(Rms(left), 0.25 / std::sqrt(2.0), 0.005);
    EXPECT_NEAR(Rms(h.Channel(1, 100)), 0.25 / std::sqrt(2.0), 0.005);
}

// Values are sent once; a retrigger without re-sending plays the same pitch
// at the same level.
TEST(RealKindsMixing, RetriggerWithoutResendingKeepsPitchAndGain)
{
    for (uint32_t type : {id::TYPE_SAW, id::TYPE_SQUARE, id::TYPE_TRIANGLE, id::TYPE_SINE}) {
        Harness h;
        auto note = h.StartNote(type);
        ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_FREQUENCY, 440.0f);
        ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_GAIN, 0.4f);
        ocSetGeneratorParameterFloat(note.generator, id::PARAM_BLIP_HIGHPASS, 0.0f);
        h.Render(300);
        // From here on neither frequency nor gain is sent again, so the second window depends on
        // what the generator kept.
        ocSetSynthVoiceParameter(note.synth, note.voice, id::PARAM_VOICE_RELEASE, 0.0f);
        h.Render(10);
        ocSetSynthVoiceParameter(note.synth, note.voice, id::PARAM_VOICE_TRIGGER, 0.0f);
        h.Render(300);
        const auto left = h.Channel(0);
        // The render makes 300 + 10 + 300 = 610 blocks of 32 samples per channel. Both windows
        // start 50 blocks after their trigger and span 250 blocks: 50 to 300 and 360 to 610.
        const std::vector<float> first(left.begin() + 32 * 50, left.begin() + 32 * 300);
        const std::vector<float> again(left.begin() + 32 * 360, left.end());
        // A skip would end the whole test, so a silent kind only passes on to the next one.
        if (Rms(first) == 0.0)
            continue; // kind not there yet
        EXPECT_NEAR(MeasuredFrequency(again, Harness::kRate), MeasuredFrequency(first, Harness::kRate), 1.0)
            << type;
        EXPECT_NEAR(Rms(again), Rms(first), Rms(first) * 0.01) << type;
    }
}

} // namespace
} // namespace oc::test
