/*
 * Runs one script of interface calls twice, each time on a new audio system, and compares the
 * rendered samples byte for byte. The script builds an effect chain on the master, plays one voice
 * per generator type through it and releases the voices halfway. Since each run owns its system, a
 * difference points to something outside the script, such as uninitialised memory or state kept
 * between systems.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "KnownSignals.h"

namespace oc::test {
namespace {

// One fixed script of calls touching every kind of object, real types
// included: whatever the generators and effects do, two runs of the script
// must give the same bytes.
std::vector<float> RunScript()
{
    Harness h;
    ocSetAudioSystemParameter(h.System(), id::PARAM_SYSTEM_CLIP, 1.0f);
    ocSetAudioSystemParameter(h.System(), id::PARAM_SYSTEM_HIGH_PASS_FREQ, 3.0f);
    OcEffectChain* chain = ocCreateEffectChain(h.System(), h.Master());
    for (uint32_t type : {id::TYPE_DELAY, id::TYPE_CHORUS, id::TYPE_FREEVERB, id::TYPE_FILTER, id::TYPE_EQUALIZER,
                          id::TYPE_PAN, id::TYPE_VOLUME, id::TYPE_BITCRUSHER, TYPE_TEST_GAIN})
        if (OcEffect* fx = ocCreateEffect(chain, type))
            ocSetEffectParameterFloat(fx, id::PARAM_FILTER_TYPE, 1.0f);
    ocSetEffectChainParameter(chain, id::PARAM_MIX_VOLUME, 0.8f);
    OcSynth* synth = ocCreateSynth(h.System(), chain);
    // Static storage keeps the samples in place for the whole render, as the generators are handed
    // a pointer to them. The 58 values not listed are zero.
    static const float pcm[64] = {0.5f, -0.5f, 0.25f, -0.25f, 1.0f, -1.0f};
    const uint32_t types[] = {id::TYPE_SAW,      id::TYPE_SQUARE,     id::TYPE_TRIANGLE, id::TYPE_SINE,
                              id::TYPE_FM,       id::TYPE_PCM,        id::TYPE_WAVETABLE, id::TYPE_EXPRESSION,
                              id::TYPE_NES_NOISE, id::TYPE_GB_NOISE, TYPE_TEST_SINE};
    int note = 48;
    for (uint32_t type : types) {
        const int32_t v = ocAllocSynthVoice(synth);
        OcGenerator* g = ocCreateGenerator(synth, v, type);
        // Every generator is sent the whole set of values, including those meant for other kinds.
        ocSetGeneratorParameterString(g, id::PARAM_EXP_EXPRESSION, "t*((t>>12|t>>8)&63&t>>4)");
        ocSetSynthVoiceActive(synth, v, 1);
        ocSetSynthVoiceKillVolume(synth, v, 1.0f);
        ocSetSynthVoiceParameter(synth, v, id::PARAM_VOICE_TRIGGER, 0.0f);
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_MIDI_NOTE, static_cast<float>(note));
        ocSetGeneratorParameterPointer(g, id::PARAM_PCM_DATA_L, pcm);
        ocSetGeneratorParameterFloat(g, id::PARAM_PCM_DATA_NUM_SAMPLES, 64.0f);
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_FREQUENCY, 440.0f * std::pow(2.0f, (note - 69) / 12.0f));
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_GAIN, 0.1f);
        // The notes climb by 5 from 48 to 98, so the pan takes turns: 48 % 3 = 0 gives -0.5, 53
        // gives 0.5 and 58 gives 0.
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_PAN, (note % 3 - 1) * 0.5f);
        note += 5;
    }
    for (int frame = 0; frame < 200; ++frame) {
        if (frame == 100)
            for (int32_t v = 0; v < 11; ++v)
                ocSetSynthVoiceParameter(synth, v, id::PARAM_VOICE_RELEASE, 0.0f);
        h.RenderFrame();
    }
    return h.samples;
}

TEST(Determinism, TwoRunsOfOneScriptGiveTheSameBytesWithTheRealKinds)
{
    const auto first = RunScript();
    const auto second = RunScript();
    // Must hold before the memcmp, which reads as many bytes from the second run as the first one
    // has.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

using DeterminismKnown = KnownSignalsTest;

TEST_F(DeterminismKnown, TwoRunsOfOneScriptGiveTheSameBytes)
{
    const auto first = RunScript();
    const auto second = RunScript();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // Two silent runs would compare equal, so at least one sample must be non-zero.
    EXPECT_GT(MaxAbs(first), 0.0f) << "the known sine plays";
}

} // namespace
} // namespace oc::test
