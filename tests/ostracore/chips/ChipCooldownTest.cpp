// How a chip voice stops, driven through the C interface as the program
// drives it: the envelope's release lowers the gain frame by frame to 0, the
// frame with gain 0 is rendered, then the voice goes inactive. With
// "BlipCooldown" on (and a bass cut), the chip stops but its band-limited
// output and filters ring out to silence, so the voice ends without a click;
// with it off, the output is cut as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ostracore.h"
#include "system/Ids.h"

namespace oc::test {
namespace {

constexpr int kRate = 48000;
constexpr int kFrame = 32;

struct Stop {
    std::vector<float> left;  // the whole render, left channel
    size_t inactiveFrom = 0;  // first sample rendered with the voice inactive
};

struct Note {
    uint32_t type;
    float cooldown = 1.0f;
    float bass = 16.0f;
    float gain = 1.0f;
    // The release: frames from the gain to 0.
    int releaseFrames = 150;
};

// Plays `note` for 0.25 s, releases it and stops the voice as the program
// does, then renders 0.5 s more.
Stop PlayAndStop(const Note& note)
{
    OcAudioSystem* system = ocCreateAudioSystem(kRate);
    OcSynth* synth = ocCreateSynth(system, nullptr);
    const int32_t voice = ocAllocSynthVoice(synth);
    OcGenerator* g = ocCreateGenerator(synth, voice, note.type);
    // The band-limiting settings the program sends for the chip kinds.
    ocSetGeneratorParameterFloat(g, id::PARAM_BLIP_TREB_ATT, 0.56f);
    ocSetGeneratorParameterFloat(g, id::PARAM_BLIP_TREB_FREQ, 14000.0f);
    ocSetGeneratorParameterFloat(g, id::PARAM_BLIP_HIGHPASS, note.bass);
    ocSetGeneratorParameterFloat(g, id::PARAM_BLIP_COOLDOWN, note.cooldown);
    static const int16_t kWave[32] = {8, 10, 12, 13, 14, 15, 15, 15, 14, 13, 12, 10, 8, 6, 4, 3,
                                      2, 1,  1,  1,  2,  3,  4,  6,  8,  9,  11, 12, 12, 11, 9, 8};
    if (note.type == id::TYPE_NES_N163) {
        ocSetGeneratorParameterFloat(g, id::PARAM_NES_N163_WAVE_SIZE, 32.0f);
        ocSetGeneratorParameterPointer(g, id::PARAM_NES_N163_WAVE_DATA, kWave);
    }
    ocSetSynthVoiceActive(synth, voice, 1);
    ocSetSynthVoiceKillVolume(synth, voice, 1.0f);
    ocSetSynthVoiceParameter(synth, voice, id::PARAM_VOICE_TRIGGER, 0.0f);
    ocSetGeneratorParameterFloat(g, id::PARAM_GEN_MIDI_NOTE, 60.0f);
    ocSetGeneratorParameterFloat(g, id::PARAM_GEN_FREQUENCY, 261.626f);
    ocSetGeneratorParameterFloat(g, id::PARAM_GEN_GAIN, note.gain);

    Stop stop;
    float block[2 * kFrame];
    auto render = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            ocRenderAudioSystem(system, block);
            for (int i = 0; i < kFrame; ++i)
                stop.left.push_back(block[2 * i]);
        }
    };
    render(kRate / 4 / kFrame);
    ocSetSynthVoiceParameter(synth, voice, id::PARAM_VOICE_RELEASE, 0.0f);
    for (int f = 1; f <= note.releaseFrames; ++f) {
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_GAIN, note.gain * (1.0f - float(f) / float(note.releaseFrames)));
        render(1);
    }
    ocSetSynthVoiceActive(synth, voice, 0);
    stop.inactiveFrom = stop.left.size();
    render(kRate / 2 / kFrame);
    ocDeleteAudioSystem(system);
    return stop;
}

// The largest change between consecutive samples from `from` on (the change
// into sample `from` included).
float LargestJumpFrom(const std::vector<float>& x, size_t from)
{
    float largest = 0.0f;
    for (size_t i = std::max<size_t>(from, 1); i < x.size(); ++i)
        largest = std::max(largest, std::fabs(x[i] - x[i - 1]));
    return largest;
}

// The first sample from which the output stays exactly 0.
size_t SilentFrom(const std::vector<float>& x)
{
    size_t i = x.size();
    while (i > 0 && x[i - 1] == 0.0f)
        --i;
    return i;
}

