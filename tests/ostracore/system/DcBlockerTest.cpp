// The master's DC blocker must give each side the one-pole high-pass of that
// side alone, bit for bit, carry its state across blocks, flush tails that
// would turn denormal and keep a NaN rather than hide it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <algorithm>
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

uint32_t Bits(float x)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// Signals whose steps land on values the flush changes (tiny ones, and
// -0.0, which it makes +0.0) at places of their own in a block, or nowhere,
// and calls of every length: each side must match its reference to the bit,
// the sign of zero included, whatever run of the block the flush falls in.
TEST(DcBlocker, MatchesEachSideAloneToTheBitWhereverTheFlushFalls)
{
    struct Case {
        const char* name;
        std::function<float(int frame, int side)> signal;
    };
    const Case cases[] = {
        {"a tone on both sides", [](int i, int side) { return 0.4f * std::sin(0.013f * (i + 50 * side)); }},
        {"silence", [](int, int) { return 0.0f; }},
        {"negative zeros", [](int, int) { return -0.0f; }},
        {"zeros of both signs in turn", [](int i, int side) { return (i + side) % 3 == 0 ? -0.0f : 0.0f; }},
        {"a tone that stops dead",
         [](int i, int side) { return i < 45 + 7 * side ? 0.7f * std::cos(0.05f * i) : 0.0f; }},
        {"tiny steps now and then",
         [](int i, int side) { return i % 37 == 11 + side ? 1e-31f : i % 37 == 20 ? -1e-33f : 0.0f; }},
        {"a tone with a tiny value in one frame",
         [](int i, int side) { return i == 70 ? (side ? -1e-31f : 1e-32f) : 0.25f * std::sin(0.02f * i); }},
    };
    constexpr int kFrames = 200;
    const int lengths[] = {32, 1, 7, 33, 64, 100};
    for (const Case& c : cases)
        for (int length : lengths) {
            DcBlocker blocker;
            blocker.Configure(20.0f, kRate);
            const double pole = std::exp(-2.0 * 3.14159265358979323846 * 20.0f / kRate);
            ReferenceSide reference[2] = {{pole}, {pole}};
            std::vector<float> signal(2 * static_cast<size_t>(kFrames));
            for (int i = 0; i < kFrames; ++i)
                for (int side = 0; side < 2; ++side)
                    signal[2 * static_cast<size_t>(i) + side] = c.signal(i, side);
            std::vector<float> expected = signal;
            for (size_t i = 0; i < expected.size(); ++i)
                expected[i] = reference[i % 2].Process(expected[i]);
            for (int done = 0; done < kFrames; done += length)
                blocker.Process(signal.data() + 2 * done, std::min(length, kFrames - done));
            for (size_t i = 0; i < signal.size(); ++i)
                ASSERT_EQ(Bits(signal[i]), Bits(expected[i])) << c.name << ", calls of " << length << ", sample " << i;
        }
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
