/*
 * Checks how voice indices are handed out and given back, and how the interface answers when there
 * is nothing to work on: empty systems, unknown types, voices that were not allocated, null
 * handles. Failed requests return a negative index, a null pointer or 0, and the system must still
 * render silence afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "KnownSignals.h"

namespace oc::test {
namespace {

TEST(VoiceAllocation, FreshSynthHandsOutIndicesInOrderUntilFull)
{
    Harness h;
    OcSynth* synth = ocCreateSynth(h.System(), nullptr);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(ocAllocSynthVoice(synth), i);
    // An assertion stops at the first wrong index here, where a systematic error would otherwise
    // be reported up to 248 times.
    for (int32_t i = 8; i < 256; ++i)
        ASSERT_EQ(ocAllocSynthVoice(synth), i);
    // A synth has 256 voices, 0 to 255. One request more gives a negative index.
    EXPECT_LT(ocAllocSynthVoice(synth), 0);

    // A freed index is the lowest free one, so it comes back first.
    ocClearSynthVoice(synth, 5);
    // Voice 5 is freed before voice 3, yet 3 must come back first: the order of freeing plays no
    // part.
    ocFreeSynthVoice(synth, 5);
    ocClearSynthVoice(synth, 3);
    ocFreeSynthVoice(synth, 3);
    EXPECT_EQ(ocAllocSynthVoice(synth), 3);
    EXPECT_EQ(ocAllocSynthVoice(synth), 5);
    EXPECT_LT(ocAllocSynthVoice(synth), 0);
}

// Indices count per synth, so the same number in two synths means two different voices.
TEST(VoiceAllocation, SecondSynthHasItsOwnVoices)
{
    Harness h;
    OcSynth* a = ocCreateSynth(h.System(), nullptr);
    OcSynth* b = ocCreateSynth(h.System(), nullptr);
    EXPECT_EQ(ocAllocSynthVoice(a), 0);
    EXPECT_EQ(ocAllocSynthVoice(a), 1);
    EXPECT_EQ(ocAllocSynthVoice(b), 0);
}

TEST(VoiceAllocation, EmptySystemOverwritesEveryFloatWithExactZero)
{
    Harness h;
    ocCreateSynth(h.System(), nullptr);
    ocCreateEffectChain(h.System(), h.Master());
    float block[64];
    // NaN compares unequal to everything, so a float the render left untouched fails the check
    // below.
    std::fill(std::begin(block), std::end(block), std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(ocRenderAudioSystem(h.System(), block), 0);
    for (float v : block)
        EXPECT_EQ(v, 0.0f);
}

// An unknown generator type still yields a usable handle that accepts parameters and plays
// silence. Callers therefore can't detect a missing kind by a null pointer.
TEST(VoiceAllocation, GeneratorsOfUnknownTypesAreSilentNotMissing)
{
    Harness h;
    auto note = h.StartNote(Fnv1("TYPE_NOT_A_TYPE"));
    ASSERT_NE(note.generator, nullptr);
    ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_FREQUENCY, 440.0f);
    h.Render(4);
    EXPECT_EQ(MaxAbs(h.samples), 0.0f);
}

TEST(VoiceAllocation, CreatingAGeneratorOnAFreeVoiceGivesNoGenerator)
{
    Harness h;
    OcSynth* synth = ocCreateSynth(h.System(), nullptr);
    // Index 0 is in range but was never allocated; -1 and 256 lie just outside the range on either
    // side.
    EXPECT_EQ(ocCreateGenerator(synth, 0, id::TYPE_SINE), nullptr);
    EXPECT_EQ(ocCreateGenerator(synth, -1, id::TYPE_SINE), nullptr);
    EXPECT_EQ(ocCreateGenerator(synth, 256, id::TYPE_SINE), nullptr);
}

TEST(VoiceAllocation, NullHandlesAndUnknownIdsAreIgnored)
{
    // The getters below must report 0 and leave their output alone, so this value has to survive
    // them all.
    float value = 7.0f;
    ocDeleteAudioSystem(nullptr);
    ocSetAudioSystemParameter(nullptr, id::PARAM_SYSTEM_CLIP, 1.0f);
    EXPECT_EQ(ocGetMasterEffectChain(nullptr), nullptr);
    EXPECT_EQ(ocCreateEffectChain(nullptr, nullptr), nullptr);
    ocClearEffectChain(nullptr);
    EXPECT_EQ(ocCreateEffect(nullptr, id::TYPE_DELAY), nullptr);
    EXPECT_EQ(ocCreateSynth(nullptr, nullptr), nullptr);
    EXPECT_LT(ocAllocSynthVoice(nullptr), 0);
    ocClearSynthVoice(nullptr, 0);
    ocFreeSynthVoice(nullptr, 0);
    ocSetSynthVoiceActive(nullptr, 0, 1);
    ocSetSynthVoiceKillVolume(nullptr, 0, 1.0f);
    ocSetSynthVoiceParameter(nullptr, 0, id::PARAM_VOICE_TRIGGER, 0.0f);
    EXPECT_EQ(ocCreateGenerator(nullptr, 0, id::TYPE_SINE), nullptr);
    ocSetSynthParameter(nullptr, id::PARAM_MIX_VOLUME, 1.0f);
    ocSetEffectChainParameter(nullptr, id::PARAM_MIX_VOLUME, 1.0f);
    ocSetRenderableParameter(nullptr, id::PARAM_MIX_VOLUME, 1.0f);
    ocSetEffectParameterFloat(nullptr, id::PARAM_VOL_VOLUME, 1.0f);
    ocSetGeneratorParameterFloat(nullptr, id::PARAM_GEN_GAIN, 1.0f);
    ocSetGeneratorParameterString(nullptr, id::PARAM_EXP_EXPRESSION, "t");
    ocSetGeneratorParameterPointer(nullptr, id::PARAM_PCM_DATA_L, nullptr);
    EXPECT_EQ(ocGetRenderableParameter(nullptr, id::PARAM_MIX_METER_RMS, &value), 0);
    EXPECT_EQ(ocGetGeneratorParameter(nullptr, id::PARAM_PCM_SAMPLE_POS, &value), 0);
    EXPECT_EQ(ocIsGeneratorDonePlaying(nullptr), 0);
    EXPECT_EQ(ocRenderAudioSystem(nullptr, nullptr), 0);
    EXPECT_EQ(value, 7.0f);

    // Now the handles are real and only the ids are unknown.
    Harness h;
    ocSetAudioSystemParameter(h.System(), Fnv1("PARAM_UNKNOWN"), 1.0f);
    ocSetEffectChainParameter(h.Master(), Fnv1("PARAM_UNKNOWN"), 1.0f);
    EXPECT_EQ(ocGetRenderableParameter(h.Master(), Fnv1("PARAM_UNKNOWN"), &value), 0);
    // An effect of an invalid type gives no object, in contrast to a generator of an unknown type.
    EXPECT_EQ(ocCreateEffect(h.Master(), id::TYPE_INVALID), nullptr);
    h.Render(1);
    EXPECT_EQ(MaxAbs(h.samples), 0.0f);
}

} // namespace
} // namespace oc::test
