// The filter effect's steady path steps its recursion four frames at a time;
// it must stay the one-frame filter up to rounding in double for every
// shape, at low and high cutoffs and resonances, through cutoff and
// resonance changes and odd block lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effects/EffectCoefficients.h"
#include "system/Ids.h"
#include "tests/ostracore/dsp/ExactBiquad.h"
#include "tests/ostracore/effects/EffectHarness.h"

namespace oc::test {
namespace {

struct Case {
    int type;
    float frequency, q;
    float laterFrequency, laterQ;
};

TEST(FilterEffect, SteadyPathIsTheOneFrameFilterUpToRounding)
{
    const Case cases[] = {
        {1, 15.0f, 8.0f, 19000.0f, 0.25f}, {1, 18000.0f, 8.0f, 40.0f, 1.0f}, {2, 20.0f, 0.25f, 8000.0f, 8.0f},
        {2, 15000.0f, 4.0f, 25.0f, 8.0f},  {3, 30.0f, 8.0f, 12000.0f, 0.5f}, {3, 20000.0f, 0.25f, 200.0f, 8.0f},
        {4, 50.0f, 8.0f, 21000.0f, 2.0f},  {4, 9000.0f, 0.25f, 12.0f, 0.7f}, {0, 1000.0f, 1.0f, 2000.0f, 1.0f},
    };
    const int blockLengths[] = {32, 7, 1, 13, 4, 3, 64, 31};
    constexpr int kFrames = 20000;
    const Stereo input = Noise(kFrames);
    for (const Case& c : cases) {
        auto effect = MakeEffect(id::TYPE_FILTER, {{id::PARAM_FILTER_TYPE, static_cast<float>(c.type)},
                                                   {id::PARAM_FILTER_FREQ, c.frequency},
                                                   {id::PARAM_FILTER_Q, c.q}});
        ExactBiquad exact[2];
        for (ExactBiquad& f : exact)
            f.SetCoefficients(FilterCoefficients({c.type, c.frequency, c.q}, kRate));
        Stereo out = input;
        float worst = 0.0f;
        for (int done = 0, block = 0; done < kFrames; ++block) {
            if (block == 300) {
                effect->SetParameter(id::PARAM_FILTER_FREQ, c.laterFrequency);
                effect->SetParameter(id::PARAM_FILTER_Q, c.laterQ);
                for (ExactBiquad& f : exact)
                    f.SetCoefficients(FilterCoefficients({c.type, c.laterFrequency, c.laterQ}, kRate));
            }
            const int frames = std::min(blockLengths[block % 8], kFrames - done);
            effect->Process(out.data() + 2 * done, frames);
            for (int i = 2 * done; i < 2 * (done + frames); ++i)
                worst = std::max(worst, RelativeDifference(out[i], exact[i % 2].Process(input[i])));
            done += frames;
        }
        EXPECT_LT(worst, 1e-6f) << "type " << c.type << " at " << c.frequency << " Hz, q " << c.q;
    }
}

} // namespace
} // namespace oc::test
