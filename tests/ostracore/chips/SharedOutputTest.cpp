// Chip voices of one synth whose output filters are set alike draw into one
// shared band-limited output, filtered once. The filters are linear, so the
// synth must sound as the sum of the same voices rendered each on its own
// (up to rounding); a voice that stops still rings out on its own terms, and
// a pan change is a step that leaves no thump behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ChipHarness.h"
#include "ostracore.h"
#include "system/GeneratorUnit.h"

namespace oc::test {
namespace {

constexpr int kVoices = 4;
const float kPans[kVoices] = {0.0f, -0.5f, 0.7f, 0.0f};

double NoteHz(int note)
{
    return 440.0 * std::exp2((note - 69) / 12.0);
}

// One change during the script, sent alike to the synth's voice and to the
// generator rendered on its own.
struct Change {
    int frame;
    int voice;
    uint32_t parameter;
    float value;
};

// Sets what every voice of the script gets.
template <class Set>
void SetUpVoice(int k, Set&& set)
{
    static const int16_t kWave[32] = {8, 10, 12, 13, 14, 15, 15, 15, 14, 13, 12, 10, 8, 6, 4, 3,
                                      2, 1,  1,  1,  2,  3,  4,  6,  8,  9,  11, 12, 12, 11, 9, 8};
    set(id::PARAM_BLIP_HIGHPASS, 16.0f, nullptr);
    set(id::PARAM_NES_N163_WAVE_SIZE, 32.0f, nullptr);
    set(id::PARAM_NES_N163_WAVE_DATA, 0.0f, kWave);
    set(id::PARAM_GB_WAVE_DATA, 0.0f, kWave);
    set(id::PARAM_GEN_PAN, kPans[k], nullptr);
    set(id::PARAM_GEN_FREQUENCY, static_cast<float>(NoteHz(48 + 7 * k)), nullptr);
    set(id::PARAM_GEN_GAIN, 0.7f, nullptr);
}

struct Renders {
    std::vector<float> synth, alone; // interleaved stereo
};

Renders Play(uint32_t type, int frames, const std::vector<Change>& changes)
{
    Renders r;
    OcAudioSystem* system = ocCreateAudioSystem(48000);
    OcSynth* synth = ocCreateSynth(system, nullptr);
    int32_t voices[kVoices];
    OcGenerator* generators[kVoices];
    std::unique_ptr<GeneratorUnit> alone[kVoices];
    for (int k = 0; k < kVoices; ++k) {
        voices[k] = ocAllocSynthVoice(synth);
        generators[k] = ocCreateGenerator(synth, voices[k], type);
        alone[k] = CreateGeneratorUnit(type, 48000.0f);
        ocSetSynthVoiceActive(synth, voices[k], 1);
        ocSetSynthVoiceParameter(synth, voices[k], id::PARAM_VOICE_TRIGGER, 0.0f);
        SetUpVoice(k, [&](uint32_t pid, float value, const void* data) {
            if (data) {
                ocSetGeneratorParameterPointer(generators[k], pid, data);
                alone[k]->SetPointer(pid, data);
            } else {
                ocSetGeneratorParameterFloat(generators[k], pid, value);
                alone[k]->SetFloat(pid, value);
            }
        });
        alone[k]->Trigger();
    }
    float block[2 * kBlock], part[2 * kBlock];
    for (int f = 0; f < frames; ++f) {
        for (const Change& c : changes)
            if (c.frame == f) {
                ocSetGeneratorParameterFloat(generators[c.voice], c.parameter, c.value);
                alone[c.voice]->SetFloat(c.parameter, c.value);
            }
        ocRenderAudioSystem(system, block);
        r.synth.insert(r.synth.end(), block, block + 2 * kBlock);
        std::fill(block, block + 2 * kBlock, 0.0f);
        for (auto& g : alone) {
            g->Render(part, kBlock);
            for (int i = 0; i < 2 * kBlock; ++i)
                block[i] += part[i];
        }
        r.alone.insert(r.alone.end(), block, block + 2 * kBlock);
    }
    ocDeleteAudioSystem(system);
    return r;
}

float LargestDifference(const Renders& r, size_t fromFrame, size_t toFrame)
{
    float largest = 0.0f;
    for (size_t i = 2 * fromFrame; i < std::min(2 * toFrame, r.synth.size()); ++i)
        largest = std::max(largest, std::fabs(r.synth[i] - r.alone[i]));
    return largest;
}

class SharedOutput : public ::testing::TestWithParam<uint32_t> {};

TEST_P(SharedOutput, SoundsAsTheVoicesFilteredEachOnItsOwn)
{
    const Renders r = Play(GetParam(), 300, {});
    float peak = 0.0f;
    for (float v : r.alone)
        peak = std::max(peak, std::fabs(v));
    ASSERT_GT(peak, 0.05f);
    EXPECT_LT(LargestDifference(r, 0, 300 * kBlock), 1e-5f);
}

TEST_P(SharedOutput, APanChangeIsAStepWithoutAThump)
{
    // Voice 3 moves from the centre to the right at frame 100. On its own the
    // pan scales the filtered output; shared, it scales the DAC before the
    // filter, so the first kernel length differs and then the two agree.
    const Renders r = Play(GetParam(), 200, {{100, 3, id::PARAM_GEN_PAN, 0.4f}});
    EXPECT_LT(LargestDifference(r, 0, 100 * kBlock), 1e-5f);
    EXPECT_LT(LargestDifference(r, 100 * kBlock + 16, 200 * kBlock), 5e-3f);
}

TEST_P(SharedOutput, AFilterChangeMovesTheVoiceToAnOutputOfItsNewSettings)
{
    // Voice 3 drops its treble cut at frame 100, while it plays: from then
    // on it must be filtered by its new settings, in an output of its own,
    // not by those of the output it shared. Its move is a step through the
    // bass cuts, so the two agree again once that has rung out.
    const Renders r = Play(GetParam(), 600, {{100, 3, id::PARAM_BLIP_TREB_ATT, 1.0f}});
    EXPECT_LT(LargestDifference(r, 0, 100 * kBlock), 1e-5f);
    EXPECT_LT(LargestDifference(r, 500 * kBlock, 600 * kBlock), 1e-5f);
}

std::string TypeName(const ::testing::TestParamInfo<uint32_t>& info)
{
    for (std::string_view name : kIdentifierNames)
        if (Fnv1(name) == info.param)
            return std::string(name.substr(5));
    return "Type";
}

INSTANTIATE_TEST_SUITE_P(Chips, SharedOutput,
                         ::testing::Values(id::TYPE_NES_SQUARE, id::TYPE_NES_TRIANGLE, id::TYPE_NES_NOISE,
                                           id::TYPE_NES_VRC6_SAW, id::TYPE_NES_N163, id::TYPE_YM2149,
                                           id::TYPE_GB_SQUARE, id::TYPE_GB_WAVE, id::TYPE_YMFM_YM2612,
                                           id::TYPE_YMFM_YM3812),
                         TypeName);

// Two squares alike share one output; the first stops with its cooldown
// while the second plays on. The stopped one rings out through the shared
// bass cut as it would through its own, and starts again cleanly.
TEST(SharedOutputCooldown, AStoppedVoiceRingsOutBesideOneThatPlaysOn)
{
    OcAudioSystem* system = ocCreateAudioSystem(48000);
    OcSynth* synth = ocCreateSynth(system, nullptr);
    int32_t voices[2];
    OcGenerator* generators[2];
    std::unique_ptr<GeneratorUnit> alone[2];
    for (int k = 0; k < 2; ++k) {
        voices[k] = ocAllocSynthVoice(synth);
        generators[k] = ocCreateGenerator(synth, voices[k], id::TYPE_NES_SQUARE);
        alone[k] = CreateGeneratorUnit(id::TYPE_NES_SQUARE, 48000.0f);
        ocSetSynthVoiceActive(synth, voices[k], 1);
        ocSetSynthVoiceParameter(synth, voices[k], id::PARAM_VOICE_TRIGGER, 0.0f);
        for (uint32_t pid : {id::PARAM_GEN_FREQUENCY, id::PARAM_GEN_GAIN}) {
            const float value = pid == id::PARAM_GEN_GAIN ? 0.8f : static_cast<float>(NoteHz(60 + 4 * k));
            ocSetGeneratorParameterFloat(generators[k], pid, value);
            alone[k]->SetFloat(pid, value);
        }
        alone[k]->Trigger();
    }
    float block[2 * kBlock], part[2 * kBlock];
    float largest = 0.0f, tail = 0.0f;
    bool aloneRinging = true;
    for (int f = 0; f < 600; ++f) {
        if (f == 200)
            ocSetSynthVoiceActive(synth, voices[0], 0);
        if (f == 400) {
            ocSetSynthVoiceActive(synth, voices[0], 1);
            ocSetSynthVoiceParameter(synth, voices[0], id::PARAM_VOICE_TRIGGER, 0.0f);
            alone[0]->Trigger();
            aloneRinging = true;
        }
        ocRenderAudioSystem(system, block);
        std::fill(part, part + 2 * kBlock, 0.0f);
        float sum[2 * kBlock] = {};
        alone[1]->Render(part, kBlock);
        for (int i = 0; i < 2 * kBlock; ++i)
            sum[i] += part[i];
        if (f >= 200 && f < 400) {
            // Its own cooldown drops the last quiet block (below 1e-5).
            if (aloneRinging)
                aloneRinging = alone[0]->RenderCooldown(part, kBlock);
            if (!aloneRinging)
                std::fill(part, part + 2 * kBlock, 0.0f);
        } else {
            alone[0]->Render(part, kBlock);
        }
        for (int i = 0; i < 2 * kBlock; ++i) {
            sum[i] += part[i];
            largest = std::max(largest, std::fabs(block[i] - sum[i]));
            if (f >= 200 && f < 210)
                tail = std::max(tail, std::fabs(part[i]));
        }
    }
    ocDeleteAudioSystem(system);
    ASSERT_GT(tail, 0.01f) << "the stopped square should ring out audibly";
    EXPECT_LT(largest, 2e-5f);
}

} // namespace
} // namespace oc::test
