#include <gtest/gtest.h>

#include <cstring>

#include "KnownSignals.h"

namespace oc::test {
namespace {

// A system of one synth straight into a master without effects takes a
// shorter path than any other: it must render, report clipping and meter
// exactly as a system whose path is not plain. An extra chain that nothing
// feeds makes the path not plain and changes nothing else.
struct PlainPathCase {
    const char* name;
    uint32_t type;
    float level;       // PARAM_TEST_LEVEL for the known sources
    float gain;        // the generator's gain
    float highPass;    // the system's high-pass, 0 off
    float clip;        // the system's clip switch
    float synthVolume; // set at block 5, back to 1 at block 12
    float masterVolume;
};

void PrintTo(const PlainPathCase& c, std::ostream* os)
{
    *os << c.name;
}

struct Side {
    Harness h;
    Harness::Note note;
    std::vector<bool> clipped;
    std::vector<float> synthRms, masterRms;

    Side(const PlainPathCase& c, bool plain) : note(h.StartNote(c.type))
    {
        if (!plain)
            ocCreateEffectChain(h.System(), nullptr);
        if (c.type != id::TYPE_NES_SQUARE)
            ocSetGeneratorParameterFloat(note.generator, PARAM_TEST_LEVEL, c.level);
        else
            ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_FREQUENCY, 440.0f);
        ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_GAIN, c.gain);
        ocSetAudioSystemParameter(h.System(), id::PARAM_SYSTEM_HIGH_PASS_FREQ, c.highPass);
        ocSetAudioSystemParameter(h.System(), id::PARAM_SYSTEM_CLIP, c.clip);
        ocSetEffectChainParameter(h.Master(), id::PARAM_MIX_VOLUME, c.masterVolume);
    }
    void Render(const PlainPathCase& c, int blocks)
    {
        for (int b = 0; b < blocks; ++b) {
            if (b == 5)
                ocSetSynthParameter(note.synth, id::PARAM_MIX_VOLUME, c.synthVolume);
            if (b == 12)
                ocSetSynthParameter(note.synth, id::PARAM_MIX_VOLUME, 1.0f);
            if (b == 20)
                ocSetSynthVoiceActive(note.synth, note.voice, 0);
            clipped.push_back(h.RenderFrame());
            float rms = 0.0f;
            ocGetRenderableParameter(note.synth, id::PARAM_MIX_METER_RMS, &rms);
            synthRms.push_back(rms);
            ocGetRenderableParameter(h.Master(), id::PARAM_MIX_METER_RMS, &rms);
            masterRms.push_back(rms);
        }
    }
};

class PlainPath : public KnownSignalsTest, public ::testing::WithParamInterface<PlainPathCase> {};

TEST_P(PlainPath, RendersReportsAndMetersAsTheGeneralPath)
{
    const PlainPathCase& c = GetParam();
    constexpr int kBlocks = 30;
    Side plain(c, true), general(c, false);
    plain.Render(c, kBlocks);
    general.Render(c, kBlocks);
    ASSERT_EQ(plain.h.samples.size(), general.h.samples.size());
    for (size_t i = 0; i < plain.h.samples.size(); ++i)
        ASSERT_EQ(std::memcmp(&plain.h.samples[i], &general.h.samples[i], sizeof(float)), 0)
            << "sample " << i << ": " << plain.h.samples[i] << " against " << general.h.samples[i];
    EXPECT_EQ(plain.clipped, general.clipped);
    EXPECT_EQ(plain.synthRms, general.synthRms);
    EXPECT_EQ(plain.masterRms, general.masterRms);
}

// -0.0: a voice's -0.0 leaves the master as +0.0. The impulse beyond full
// scale sits in the last frame, which the full-scale check must still see.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainPath,
    ::testing::Values(PlainPathCase{"Sine", TYPE_TEST_SINE, 0.0f, 0.5f, 0.0f, 0.0f, 0.5f, 1.0f},
                      PlainPathCase{"SineHighPassed", TYPE_TEST_SINE, 0.0f, 0.5f, 20.0f, 0.0f, 0.5f, 1.0f},
                      PlainPathCase{"NegativeZero", TYPE_TEST_CONSTANT, -0.0f, 1.0f, 0.0f, 0.0f, 2.0f, 1.0f},
                      PlainPathCase{"BeyondFullScale", TYPE_TEST_IMPULSE, 31.0f, 1.5f, 0.0f, 0.0f, 0.5f, 1.0f},
                      PlainPathCase{"BeyondFullScaleClipped", TYPE_TEST_IMPULSE, 31.0f, 1.5f, 0.0f, 1.0f, 0.5f, 1.0f},
                      PlainPathCase{"BeyondFullScaleHighPassedClipped", TYPE_TEST_IMPULSE, 7.0f, 1.5f, 20.0f, 1.0f,
                                    0.5f, 1.0f},
                      PlainPathCase{"MasterBelowUnity", TYPE_TEST_SINE, 0.0f, 0.5f, 0.0f, 0.0f, 0.5f, 0.5f},
                      PlainPathCase{"ChipVoice", id::TYPE_NES_SQUARE, 0.0f, 0.5f, 0.0f, 0.0f, 0.25f, 1.0f},
                      PlainPathCase{"ChipVoiceHighPassed", id::TYPE_NES_SQUARE, 0.0f, 2.0f, 20.0f, 1.0f, 0.25f,
                                    1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace oc::test
