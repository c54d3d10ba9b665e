#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "KnownSignals.h"

namespace oc::test {
namespace {

// PARAM_SYSTEM_METERS off: every mix stage skips its meter's sums and reads
// 0, and the samples are those of a system that meters. Switched on again,
// each meter starts from an empty history and then meters as one that was
// never off. Each topology takes the same changes over the render, so that
// every path of the mix stages runs with metering off and on: the plain
// path, chains at unity, gains off unity and ramping, a muted chain and a
// synth gone silent.
struct Rig {
    Harness h;
    std::vector<Harness::Note> notes;
    std::vector<OcEffectChain*> chains;
    // Every synth and chain, and the master last.
    std::vector<void*> Renderables() const
    {
        std::vector<void*> all;
        for (const Harness::Note& n : notes)
            all.push_back(n.synth);
        for (OcEffectChain* c : chains)
            all.push_back(c);
        all.push_back(h.Master());
        return all;
    }
};

struct MeteringCase {
    const char* name;
    void (*build)(Rig&);
    // The master's output is the system's (no high-pass, nothing clipped).
    bool masterIsOutput;
};

void PrintTo(const MeteringCase& c, std::ostream* os)
{
    *os << c.name;
}

Harness::Note Sine(Rig& r, OcEffectChain* output, float frequency, float gain)
{
    Harness::Note n = r.h.StartNote(TYPE_TEST_SINE, output);
    ocSetGeneratorParameterFloat(n.generator, id::PARAM_GEN_FREQUENCY, frequency);
    ocSetGeneratorParameterFloat(n.generator, id::PARAM_GEN_GAIN, gain);
    return n;
}

OcEffectChain* ChainWithGain(Rig& r, OcEffectChain* destination, float gain)
{
    OcEffectChain* chain = ocCreateEffectChain(r.h.System(), destination);
    ocSetEffectParameterFloat(ocCreateEffect(chain, TYPE_TEST_GAIN), id::PARAM_VOL_VOLUME, gain);
    r.chains.push_back(chain);
    return chain;
}

const MeteringCase kCases[] = {
    {"PlainPath", [](Rig& r) { r.notes.push_back(Sine(r, nullptr, 750.0f, 0.5f)); }, true},
    {"PlainPathHighPassed",
     [](Rig& r) {
         r.notes.push_back(Sine(r, nullptr, 750.0f, 0.5f));
         ocSetAudioSystemParameter(r.h.System(), id::PARAM_SYSTEM_HIGH_PASS_FREQ, 20.0f);
     },
     false},
    {"PlainPathBeyondFullScaleClipped",
     [](Rig& r) {
         Harness::Note n = r.h.StartNote(TYPE_TEST_IMPULSE);
         ocSetGeneratorParameterFloat(n.generator, PARAM_TEST_LEVEL, 31.0f);
         ocSetGeneratorParameterFloat(n.generator, id::PARAM_GEN_GAIN, 1.5f);
         ocSetAudioSystemParameter(r.h.System(), id::PARAM_SYSTEM_CLIP, 1.0f);
         r.notes.push_back(n);
     },
     false},
    {"SynthIntoChainWithAnEffect",
     [](Rig& r) { r.notes.push_back(Sine(r, ChainWithGain(r, nullptr, 0.5f), 750.0f, 1.0f)); }, true},
    {"TwoSynthsIntoOneChain",
     [](Rig& r) {
         OcEffectChain* chain = ChainWithGain(r, nullptr, 1.0f);
         r.notes.push_back(Sine(r, chain, 750.0f, 0.5f));
         r.notes.push_back(Sine(r, chain, 1500.0f, 0.25f));
     },
     true},
    {"ChainIntoChainBesideASynthOnTheMaster",
     [](Rig& r) {
         OcEffectChain* inner = ChainWithGain(r, ChainWithGain(r, nullptr, 0.5f), 2.0f);
         r.notes.push_back(Sine(r, inner, 750.0f, 0.5f));
         r.notes.push_back(Sine(r, nullptr, 375.0f, 0.25f));
     },
     true},
};

constexpr int kOffAfterBuilding = 10;
constexpr int kSwitchOn = 40;
// The meter time's history (0.05 s) and a little more.
constexpr int kBlocks = kSwitchOn + 75 + 10;

// The same changes for every topology; each block's before it renders.
void Change(Rig& r, int block)
{
    OcSynth* first = r.notes.front().synth;
    if (block == 5)
        ocSetSynthParameter(first, id::PARAM_MIX_VOLUME, 0.5f);
    if (block == 15)
        ocSetSynthParameter(first, id::PARAM_MIX_VOLUME, 1.0f);
    if (block == 20)
        ocSetEffectChainParameter(r.h.Master(), id::PARAM_MIX_BALANCE, 0.5f);
    if (block == 25)
        ocSetEffectChainParameter(r.h.Master(), id::PARAM_MIX_BALANCE, 0.0f);
    if (!r.chains.empty() && (block == 30 || block == 34))
        ocSetRenderableParameter(r.chains.front(), id::PARAM_MIX_ENABLED, block == 30 ? 0.0f : 1.0f);
    // Quieter from the switch on, so that any louder history still counted
    // would show.
    if (block == kSwitchOn)
        ocSetSynthParameter(first, id::PARAM_MIX_VOLUME, 0.25f);
    if (block == 100)
        ocSetSynthVoiceActive(first, r.notes.front().voice, 0);
}

enum class Switching { Never, OffFromTheStart, OffAfterBuilding };

struct Rendered {
    std::vector<float> samples;
    std::vector<bool> clipped;
    // After each block, each renderable's meter.
    std::vector<std::vector<float>> meters;
};

Rendered Render(const MeteringCase& c, Switching switching)
{
    Rig r;
    if (switching == Switching::OffFromTheStart)
        ocSetAudioSystemParameter(r.h.System(), id::PARAM_SYSTEM_METERS, 0.0f);
    c.build(r);
    Rendered run;
    for (int b = 0; b < kBlocks; ++b) {
        if (switching == Switching::OffAfterBuilding && b == kOffAfterBuilding)
            ocSetAudioSystemParameter(r.h.System(), id::PARAM_SYSTEM_METERS, 0.0f);
        if (switching != Switching::Never && b == kSwitchOn)
            ocSetAudioSystemParameter(r.h.System(), id::PARAM_SYSTEM_METERS, 1.0f);
        Change(r, b);
        run.clipped.push_back(r.h.RenderFrame());
        std::vector<float> meters;
        for (void* renderable : r.Renderables()) {
            float rms = -1.0f;
            EXPECT_NE(ocGetRenderableParameter(renderable, id::PARAM_MIX_METER_RMS, &rms), 0);
            meters.push_back(rms);
        }
        run.meters.push_back(meters);
    }
    run.samples = r.h.samples;
    return run;
}

// The meter of the system's output over the blocks from `from` to `to`.
float OutputRms(const std::vector<float>& samples, int from, int to)
{
    double sum = 0.0;
    for (size_t i = size_t(from) * block::kFloats; i < size_t(to) * block::kFloats; ++i)
        sum += double(samples[i]) * samples[i];
    return float(std::sqrt(sum / 2.0 / (double(to - from) * kBlockFrames)));
}

class MeteringSwitch : public KnownSignalsTest, public ::testing::WithParamInterface<MeteringCase> {};

TEST_P(MeteringSwitch, LeavesTheSamplesAndReadsZeroWhileOffThenMetersAfresh)
{
    const MeteringCase& c = GetParam();
    const Rendered always = Render(c, Switching::Never);
    for (Switching switching : {Switching::OffFromTheStart, Switching::OffAfterBuilding}) {
        SCOPED_TRACE(switching == Switching::OffFromTheStart ? "off from the start" : "off after building");
        const Rendered run = Render(c, switching);
        ASSERT_EQ(run.samples.size(), always.samples.size());
        for (size_t i = 0; i < run.samples.size(); ++i)
            ASSERT_EQ(std::memcmp(&run.samples[i], &always.samples[i], sizeof(float)), 0)
                << "sample " << i << ": " << run.samples[i] << " against " << always.samples[i];
        EXPECT_EQ(run.clipped, always.clipped);

        const int off = switching == Switching::OffFromTheStart ? 0 : kOffAfterBuilding;
        for (int b = 0; b < kBlocks; ++b) {
            for (size_t m = 0; m < run.meters[b].size(); ++m) {
                const float meter = run.meters[b][m], reference = always.meters[b][m];
                if (b < off) {
                    EXPECT_EQ(meter, reference) << "block " << b << ", meter " << m;
                } else if (b < kSwitchOn) {
                    EXPECT_EQ(meter, 0.0f) << "block " << b << ", meter " << m;
                } else if (b >= kSwitchOn + 75) {
                    // The same history, summed from another start.
                    EXPECT_FLOAT_EQ(meter, reference) << "block " << b << ", meter " << m;
                }
            }
        }
        // Before the history is full, only the blocks since the switch count.
        if (c.masterIsOutput) {
            for (int b : {kSwitchOn, kSwitchOn + 1, kSwitchOn + 20})
                EXPECT_NEAR(run.meters[b].back(), OutputRms(run.samples, kSwitchOn, b + 1), 1e-5f) << "block " << b;
        }
        EXPECT_GT(run.meters[kSwitchOn + 20].back(), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Topologies, MeteringSwitch, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace oc::test
