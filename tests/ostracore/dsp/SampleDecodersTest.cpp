// The sample decoders against code sequences worked out by hand from the
// chips' published step tables.
#include <gtest/gtest.h>

#include <vector>

#include "dsp/AdpcmA.h"
#include "dsp/AdpcmB.h"
#include "dsp/Dpcm.h"
#include "dsp/Pcm7Bit.h"

namespace oc {
namespace {

struct NibbleCase {
    const char* name;
    std::vector<uint8_t> codes;
    std::vector<int> values; // accumulator after each code
};

void PrintTo(const NibbleCase& c, std::ostream* os)
{
    *os << c.name;
}

class AdpcmADecoderCases : public ::testing::TestWithParam<NibbleCase> {};

TEST_P(AdpcmADecoderCases, FollowsStepTableAndWraps)
{
    AdpcmADecoder decoder;
    decoder.Reset();
    const auto& c = GetParam();
    for (size_t i = 0; i < c.codes.size(); ++i)
        EXPECT_EQ(decoder.Decode(c.codes[i]), c.values[i]) << "code #" << i;
}

INSTANTIATE_TEST_SUITE_P(Sequences, AdpcmADecoderCases, ::testing::Values(
    // Silence is stored as 0, 8, 0, 8: the smallest step up and back down.
    NibbleCase{"Silence", {0, 8, 0, 8}, {2, 0, 2, 0}},
    // The largest code climbs the step table 9 entries at a time; the sixth
    // one overflows the 12-bit accumulator (3767 wraps to -329), the seventh
    // uses the clamped last step (1552).
    NibbleCase{"RisingWraps", {7, 7, 7, 7, 7, 7, 7}, {30, 99, 264, 655, 1581, -329, -1515}},
    NibbleCase{"Falling", {15, 15}, {-30, -99}},
    // Small codes walk the step index back down one entry at a time.
    NibbleCase{"StepIndexFalls", {7, 0, 0, 0, 0, 0, 0}, {30, 34, 38, 41, 44, 47, 49}}),
    [](const auto& info) { return info.param.name; });

TEST(AdpcmADecoder, ResetRestartsFromZero)
{
    AdpcmADecoder decoder;
    decoder.Decode(7);
    decoder.Decode(7);
    decoder.Reset();
    EXPECT_EQ(decoder.StepIndex(), 0);
    EXPECT_EQ(decoder.Decode(0), 2);
    EXPECT_FLOAT_EQ(decoder.DecodeFloat(8), 0.0f);
    EXPECT_FLOAT_EQ(decoder.DecodeFloat(0), 2.0f / 2048.0f);
}

class AdpcmBDecoderCases : public ::testing::TestWithParam<NibbleCase> {};

TEST_P(AdpcmBDecoderCases, AdaptsStepAndSaturates)
{
    AdpcmBDecoder decoder;
    decoder.Reset();
    const auto& c = GetParam();
    for (size_t i = 0; i < c.codes.size(); ++i)
        EXPECT_EQ(decoder.Decode(c.codes[i]), c.values[i]) << "code #" << i;
}

INSTANTIATE_TEST_SUITE_P(Sequences, AdpcmBDecoderCases, ::testing::Values(
    NibbleCase{"Silence", {0, 8, 0, 8}, {15, 0, 15, 0}},
    // Steps grow by 153/64 per code 7 until the accumulator saturates at
    // 32767 and the step at 24576; a large negative code then starts from
    // the saturated value.
    NibbleCase{"RisingSaturates", {7, 7, 7, 7, 7, 7, 7, 7, 15},
               {238, 806, 2163, 5406, 13159, 31693, 32767, 32767, -13313}},
    NibbleCase{"Falling", {15, 15}, {-238, -806}}),
    [](const auto& info) { return info.param.name; });

TEST(AdpcmBDecoder, StepNeverFallsBelowMinimum)
{
    AdpcmBDecoder decoder;
    decoder.Reset();
    for (int i = 0; i < 10; ++i)
        decoder.Decode(i % 2 ? 8 : 0);
    EXPECT_EQ(decoder.Step(), AdpcmBDecoder::kMinStep);
    EXPECT_FLOAT_EQ(decoder.DecodeFloat(0), 15.0f / 32768.0f);
}

TEST(AdpcmNibbles, HighNibbleFirst)
{
    const uint8_t data[] = {0x7F, 0x08};
    const uint8_t expected[] = {0x7, 0xF, 0x0, 0x8};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(AdpcmNibbleAt(data, i), expected[i]) << i;
}

struct DpcmCase {
    const char* name;
    int start;
    std::vector<uint8_t> bytes;
    std::vector<int> levelsBefore; // the sample values, one per bit
};

void PrintTo(const DpcmCase& c, std::ostream* os)
{
    *os << c.name;
}

class DpcmDecoderCases : public ::testing::TestWithParam<DpcmCase> {};

TEST_P(DpcmDecoderCases, LeastSignificantBitFirstAndClamped)
{
    const auto& c = GetParam();
    DpcmDecoder decoder(c.start);
    for (size_t i = 0; i < c.levelsBefore.size(); ++i) {
        EXPECT_EQ(decoder.Level(), c.levelsBefore[i]) << "bit #" << i;
        decoder.Decode(DpcmBitAt(c.bytes.data(), i));
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, DpcmDecoderCases, ::testing::Values(
    DpcmCase{"OneUpThenDown", 64, {0x01}, {64, 66, 64, 62, 60, 58, 56, 54}},
    DpcmCase{"Alternating", 64, {0x55}, {64, 66, 64, 66, 64, 66, 64, 66}},
    // Near the top a step up that would pass 127 is skipped.
    DpcmCase{"TopClamp", 124, {0xFF}, {124, 126, 126, 126, 126, 126, 126, 126}},
    DpcmCase{"BottomClamp", 3, {0x00}, {3, 1, 1, 1, 1, 1, 1, 1}},
    DpcmCase{"SecondByte", 10, {0x00, 0x03}, {10, 8, 6, 4, 2, 0, 0, 0, 0, 2, 4, 2}}),
    [](const auto& info) { return info.param.name; });

TEST(DpcmDecoder, StartLevelIsClampedToDacRange)
{
    EXPECT_EQ(DpcmDecoder(200).Level(), 127);
    EXPECT_EQ(DpcmDecoder(-5).Level(), 0);
}

TEST(Pcm7Bit, LevelsMapOntoUnitRange)
{
    EXPECT_FLOAT_EQ(Pcm7BitToFloat(0), -1.0f);
    EXPECT_FLOAT_EQ(Pcm7BitToFloat(127), 1.0f);
    EXPECT_FLOAT_EQ(Pcm7BitToFloat(64), 1.0f / 127.0f);
    EXPECT_FLOAT_EQ(DacLevelToFloat(64), 1.0f / 127.0f);
    // The top bit never reaches the 7-bit DAC.
    EXPECT_FLOAT_EQ(Pcm7BitToFloat(0x80 | 64), Pcm7BitToFloat(64));
}

} // namespace
} // namespace oc
