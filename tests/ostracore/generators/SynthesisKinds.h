#pragma once
// Ready-to-play generators of every synthesis kind, set up the way the
// program sets them up, for tests that run the same checks over all kinds.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "system/GeneratorUnit.h"
#include "system/Ids.h"
#include "SignalMeasure.h"

namespace oc::testing {

// One period of a sine, 100 samples at 48 kHz: a 480 Hz looped sample.
inline const std::vector<float>& SineLoop()
{
    static const std::vector<float> data = [] {
        std::vector<float> d(100);
        for (size_t i = 0; i < d.size(); ++i)
            d[i] = static_cast<float>(std::sin(2.0 * M_PI * static_cast<double>(i) / 100.0));
        return d;
    }();
    return data;
}

// A 32-value 8-bit sine wave for the wave-table kind.
inline std::vector<int16_t> SineWave8Bit()
{
    std::vector<int16_t> w(32);
    for (size_t i = 0; i < w.size(); ++i)
        w[i] = static_cast<int16_t>(std::lround(127.5 + 127.5 * std::sin(2.0 * M_PI * static_cast<double>(i) / 32.0)));
    return w;
}

inline void SendPcmLoop(GeneratorUnit& g, const std::vector<float>& data, double root)
{
    g.SetPointer(id::PARAM_PCM_DATA_L, data.data());
    g.SetPointer(id::PARAM_PCM_DATA_R, nullptr);
    g.SetFloat(id::PARAM_PCM_DATA_SAMPLE_RATE, kRate);
    g.SetFloat(id::PARAM_PCM_ROOT_FREQUENCY, static_cast<float>(root));
    g.SetFloat(id::PARAM_PCM_LOOP_START, 0.0f);
    g.SetFloat(id::PARAM_PCM_LOOP_END, static_cast<float>(data.size()));
    g.SetFloat(id::PARAM_PCM_LOOP_MODE, 1.0f);
    g.SetFloat(id::PARAM_PCM_DATA_NUM_SAMPLES, static_cast<float>(data.size()));
}

struct KindCase {
    std::string name;
    uint32_t type;
};

inline void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.name;
}

inline std::unique_ptr<GeneratorUnit> MakeKind(uint32_t type)
{
    auto g = CreateSynthesisGenerator(type, kRate);
    if (!g)
        return g;
    if (type == id::TYPE_SAW || type == id::TYPE_SQUARE || type == id::TYPE_TRIANGLE)
        g->SetFloat(id::PARAM_BLIP_HIGHPASS, 0.0f); // these kinds' tables default to no bass cut
    if (type == id::TYPE_FM) {
        // Two carriers' worth of setup: operator 0 a silent modulator of operator 1.
        g->SetFloat(id::PARAM_FM_NUM_OPS, 2.0f);
        g->SetFloat(id::PARAM_FM_OP_INDEX, 0.0f);
        g->SetFloat(id::PARAM_FM_OP_OUTPUT_MASK, 2.0f);
        g->SetFloat(id::PARAM_FM_OP_CURVE_PRESET, 0.0f);
        g->SetFloat(id::PARAM_FM_OP_GAIN, 0.0f);
        g->SetFloat(id::PARAM_FM_OP_INDEX, 1.0f);
        g->SetFloat(id::PARAM_FM_OP_OUTPUT_MASK, 0.0f);
        g->SetFloat(id::PARAM_FM_OP_CURVE_PRESET, 0.0f);
        g->SetFloat(id::PARAM_FM_OP_GAIN, 1.0f);
    }
    if (type == id::TYPE_WAVETABLE) {
        const auto wave = SineWave8Bit();
        g->SetFloat(id::PARAM_WT_VALUE_MIN, 0.0f);
        g->SetFloat(id::PARAM_WT_VALUE_MAX, 255.0f);
        g->SetFloat(id::PARAM_WT_SIZE, 32.0f);
        g->SetPointer(id::PARAM_WT_DATA, wave.data());
    }
    if (type == id::TYPE_PCM)
        SendPcmLoop(*g, SineLoop(), 480.0);
    g->Trigger();
    return g;
}

inline std::vector<KindCase> PitchedKinds()
{
    return {{"Saw", id::TYPE_SAW},   {"Square", id::TYPE_SQUARE}, {"Triangle", id::TYPE_TRIANGLE},
            {"Sine", id::TYPE_SINE}, {"FM", id::TYPE_FM},         {"WaveTable", id::TYPE_WAVETABLE},
            {"Pcm", id::TYPE_PCM}};
}

} // namespace oc::testing
