// The master's DC blocker must give each side the one-pole high-pass of that
// side alone, bit for bit, carry its state across blocks, flush tails that
// would turn denormal and keep a NaN rather than hide it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "system/DcBlocker.h"

namespace oc {
namespace {

constexpr float kRate = 48000.0f;

// The filter one side at a time, as its sums are written down.
struct ReferenceSide {
    double pole, lastIn = 0.0, lastOut = 0.0;
    float Process(float sample)
    {
        const double x = sample;
        double y = x - lastIn + pole * lastOut;
        if (std::fabs(y) < 1e-30)
            y = 0.0;
        lastIn = x;
        lastOut = y;
        return static_cast<float>(y);
    }
};

TEST(DcBlocker, MatchesEachSideAloneBitForBit)
{
    constexpr int kFrames = 32, kBlocks = 20;
    DcBlocker blocker;
    blocker.Configure(20.0f, kRate);
    const double pole = std::exp(-2.0 * 3.14159265358979323846 * 20.0f / kRate);
    ReferenceSide left{pole}, right{pole};
    std::vector<float> signal(2 * kFrames * kBlocks);
    for (size_t i = 0; i < signal.size() / 2; ++i) {
        signal[2 * i] = 0.3f + 0.5f * std::sin(0.01f * static_cast<float>(i));
        // A right side that falls to tiny values, then to zero.
        signal[2 * i + 1] = i < 100 ? -0.8f : i < 300 ? 1e-32f : 0.0f;
    }
    std::vector<float> expected = signal;
    for (size_t i = 0; i < expected.size() / 2; ++i) {
        expected[2 * i] = left.Process(expected[2 * i]);
        expected[2 * i + 1] = right.Process(expected[2 * i + 1]);
    }
    for (int block = 0; block < kBlocks; ++block)
        blocker.Process(signal.data() + 2 * kFrames * block, kFrames);
    for (size_t i = 0; i < signal.size(); ++i)
        ASSERT_EQ(signal[i], expected[i]) << "sample " << i;
}

TEST(DcBlocker, KeepsANaNInsteadOfFlushingIt)
{
    DcBlocker blocker;
    blocker.Configure(20.0f, kRate);
    float frame[2] = {std::numeric_limits<float>::quiet_NaN(), 0.5f};
    blocker.Process(frame, 1);
    EXPECT_TRUE(std::isnan(frame[0]));
    EXPECT_EQ(frame[1], 0.5f);
}

} // namespace
} // namespace oc
