// A note-on happens on the stream thread: allocating a voice, creating its
// generators, sending their parameters (an FM voice's custom curves among
// them), activating and triggering it, and rendering. None of it may reach
// the allocator or take a lock other than the audio system's own (which
// the render takes, and which the interface thread and the stream thread
// share by design).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "HeapAndLockProbe.h"
#include "KnownSignals.h"
#include "ostracore/generators/PackedCurve.h"
#include "system/Handles.h"

namespace oc::test {
namespace {

constexpr int kNotes = 100;
#ifdef NDEBUG
constexpr bool kRenderThreadCallsLock = false;
#else
constexpr bool kRenderThreadCallsLock = true;
#endif

// A curve of its own for each note: a wave whose peak moves with the note.
std::vector<std::vector<float>> DistinctCurves(int count)
{
    std::vector<std::vector<float>> curves;
    for (int i = 0; i < count; ++i) {
        const float peak = 0.2f + 0.6f * static_cast<float>(i) / static_cast<float>(count);
        curves.push_back(oc::testing::PackCurve({{0.0f, 0.0f}, {peak, 1.0f}, {1.0f, -1.0f}}, {0.0f, 1.0f}));
    }
    return curves;
}

TEST(NoteOnAllocation, HundredNotesOnNewVoicesWithNewFmCurvesNeitherAllocateNorLock)
{
    Harness h(Harness::kRate, false); // the library's own kinds, as in the program
    AudioSystem& system = *FromHandle(h.System());
    OcSynth* synth = ocCreateSynth(h.System(), nullptr);
    const auto curves = DistinctCurves(kNotes);
    float block[64];
    float loudest = 0.0f;

    HeapAndLockProbe probe(&system.Mutex());
    for (int n = 0; n < kNotes; ++n) {
        const int32_t voice = ocAllocSynthVoice(synth);
        OcGenerator* g = ocCreateGenerator(synth, voice, id::TYPE_FM);
        ocSetGeneratorParameterFloat(g, id::PARAM_FM_NUM_OPS, 2.0f);
        ocSetGeneratorParameterFloat(g, id::PARAM_FM_OP_INDEX, 1.0f);
        ocSetGeneratorParameterPointer(g, id::PARAM_FM_OP_CUSTOM_CURVE, curves[static_cast<size_t>(n)].data());
        ocSetGeneratorParameterFloat(g, id::PARAM_FM_OP_CURVE_PRESET, 6.0f);
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_GAIN, 0.01f);
        ocSetSynthVoiceActive(synth, voice, 1);
        ocSetSynthVoiceParameter(synth, voice, id::PARAM_VOICE_TRIGGER, 0.0f);
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_FREQUENCY, 110.0f + 5.0f * static_cast<float>(n));
        ocRenderAudioSystem(h.System(), block);
        for (float s : block)
            loudest = std::max(loudest, std::fabs(s));
    }
    probe.Stop();

    EXPECT_EQ(probe.Allocations(), 0);
    if (HeapAndLockProbe::kCountsLocks) {
        EXPECT_EQ(probe.Locks(), 0);
        // The probe sees the system's own lock: every render takes it, and
        // so do the first note's 10 calls, made before this thread rendered
        // (debug builds hold it through the later calls too, to check them).
        EXPECT_EQ(probe.LocksOfTheOneApart(), kRenderThreadCallsLock ? 11 * kNotes : kNotes + 10);
    }
    // The notes sound, each with a curve of its own decoded.
    EXPECT_GT(loudest, 0.01f);
    EXPECT_EQ(system.Curves().Kept(), kNotes);
    EXPECT_EQ(system.Curves().Overflowed(), 0);
}

// Every kind made in the synth's pool starts a note the same way. Not in
// the list: the expression kind, which compiles its formula (allocating)
// when made and when its text changes, and the sound-font kind, which grows
// its list of sample zones when the first one is set.
class PooledKindNoteOn : public ::testing::TestWithParam<uint32_t> {};

TEST_P(PooledKindNoteOn, NeitherAllocatesNorLocks)
{
    Harness h(Harness::kRate, false);
    AudioSystem& system = *FromHandle(h.System());
    OcSynth* synth = ocCreateSynth(h.System(), nullptr);
    float block[64];
    HeapAndLockProbe probe(&system.Mutex());
    for (int n = 0; n < 8; ++n) {
        const int32_t voice = ocAllocSynthVoice(synth);
        OcGenerator* g = ocCreateGenerator(synth, voice, GetParam());
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_GAIN, 0.5f);
        ocSetSynthVoiceActive(synth, voice, 1);
        ocSetSynthVoiceParameter(synth, voice, id::PARAM_VOICE_TRIGGER, 0.0f);
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_FREQUENCY, 220.0f);
        ocRenderAudioSystem(h.System(), block);
    }
    // Voices stopping and new ones taking their generators' room.
    for (int32_t voice = 0; voice < 4; ++voice) {
        ocSetSynthVoiceActive(synth, voice, 0);
        ocClearSynthVoice(synth, voice);
        ocCreateGenerator(synth, voice, GetParam());
        ocSetSynthVoiceActive(synth, voice, 1);
        ocRenderAudioSystem(h.System(), block);
    }
    probe.Stop();
    EXPECT_EQ(probe.Allocations(), 0);
    if (HeapAndLockProbe::kCountsLocks) {
        EXPECT_EQ(probe.Locks(), 0);
        EXPECT_GT(probe.LocksOfTheOneApart(), 0);
    }
}

std::string KindName(const ::testing::TestParamInfo<uint32_t>& info)
{
    for (std::string_view name : kIdentifierNames)
        if (Fnv1(name) == info.param)
            return std::string(name.substr(5)); // without "TYPE_"
    return "Type" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PooledKindNoteOn,
    ::testing::Values(id::TYPE_SAW, id::TYPE_SQUARE, id::TYPE_TRIANGLE, id::TYPE_SINE, id::TYPE_FM, id::TYPE_PCM,
                      id::TYPE_WAVETABLE, id::TYPE_SAMPLE_PREVIEW, id::TYPE_NES_SQUARE, id::TYPE_NES_TRIANGLE,
                      id::TYPE_NES_NOISE, id::TYPE_NES_DPCM, id::TYPE_NES_PCM, id::TYPE_NES_MMC5_SQUARE,
                      id::TYPE_NES_MMC5_PCM, id::TYPE_NES_VRC6_SQUARE, id::TYPE_NES_VRC6_SAW, id::TYPE_NES_N163,
                      id::TYPE_NES_FDS, id::TYPE_NES_S5B, id::TYPE_YM2149, id::TYPE_GB_SQUARE, id::TYPE_GB_NOISE,
                      id::TYPE_GB_WAVE, id::TYPE_YMFM_YM2612, id::TYPE_YMFM_YM2413, id::TYPE_NES_VRC7,
                      id::TYPE_YMFM_YM3812, id::TYPE_YMFM_YMF262, id::TYPE_YM2610_SAMPLE),
    KindName);

} // namespace
} // namespace oc::test
