#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "generators/codecs/AdpcmACodec.h"

namespace ostra {
namespace {

struct NibbleCase {
    int32_t acc;
    int32_t step;
    uint8_t code;
    int32_t expectedAcc;
    int32_t expectedStep;
};

TEST(AdpcmACodec, DecodeNibbleFollowsTheChip)
{
    const NibbleCase cases[] = {
        {0, 0, 0, 2, 0},            // smallest step; the index cannot go below 0
        {0, 0, 8, -2, 0},           // sign bit subtracts
        {0, 0, 7, 30, 9},           // (15 * 16) >> 3
        {0, 1, 0, 2, 0},            // 17 >> 3 floors
        {0, 10, 3, 35, 9},          // (7 * 41) >> 3 = 35
        {100, 48, 4, 1846, 48},     // largest step; the index cannot pass 48
        {2040, 0, 7, -2026, 9},     // 2070 wraps around to negative
        {-2040, 0, 15, 2026, 9},    // -2070 wraps around to positive
        {2047, 0, 0, -2047, 0},     // one past the top wraps to the bottom
    };
    for (const auto& c : cases) {
        int32_t acc = c.acc;
        int32_t step = c.step;
        AdpcmACodec::DecodeNibble(c.code, acc, step);
        EXPECT_EQ(acc, c.expectedAcc) << "acc " << c.acc << " step " << c.step << " code " << int(c.code);
        EXPECT_EQ(step, c.expectedStep) << "acc " << c.acc << " step " << c.step << " code " << int(c.code);
    }
}

struct EncodeCase {
    int32_t target;
    int32_t acc;
    int32_t step;
    uint8_t expectedCode;
};

TEST(AdpcmACodec, EncodeSamplePicksTheNearestWrappedValue)
{
    const EncodeCase cases[] = {
        {0, 0, 0, 0},        // +2 and -2 tie: the lower code wins
        {0, 2, 0, 8},        // back down to 0
        {30, 0, 0, 7},       // largest add reaches it exactly
        {-1000, 0, 0, 15},   // out of reach: the largest subtract
        {-2048, 2000, 48, 0}, // adding wraps to -1902, nearer than any subtract
        {2047, -2000, 48, 8}, // subtracting wraps to 1902
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdpcmACodec::EncodeSample(c.target, c.acc, c.step), c.expectedCode)
            << "target " << c.target << " acc " << c.acc << " step " << c.step;
}

TEST(AdpcmACodec, TargetValueRoundsAndClampsTo12Bits)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        float sample;
        int32_t target;
    } cases[] = {
        {1.0f, 2047}, {-1.0f, -2048}, {2.0f, 2047}, {-2.0f, -2048}, {0.5f, 1024},
        {0.5f / 2048, 1}, {-0.5f / 2048, -1}, {1.5f / 2048, 2}, {0.49f / 2048, 0},
        {std::nanf(""), 0}, {inf, 2047}, {-inf, -2048},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdpcmACodec::TargetValue(c.sample), c.target) << c.sample;
}

TEST(AdpcmACodec, SilenceEncodesAsAlternatingSmallestSteps)
{
    const std::vector<float> silence(64, 0.0f);
    const auto data = AdpcmACodec::Encode(silence);
    ASSERT_EQ(data.size(), 32u);
    for (const uint8_t byte : data)
        EXPECT_EQ(byte, 0x08);

    const auto decoded = AdpcmACodec::Decode(data);
    ASSERT_EQ(decoded.size(), 64u);
    for (size_t i = 0; i < decoded.size(); i++)
        EXPECT_EQ(decoded[i], i % 2 == 0 ? 2.0f / 2048 : 0.0f) << i;
}

TEST(AdpcmACodec, NaNInputEncodesAsSilence)
{
    const std::vector<float> nans(8, std::nanf(""));
    EXPECT_EQ(AdpcmACodec::Encode(nans), std::vector<uint8_t>(4, 0x08));
}

TEST(AdpcmACodec, DecodeTakesTheHighNibbleFirst)
{
    const std::vector<uint8_t> highSeven{0x70};
    EXPECT_EQ(AdpcmACodec::Decode(highSeven), (std::vector<float>{30.0f / 2048, 34.0f / 2048}));
    const std::vector<uint8_t> lowSeven{0x07};
    EXPECT_EQ(AdpcmACodec::Decode(lowSeven), (std::vector<float>{2.0f / 2048, 32.0f / 2048}));
}

TEST(AdpcmACodec, EveryCallStartsFromTheResetState)
{
    const std::vector<float> ramp{0.1f, 0.2f, 0.3f, 0.4f};
    EXPECT_EQ(AdpcmACodec::Encode(ramp), AdpcmACodec::Encode(ramp));
    const std::vector<uint8_t> data{0x77, 0x77};
    EXPECT_EQ(AdpcmACodec::Decode(data), AdpcmACodec::Decode(data));
}

// Once the step has grown, the fastest way from +1 to -1 is across the wrap of
// the 12-bit accumulator; the decoder must land on the same wrapped value.
TEST(AdpcmACodec, FullScaleSquareWaveCrossesEachEdgeThroughTheWrap)
{
    constexpr int halfPeriod = 40;
    std::vector<float> square;
    for (int i = 0; i < 8 * halfPeriod; i++)
        square.push_back((i / halfPeriod) % 2 == 0 ? 1.0f : -1.0f);

    const auto decoded = AdpcmACodec::Decode(AdpcmACodec::Encode(square));
    ASSERT_EQ(decoded.size(), square.size());
    for (int i = 2 * halfPeriod; i < int(square.size()); i++)
        EXPECT_NEAR(decoded[i], square[i], 8.0f / 2048) << "sample " << i;
}

} // namespace
} // namespace ostra
