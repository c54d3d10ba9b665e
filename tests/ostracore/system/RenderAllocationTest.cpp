/*
 * Builds complete systems, then renders 200 frames of each while a probe counts heap allocations,
 * and expects none. All create and set calls come before the probe exists, so what they allocate
 * doesn't count. One system sends known signals through nested chains, the other runs the
 * library's own generators and effects.
 */
#include <gtest/gtest.h>

#include "HeapAndLockProbe.h"
#include "KnownSignals.h"

namespace oc::test {
namespace {

// Heap allocations made by rendering `frames` frames.
int AllocationsDuring(OcAudioSystem* system, int frames)
{
    // One frame is 64 floats, 32 stereo pairs. The calls go straight to the library with a stack
    // buffer, because the harness gathers its output in a growing buffer whose allocations would
    // be counted too.
    float block[64];
    HeapAndLockProbe probe;
    for (int i = 0; i < frames; ++i)
        ocRenderAudioSystem(system, block);
    return probe.Allocations();
}

using RenderAllocation = KnownSignalsTest;

TEST_F(RenderAllocation, RenderingAllocatesNothing)
{
    Harness h;
    // A frequency of 0 would leave the high-pass off and its work unmeasured.
    ocSetAudioSystemParameter(h.System(), id::PARAM_SYSTEM_HIGH_PASS_FREQ, 3.0f);
    OcEffectChain* bus = ocCreateEffectChain(h.System(), h.Master());
    OcEffectChain* chain = ocCreateEffectChain(h.System(), bus);
    ocCreateEffect(chain, TYPE_TEST_GAIN);
    ocSetRenderableParameter(chain, id::PARAM_MIX_METER_TIME, 0.05f);
    OcSynth* synth = ocCreateSynth(h.System(), chain);
    for (int i = 0; i < 64; ++i) {
        const int32_t v = ocAllocSynthVoice(synth);
        ocCreateGenerator(synth, v, TYPE_TEST_SINE);
        ocCreateGenerator(synth, v, TYPE_TEST_CONSTANT);
        ocSetSynthVoiceActive(synth, v, 1);
        ocSetSynthVoiceParameter(synth, v, id::PARAM_VOICE_TRIGGER, 0.0f);
        ocSetSynthVoiceKillVolume(synth, v, 0.5f);
    }
    // No frame has been rendered yet, so anything set up lazily by the first frame would count as
    // well.
    EXPECT_EQ(AllocationsDuring(h.System(), 200), 0);
}

// The same with the library's own kinds, whatever they currently do.
TEST(RenderAllocationRealKinds, RenderingAllocatesNothing)
{
    Harness h;
    OcEffectChain* chain = ocCreateEffectChain(h.System(), h.Master());
    for (uint32_t type : {id::TYPE_DELAY, id::TYPE_CHORUS, id::TYPE_FREEVERB, id::TYPE_FILTER, id::TYPE_EQUALIZER,
                          id::TYPE_PAN, id::TYPE_VOLUME, id::TYPE_BITCRUSHER})
        ocCreateEffect(chain, type);
    OcSynth* synth = ocCreateSynth(h.System(), chain);
    for (uint32_t type : {id::TYPE_SAW, id::TYPE_SQUARE, id::TYPE_TRIANGLE, id::TYPE_SINE, id::TYPE_FM, id::TYPE_PCM,
                          id::TYPE_WAVETABLE, id::TYPE_EXPRESSION}) {
        const int32_t v = ocAllocSynthVoice(synth);
        OcGenerator* g = ocCreateGenerator(synth, v, type);
        // Every kind gets the expression, which keeps the loop uniform. It is sent before the
        // probe starts, so preparing it is not measured.
        ocSetGeneratorParameterString(g, id::PARAM_EXP_EXPRESSION, "t*(t>>8)");
        ocSetSynthVoiceActive(synth, v, 1);
        ocSetSynthVoiceParameter(synth, v, id::PARAM_VOICE_TRIGGER, 0.0f);
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_FREQUENCY, 220.0f);
    }
    EXPECT_EQ(AllocationsDuring(h.System(), 200), 0);
}

} // namespace
} // namespace oc::test
