// Chip voices driven through the library's C interface, in the order the
// program sends its calls: fixed values, active, trigger, then per-note data
// and frequency in the same frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ChipHarness.h"
#include "ostracore.h"

namespace oc::test {
namespace {

// Drives chip voices through the exported C functions alone, as a host program would. Each test
// gets a fresh system, synth and voice; it creates a generator in that voice, starts the note,
// sends the note's own values, then renders and measures the left channel. The three handles are
// shared by the helpers, so a test that reuses the voice has to empty it first.
class ChipInterface : public ::testing::Test {
protected:
    void SetUp() override
    {
        ocInitialize();
        system_ = ocCreateAudioSystem(48000);
        synth_ = ocCreateSynth(system_, nullptr);
        voice_ = ocAllocSynthVoice(synth_);
    }
    void TearDown() override { ocDeleteAudioSystem(system_); }

    OcGenerator* Create(uint32_t type) { return ocCreateGenerator(synth_, voice_, type); }
    void Start()
    {
        // Trigger goes last, and tests send frequency or sample data after Start with no render
        // between, so the first block already sees the whole note. The trigger carries 0.0f:
        // sending it is the event, not its value.
        ocSetSynthVoiceActive(synth_, voice_, 1);
        ocSetSynthVoiceKillVolume(synth_, voice_, 1.0f);
        ocSetSynthVoiceParameter(synth_, voice_, id::PARAM_VOICE_TRIGGER, 0.0f);
    }
    std::vector<float> Render(int frames)
    {
        std::vector<float> left;
        // One call fills 32 interleaved stereo frames, hence 64 floats. A frame count that is no
        // multiple of 32 is rounded up to the next block.
        float buffer[64];
        for (int done = 0; done < frames; done += 32) {
            ocRenderAudioSystem(system_, buffer);
            for (int i = 0; i < 32; ++i)
                left.push_back(buffer[2 * i]);
        }
        return left;
    }

    OcAudioSystem* system_ = nullptr;
    OcSynth* synth_ = nullptr;
    int32_t voice_ = -1;
};

TEST_F(ChipInterface, PitchTableOfChipTypesWithinTheirPeriodQuantisation)
{
    struct Case {
        uint32_t type;
        float frequency;
        double expected;
    } cases[] = {
        {id::TYPE_NES_SQUARE, 440.0f, 1789773.0 / (16.0 * 254)},
        {id::TYPE_NES_SQUARE, 523.25f, 1789773.0 / (16.0 * 214)},
        {id::TYPE_GB_SQUARE, 440.0f, 131072.0 / (2048 - 1750)},
        {id::TYPE_GB_SQUARE, 523.25f, 131072.0 / (2048 - 1798)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        OcGenerator* g = Create(c.type);
        ASSERT_NE(g, nullptr);
        Start();
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_FREQUENCY, c.frequency);
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_GAIN, 1.0f);
        auto out = Render(48000);
        // The 0.1 % limit is tighter than one period step: at NES period 254 a step is about 0.4
        // %, so an error of one in the register fails.
        EXPECT_NEAR(MeasurePitch(out), c.expected, c.expected * 0.001);
        EXPECT_NEAR(c.expected, c.frequency, c.frequency * 0.005);
        // The next case creates its generator in this same voice, so the voice is stopped and
        // emptied first.
        ocSetSynthVoiceActive(synth_, voice_, 0);
        ocClearSynthVoice(synth_, voice_);
    }
}

TEST_F(ChipInterface, Ym2612AlgorithmSevenPlaysTheNote)
{
    OcGenerator* g = Create(id::TYPE_YMFM_YM2612);
    ocSetGeneratorParameterFloat(g, id::PARAM_YMFM_ALGORITHM, 7.0f);
    for (int op = 0; op < 4; ++op) {
        // The index selects the operator that the following values go to, so it has to lead each
        // round.
        ocSetGeneratorParameterFloat(g, id::PARAM_YMFM_OP_INDEX, static_cast<float>(op));
        ocSetGeneratorParameterFloat(g, id::PARAM_YMFM_OP_ATTACK_RATE, 31.0f);
        ocSetGeneratorParameterFloat(g, id::PARAM_YMFM_OP_RELEASE_RATE, 15.0f);
        ocSetGeneratorParameterFloat(g, id::PARAM_YMFM_OP_FREQ_RATIO, 1.0f);
        // Level is attenuation: 0 is loudest, 127 practically silent. Algorithm 7 sends all four
        // operators straight to the output, so only operator 0 is heard, as a plain tone.
        ocSetGeneratorParameterFloat(g, id::PARAM_YMFM_OP_LEVEL, op == 0 ? 0.0f : 127.0f);
    }
    Start();
    ocSetGeneratorParameterFloat(g, id::PARAM_GEN_FREQUENCY, 440.0f);
    EXPECT_EQ(ocIsGeneratorDonePlaying(g), 0);
    auto out = Render(48000);
    EXPECT_NEAR(MeasurePitch(out), 440.0, 440.0 * 0.005);
    EXPECT_EQ(ocIsGeneratorDonePlaying(g), 0); // not done before key-off
    ocSetSynthVoiceParameter(synth_, voice_, id::PARAM_VOICE_RELEASE, 0.0f);
    Render(9600);
    EXPECT_NE(ocIsGeneratorDonePlaying(g), 0);
}

TEST_F(ChipInterface, TriggerThenSampleDataInOneFrameStartsTheNewSampleAtZero)
{
    std::vector<uint8_t> first(200, 0xFF), second(200, 0x00);
    OcGenerator* g = Create(id::TYPE_NES_DPCM);
    ocSetGeneratorParameterFloat(g, id::PARAM_NES_DPCM_FREQ, 15.0f);
    ocSetGeneratorParameterFloat(g, id::PARAM_NES_DPCM_SAMPLE_SIZE, 200.0f);
    Start();
    ocSetGeneratorParameterPointer(g, id::PARAM_NES_DPCM_SAMPLE_DATA, first.data());
    Render(960);
    float pos = -1.0f;
    ocGetGeneratorParameter(g, id::PARAM_NES_DPCM_SAMPLE_POS, &pos);
    EXPECT_GT(pos, 100.0f);
    // The next note: trigger, then its sample, before the next render.
    ocSetSynthVoiceParameter(synth_, voice_, id::PARAM_VOICE_TRIGGER, 0.0f);
    ocSetGeneratorParameterPointer(g, id::PARAM_NES_DPCM_SAMPLE_DATA, second.data());
    EXPECT_EQ(ocIsGeneratorDonePlaying(g), 0);
    Render(32);
    ocGetGeneratorParameter(g, id::PARAM_NES_DPCM_SAMPLE_POS, &pos);
    // 32 frames at 33143.95 bits per second advance about 22 bits. Had the first note's position
    // of about 663 survived, this would read near 685.
    EXPECT_NEAR(pos, 32.0 / 48000.0 * 33143.95, 2.0);
}

} // namespace
} // namespace oc::test
