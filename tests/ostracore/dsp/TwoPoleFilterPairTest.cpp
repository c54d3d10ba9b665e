// Two output filters run side by side, the second a sample behind, must
// give what the two give one after the other: sample for sample, bit for
// bit, with the states handed back carrying on into the next block, for
// cutoffs from a few hertz to near half the rate and inputs from silence to
// beyond full scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dsp/TwoPoleFilter.h"
#include "dsp/TwoPoleFilterPair.h"

namespace oc {
namespace {

constexpr double kRate = 48000.0;

uint32_t Bits(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

float Input(int i, float scale)
{
    return scale * (((i / 23) % 2 ? 0.8f : -0.6f) + 0.3f * std::sin(0.07f * static_cast<float>(i)));
}

struct Case {
    double lowPass, highPass;
    float scale;
};

TEST(TwoPoleFilterPair, MatchesTheFiltersInSeriesBitForBit)
{
    const Case cases[] = {
        {8000.0, 16.0, 1.0f},  {10.0, 2.0, 0.5f},     {21000.0, 100.0, 3.0f},
        {440.0, 60.0, 1e-20f}, {12000.0, 30.0, 0.0f}, {2000.0, 2000.0, 70000.0f},
    };
    constexpr int kFrames = 32, kBlocks = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "low-pass " << c.lowPass << ", high-pass " << c.highPass);
        TwoPoleFilter low, high;
        low.Configure(TwoPoleFilter::Kind::LowPass, c.lowPass, kRate);
        high.Configure(TwoPoleFilter::Kind::HighPass, c.highPass, kRate);
        TwoPoleFilter lowAlone = low, highAlone = high;
        for (int block = 0; block < kBlocks; ++block) {
            std::vector<float> expected(kFrames), paired(kFrames);
            for (int i = 0; i < kFrames; ++i)
                expected[i] = highAlone.Step(lowAlone.Step(Input(block * kFrames + i, c.scale)));
            lowAlone.EndBlock();
            highAlone.EndBlock();

            TwoPoleFilterPair both(low, high);
            both.Begin(Input(block * kFrames, c.scale));
            for (int i = 1; i < kFrames; ++i)
                paired[i - 1] = both.Step(Input(block * kFrames + i, c.scale));
            paired[kFrames - 1] = both.End();
            both.StoreInto(low, high);
            low.EndBlock();
            high.EndBlock();
            for (int i = 0; i < kFrames; ++i)
                ASSERT_EQ(Bits(paired[i]), Bits(expected[i])) << "block " << block << ", sample " << i;
        }
    }
}

} // namespace
} // namespace oc
