// The equalizer runs its bands with both sides side by side; with the mix
// settled or gliding, for none, some or all bands active, its samples must
// be those of each side's three sections in a row, one sample at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/Biquad.h"
#include "effects/EffectCoefficients.h"
#include "system/Ids.h"
#include "tests/ostracore/effects/EffectHarness.h"

namespace oc {
namespace {

// Compares the equalizer effect with a plain reference built from six Biquad sections, three in a
// row for each side, and demands identical samples. Both start from the same input; the effect
// works on a copy block by block while the reference overwrites the original one sample at a time.
// The section states and the mix carry over from block to block, so the two must advance in step.
constexpr float kRate = test::kRate;
constexpr int kBlock = test::kBlock;

TEST(EqualizerEffect, SidesTogetherGiveTheSamplesOfTheSectionsInARow)
{
    struct Case {
        float bass, mid, treble, mix;
    };
    // A gain of 1 leaves a band flat, so the rows cover no active band, bass alone, bass with
    // treble, and all three.
    const Case cases[] = {{1.0f, 1.0f, 1.0f, 0.7f}, {2.0f, 1.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 1.8f, 0.6f},
                          {1.5f, 0.7f, 1.3f, 0.25f}};
    constexpr int kBlocks = 60;
    for (const Case& c : cases) {
        auto eq = test::MakeEffect(id::TYPE_EQUALIZER, {{id::PARAM_EQ_BASS, c.bass},
                                                        {id::PARAM_EQ_MID, c.mid},
                                                        {id::PARAM_EQ_TREBLE, c.treble},
                                                        {id::PARAM_EQ_MIX, c.mix}});
        EqualizerSettings settings;
        // Only the gains are set; frequencies and Q values stay at their defaults on both sides of
        // the comparison, and those defaults have to agree.
        settings.bass.gain = c.bass;
        settings.mid.gain = c.mid;
        settings.treble.gain = c.treble;
        Biquad sections[2][3];
        const auto coefficients = EqualizerCoefficients(settings, kRate);
        for (auto& side : sections)
            for (int b = 0; b < 3; ++b)
                side[b].SetCoefficients(coefficients[static_cast<size_t>(b)]);
        std::vector<float> x(2 * kBlock * kBlocks);
        for (size_t i = 0; i < x.size() / 2; ++i) {
            // Each side gets a different signal, so swapped or mixed sides would show. The square
            // on the left adds steps that excite all bands.
            x[2 * i] = 0.6f * std::sin(0.013f * i) + ((i / 60) % 2 ? 0.3f : -0.3f);
            x[2 * i + 1] = 0.8f * std::sin(0.21f * i);
        }
        std::vector<float> together = x;
        float from = c.mix, mix = c.mix;
        for (int block = 0; block < kBlocks; ++block) {
            // Halfway, the mix glides to a new value across one block.
            if (block == kBlocks / 2) {
                // For example 0.7 glides to 0.3, and the fully wet row glides to fully dry.
                mix = 1.0f - c.mix;
                eq->SetParameter(id::PARAM_EQ_MIX, mix);
            }
            eq->Process(together.data() + 2 * kBlock * block, kBlock);
            const float step = (mix - from) / static_cast<float>(kBlock);
            float m = from;
            for (int i = 0; i < kBlock; ++i) {
                // The last frame takes the target itself, because the repeated additions may miss
                // it by a rounding error. With a settled mix the step is 0 and m stays put.
                m = i + 1 < kBlock ? m + step : mix;
                for (int side = 0; side < 2; ++side) {
                    float& sample = x[2 * (static_cast<size_t>(block) * kBlock + i) + static_cast<size_t>(side)];
                    float wet = sample;
                    for (Biquad& s : sections[side])
                        wet = s.Process(wet);
                    // The dry sample is still needed here, so the sections work on the copy in
                    // wet.
                    sample = (1.0f - m) * sample + m * wet;
                }
            }
            from = mix;
        }
        for (size_t i = 0; i < x.size(); ++i)
            ASSERT_EQ(together[i], x[i]) << "bass " << c.bass << " mid " << c.mid << " treble " << c.treble
                                         << " sample " << i;
    }
}

} // namespace
} // namespace oc
