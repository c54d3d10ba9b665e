// The response plots must show what the effects do: a sine rendered through
// the filter and the equalizer comes out at the level the plot gives at that
// frequency.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "effects/EffectKinds.h"
#include "effects/FrequencyResponse.h"
#include "system/Ids.h"

namespace oc::test {
namespace {

constexpr int kPoints = 129;
constexpr float kRate = 48000.0f;
constexpr int kFrames = 32;

struct Response {
    std::vector<float> hz = std::vector<float>(kPoints);
    std::vector<float> db = std::vector<float>(kPoints);
};

// Steady-state gain in dB of a sine at `hz` through the effect, measured on
// the left channel after the filter has settled.
double RenderedGainDb(EffectUnit& effect, double hz)
{
    const int settle = int(kRate) / 4, measure = int(kRate) / 2;
    double phase = 0.0, inSquares = 0.0, outSquares = 0.0;
    std::vector<float> block(2 * kFrames);
    for (int done = 0; done < settle + measure; done += kFrames) {
        std::vector<float> input(kFrames);
        for (int i = 0; i < kFrames; i++) {
            input[size_t(i)] = float(0.25 * std::sin(phase));
            phase += 2.0 * std::numbers::pi * hz / kRate;
            block[size_t(2 * i)] = block[size_t(2 * i + 1)] = input[size_t(i)];
        }
        effect.Process(block.data(), kFrames);
        if (done < settle)
            continue;
        for (int i = 0; i < kFrames; i++) {
            inSquares += double(input[size_t(i)]) * input[size_t(i)];
            outSquares += double(block[size_t(2 * i)]) * block[size_t(2 * i)];
        }
    }
    return 10.0 * std::log10(outSquares / inSquares);
}

void ExpectPlotMatchesSound(EffectUnit& effect, const Response& plot)
{
    // Points across the audible range where the curves bend.
    for (int i : {16, 40, 56, 64, 72, 88, 104}) {
        const double expected = plot.db[size_t(i)];
        if (expected < -40.0)
            continue; // deep in the stop band the measurement is only noise
        EXPECT_NEAR(RenderedGainDb(effect, plot.hz[size_t(i)]), expected, 1.0) << "at " << plot.hz[size_t(i)] << " Hz";
    }
}

TEST(ResponseMatchesSound, FilterShapesAtTheirPlottedLevels)
{
    struct Case {
        int type;
        float hz, q;
    };
    for (const Case& c : {Case{1, 1000.0f, 1.0f}, Case{2, 500.0f, 2.0f}, Case{3, 2000.0f, 4.0f}, Case{4, 800.0f, 1.0f}}) {
        SCOPED_TRACE(c.type);
        auto effect = CreateFilterEffect(kRate);
        effect->SetParameter(id::PARAM_FILTER_TYPE, float(c.type));
        effect->SetParameter(id::PARAM_FILTER_FREQ, c.hz);
        effect->SetParameter(id::PARAM_FILTER_Q, c.q);
        effect->SetParameter(id::PARAM_FILTER_MIX, 1.0f);
        Response plot;
        FilterFrequencyResponse(c.type, c.hz, c.q, kPoints, plot.hz.data(), plot.db.data());
        ExpectPlotMatchesSound(*effect, plot);
    }
}

TEST(ResponseMatchesSound, EqualizerBandsAtTheirPlottedLevels)
{
    auto effect = CreateEqualizerEffect(kRate);
    const std::pair<uint32_t, float> settings[] = {
        {id::PARAM_EQ_BASS, 2.0f},         {id::PARAM_EQ_BASS_FREQ, 120.0f}, {id::PARAM_EQ_BASS_Q, 1.0f},
        {id::PARAM_EQ_MID, 0.3f},          {id::PARAM_EQ_MID_FREQ, 1500.0f}, {id::PARAM_EQ_MID_Q, 2.0f},
        {id::PARAM_EQ_TREBLE, 3.0f},       {id::PARAM_EQ_TREBLE_FREQ, 8000.0f},
        {id::PARAM_EQ_TREBLE_Q, 1.0f},     {id::PARAM_EQ_MIX, 1.0f}};
    for (const auto& [parameter, value] : settings)
        effect->SetParameter(parameter, value);
    Response plot;
    EqualizerFrequencyResponse(2.0f, 120.0f, 1.0f, 0.3f, 1500.0f, 2.0f, 3.0f, 8000.0f, 1.0f, kPoints, plot.hz.data(),
                               plot.db.data());
    ExpectPlotMatchesSound(*effect, plot);
}

} // namespace
} // namespace oc::test