TEST(ChipCooldown, AnNesSquaresReleaseEndsWithoutAJumpAndSettlesToSilence)
{
    const Stop stop = PlayAndStop({id::TYPE_NES_SQUARE});
    // The voice still rings when it stops: there is something to cut.
    ASSERT_GT(std::fabs(stop.left[stop.inactiveFrom - 1]), 0.005f);
    EXPECT_LE(LargestJumpFrom(stop.left, stop.inactiveFrom), 0.01f);
    // Silent within 0.1 s, and exactly 0 from then on: the voice is done.
    const size_t silent = SilentFrom(stop.left);
    EXPECT_LT(silent, stop.inactiveFrom + kRate / 10);
    EXPECT_GT(silent, stop.inactiveFrom + kFrame) << "the tail was cut instead of ringing out";
    for (size_t i = stop.inactiveFrom; i < silent; ++i)
        ASSERT_LT(std::fabs(stop.left[i]), std::fabs(stop.left[stop.inactiveFrom - 1]) + 1e-6f) << i;
}

TEST(ChipCooldown, WithTheSettingOffTheVoiceIsCutAsBefore)
{
    const Stop on = PlayAndStop({id::TYPE_NES_SQUARE, 1.0f});
    const Stop off = PlayAndStop({id::TYPE_NES_SQUARE, 0.0f});
    ASSERT_EQ(on.inactiveFrom, off.inactiveFrom);
    // Identical while the voice plays...
    for (size_t i = 0; i < off.inactiveFrom; ++i)
        ASSERT_EQ(on.left[i], off.left[i]) << i;
    // ...then off cuts at once, with the jump the cooldown avoids.
    EXPECT_EQ(SilentFrom(off.left), off.inactiveFrom);
    EXPECT_GT(LargestJumpFrom(off.left, off.inactiveFrom), 0.01f);
    EXPECT_NE(on.left[on.inactiveFrom], 0.0f);
}

TEST(ChipCooldown, WithoutABassCutThereIsNothingToDecayAndTheVoiceIsCut)
{
    const Stop stop = PlayAndStop({id::TYPE_NES_SQUARE, 1.0f, 0.0f});
    // Nothing sounds once the voice stops. The released square has fallen to
    // 0 before that, and its output filter may have settled to exactly 0
    // already.
    EXPECT_LE(SilentFrom(stop.left), stop.inactiveFrom);
    EXPECT_GT(SilentFrom(stop.left), stop.inactiveFrom - kRate / 100);
}

// Every chip kind stops the same way. A kind with a volume register has its
// DAC at 0 once the gain is 0, so nothing but the bass cut's tail is left.
// The NES triangle has no volume register: it stops with its DAC at its last
// level, which the bass cut lets decay, and the step it drew just before the
// stop (one DAC step, 0.034) finishes first: the kernel is 16 samples long.
struct StopCase {
    uint32_t type;
    float stepInFlight = 0.0f; // largest jump allowed in the first 16 samples
};

std::string TypeName(uint32_t type)
{
    for (std::string_view name : kIdentifierNames)
        if (Fnv1(name) == type)
            return std::string(name.substr(5)); // without "TYPE_"
    return "Type" + std::to_string(type);
}

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << TypeName(c.type);
}

class EveryChipCooldown : public ::testing::TestWithParam<StopCase> {};

TEST_P(EveryChipCooldown, StoppingDecaysSmoothlyToExactSilence)
{
    const StopCase& c = GetParam();
    const Stop stop = PlayAndStop({c.type});
    if (c.stepInFlight > 0.0f) {
        EXPECT_LE(LargestJumpFrom(stop.left, stop.inactiveFrom), c.stepInFlight);
    }
    EXPECT_LE(LargestJumpFrom(stop.left, stop.inactiveFrom + (c.stepInFlight > 0.0f ? 16 : 0)), 0.01f);
    const size_t silent = SilentFrom(stop.left);
    EXPECT_LT(silent, stop.inactiveFrom + kRate / 4);
}

std::string KindName(const ::testing::TestParamInfo<StopCase>& info)
{
    return TypeName(info.param.type);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EveryChipCooldown,
    ::testing::Values(StopCase{id::TYPE_NES_SQUARE}, StopCase{id::TYPE_NES_TRIANGLE, 0.035f},
                      StopCase{id::TYPE_NES_NOISE}, StopCase{id::TYPE_NES_MMC5_SQUARE},
                      StopCase{id::TYPE_NES_VRC6_SQUARE}, StopCase{id::TYPE_NES_VRC6_SAW},
                      StopCase{id::TYPE_NES_N163}, StopCase{id::TYPE_NES_FDS}, StopCase{id::TYPE_NES_S5B},
                      StopCase{id::TYPE_YM2149}, StopCase{id::TYPE_GB_SQUARE}, StopCase{id::TYPE_GB_NOISE},
                      StopCase{id::TYPE_GB_WAVE}, StopCase{id::TYPE_YMFM_YM2612}, StopCase{id::TYPE_YMFM_YM2413},
                      StopCase{id::TYPE_NES_VRC7}, StopCase{id::TYPE_YMFM_YM3812},
                      StopCase{id::TYPE_YMFM_YMF262}),
    KindName);

} // namespace
} // namespace oc::test
