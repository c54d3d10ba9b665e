// The side-by-side form of two Biquads must give their samples bit for bit,
// carry their states across blocks and hand them back, for each side's own
// coefficients and both a resonant low-pass and a high-pass.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/Biquad.h"
#include "dsp/StereoBiquad.h"

namespace oc {
namespace {

constexpr float kRate = 48000.0f;

std::vector<float> Interleaved(int frames)
{
    std::vector<float> x(2 * static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        x[2 * static_cast<size_t>(i)] = ((i / 29) % 2 ? 0.7f : -0.5f) + 0.2f * std::sin(0.03f * i);
        x[2 * static_cast<size_t>(i) + 1] = 0.9f * std::sin(0.11f * i) + 1e-5f * i;
    }
    return x;
}

TEST(StereoBiquad, MatchesTwoBiquadsBitForBit)
{
    constexpr int kFrames = 32, kBlocks = 40;
    const float dryGain = 0.25f, wetGain = 0.75f;
    Biquad left, right;
    left.SetCoefficients(BiquadCoefficients::Lowpass(900.0f, 4.0f, kRate));
    right.SetCoefficients(BiquadCoefficients::Highpass(3000.0f, 0.7f, kRate));
    Biquad leftAlone = left, rightAlone = right;
    std::vector<float> paired = Interleaved(kFrames * kBlocks);
    std::vector<float> alone = paired;
    for (int block = 0; block < kBlocks; ++block) {
        float* frames = paired.data() + 2 * kFrames * block;
        StereoBiquad both(left, right);
        for (int i = 0; i < kFrames; ++i)
            both.ProcessFrameMixed(frames + 2 * i, dryGain, wetGain);
        both.StoreInto(left, right);
        float* reference = alone.data() + 2 * kFrames * block;
        for (int i = 0; i < kFrames; ++i) {
            reference[2 * i] = dryGain * reference[2 * i] + wetGain * leftAlone.Process(reference[2 * i]);
            reference[2 * i + 1] =
                dryGain * reference[2 * i + 1] + wetGain * rightAlone.Process(reference[2 * i + 1]);
        }
    }
    for (size_t i = 0; i < paired.size(); ++i)
        ASSERT_EQ(paired[i], alone[i]) << "sample " << i;
    // The states handed back go on as the lone filters do.
    EXPECT_EQ(left.Process(0.5f), leftAlone.Process(0.5f));
    EXPECT_EQ(right.Process(-0.5f), rightAlone.Process(-0.5f));
}

} // namespace
} // namespace oc
