#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "generators/codecs/AdpcmBCodec.h"
#include "generators/codecs/SignalMeasure.h"

namespace ostra {
namespace {

struct NibbleCase {
    int32_t acc;
    int32_t step;
    uint8_t code;
    int32_t expectedAcc;
    int32_t expectedStep;
};

TEST(AdpcmBCodec, DecodeNibbleFollowsTheChip)
{
    const NibbleCase cases[] = {
        {0, 127, 0, 15, 127},              // 127 / 8; the step cannot shrink below 127
        {0, 127, 8, -15, 127},             // sign bit subtracts
        {0, 127, 7, 238, 303},             // 127 * 15 / 8, step 127 * 153 / 64
        {0, 200, 1, 75, 178},              // 200 * 3 / 8, step 200 * 57 / 64
        {0, 1000, 4, 1125, 1203},          // 1000 * 9 / 8, step 1000 * 77 / 64
        {100, 500, 13, -587, 796},         // sign and magnitude 5: 500 * 11 / 8
        {32700, 24576, 7, 32767, 24576},   // saturates at the top; step stays at most 24576
        {-32700, 24576, 15, -32768, 24576}, // saturates at the bottom
    };
    for (const auto& c : cases) {
        int32_t acc = c.acc;
        int32_t step = c.step;
        AdpcmBCodec::DecodeNibble(c.code, acc, step);
        EXPECT_EQ(acc, c.expectedAcc) << "acc " << c.acc << " step " << c.step << " code " << int(c.code);
        EXPECT_EQ(step, c.expectedStep) << "acc " << c.acc << " step " << c.step << " code " << int(c.code);
    }
}

struct EncodeCase {
    int32_t value;
    int32_t predictor;
    int32_t step;
    uint8_t expectedCode;
};

TEST(AdpcmBCodec, EncodeSampleQuantisesFourTimesTheDifference)
{
    const EncodeCase cases[] = {
        {0, 0, 127, 0},            // no difference still codes as growth
        {0, 15, 127, 8},           // below the predictor: sign bit
        {32, 0, 128, 1},           // 4 * 32 / 128 is exactly 1
        {31, 0, 128, 0},           // just below
        {-32, 0, 128, 9},
        {1000, 0, 127, 7},         // magnitude is capped at 7
        {-1000, 0, 127, 15},
        {32767, -32768, 127, 7},   // the widest difference does not overflow
        {-32768, 32767, 127, 15},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdpcmBCodec::EncodeSample(c.value, c.predictor, c.step), c.expectedCode)
            << "value " << c.value << " predictor " << c.predictor << " step " << c.step;
}

TEST(AdpcmBCodec, InputValueScalesClampsAndTruncates)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        float sample;
        int32_t value;
    } cases[] = {
        {1.0f, 32767}, {-1.0f, -32767}, {2.0f, 32767}, {-2.0f, -32768}, {0.5f, 16383},
        {-0.5f, -16383}, {1.0f / 65535, 0}, {std::nanf(""), 0}, {inf, 32767}, {-inf, -32768},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdpcmBCodec::InputValue(c.sample), c.value) << c.sample;
}

TEST(AdpcmBCodec, SilenceEncodesAsAlternatingSmallestSteps)
{
    const std::vector<float> silence(64, 0.0f);
    const auto data = AdpcmBCodec::Encode(silence);
    ASSERT_EQ(data.size(), 32u);
    for (const uint8_t byte : data)
        EXPECT_EQ(byte, 0x08);

    const auto decoded = AdpcmBCodec::Decode(data);
    ASSERT_EQ(decoded.size(), 64u);
    for (size_t i = 0; i < decoded.size(); i++)
        EXPECT_EQ(decoded[i], i % 2 == 0 ? 15.0f / 32768 : 0.0f) << i;
}

TEST(AdpcmBCodec, DecodeTakesTheHighNibbleFirst)
{
    const std::vector<uint8_t> highSeven{0x70};
    EXPECT_EQ(AdpcmBCodec::Decode(highSeven), (std::vector<float>{238.0f / 32768, 275.0f / 32768}));
    const std::vector<uint8_t> lowSeven{0x07};
    EXPECT_EQ(AdpcmBCodec::Decode(lowSeven), (std::vector<float>{15.0f / 32768, 253.0f / 32768}));
}

// A full-scale square wave drives the predictor into the clamps. If the
// encoder's predictor drifted from the chip's saturated accumulator, the
// decoded wave would keep an offset once the input falls silent.
TEST(AdpcmBCodec, FullScaleSquareWaveLeavesNoOffsetAfterTheClip)
{
    constexpr int halfPeriod = 40;
    std::vector<float> input;
    for (int i = 0; i < 10 * halfPeriod; i++)
        input.push_back((i / halfPeriod) % 2 == 0 ? 1.0f : -1.0f);
    const size_t squareLength = input.size();
    input.resize(squareLength + 400, 0.0f);

    const auto decoded = AdpcmBCodec::Decode(AdpcmBCodec::Encode(input));
    ASSERT_EQ(decoded.size(), input.size());

    float highest = 0.0f;
    float lowest = 0.0f;
    for (size_t i = 0; i < squareLength; i++) {
        highest = std::max(highest, decoded[i]);
        lowest = std::min(lowest, decoded[i]);
    }
    EXPECT_EQ(highest, 32767.0f / 32768);
    EXPECT_EQ(lowest, -1.0f);

    const std::span<const float> tail = std::span<const float>(decoded).subspan(squareLength + 100);
    EXPECT_NEAR(test::Mean(tail), 0.0, 16.0 / 32768);
    for (const float x : tail)
        EXPECT_LE(std::abs(x), 15.0f / 32768);
}

} // namespace
} // namespace ostra
