/*
 * Pins down the small value types that parameters are passed and stored in: the typed value with
 * its conversions, equality, hash and text, the pair of controller id and parameter id, and the
 * 128-bit mask. Most checks build a value and read it back directly. The id pair also makes a
 * round trip through a save and a load buffer, where only the controller half may be remapped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/parameters/ControllerParamId.h"
#include "model/parameters/ParameterMask.h"
#include "model/parameters/ParameterValue.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"

namespace ostra {
namespace {

struct IntegerCase {
    float value;
    int32_t expected;
};

void PrintTo(const IntegerCase& c, std::ostream* os)
{
    *os << "value " << c.value;
}

class ParameterValueIntegerTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(ParameterValueIntegerTest, FloatRoundsHalfAwayFromZeroAndSaturates)
{
    const ParameterValue value(GetParam().value);
    EXPECT_EQ(value.Integer(), GetParam().expected) << GetParam().value;
    // The explicit cast has to agree with Integer().
    EXPECT_EQ(static_cast<int32_t>(value), GetParam().expected);
}

// 0.49999997f is the largest float below 0.5. Adding 0.5f to it rounds up to 1.0f, so rounding by
// adding a half and truncating would give 1 instead of 0. Values from 2^31 up, and infinity, stop
// at the largest int32, and NaN becomes 0. The minimum is written as -2147483647 - 1 because
// 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(Cases, ParameterValueIntegerTest,
                         testing::Values(IntegerCase{2.5f, 3}, IntegerCase{-2.5f, -3}, IntegerCase{0.5f, 1},
                                         IntegerCase{-0.5f, -1}, IntegerCase{0.49999997f, 0},
                                         IntegerCase{-0.49999997f, 0}, IntegerCase{1.4f, 1}, IntegerCase{-1.6f, -2},
                                         IntegerCase{std::numeric_limits<float>::quiet_NaN(), 0},
                                         IntegerCase{3.0e9f, 2147483647}, IntegerCase{2147483648.0f, 2147483647},
                                         IntegerCase{-3.0e9f, -2147483647 - 1},
                                         IntegerCase{std::numeric_limits<float>::infinity(), 2147483647},
                                         IntegerCase{-std::numeric_limits<float>::infinity(), -2147483647 - 1}));

TEST(ParameterValueTest, ReadersOfOtherTypes)
{
    EXPECT_EQ(ParameterValue(true).Float(), 1.0f);
    EXPECT_EQ(ParameterValue(false).Float(), 0.0f);
    EXPECT_EQ(ParameterValue(int32_t(7)).Float(), 7.0f);
    EXPECT_EQ(ParameterValue(true).Integer(), 1);
    // Text is not parsed as a number; it reads as 0.
    EXPECT_EQ(ParameterValue(std::string("x")).Integer(), 0);
    // The top bit is set, so the integer is negative and must still keep all 32 colour bits.
    EXPECT_EQ(ParameterValue(Color::FromArgb(int32_t(0x80102030))).Integer(), int32_t(0x80102030));
    EXPECT_EQ(ParameterValue(Color(1, 2, 3, 4)).Color(), Color(1, 2, 3, 4));
    EXPECT_EQ(ParameterValue("text").String(), "text");

    const ParameterValue defaulted;
    EXPECT_EQ(defaulted.Type(), ParameterType::Float);
    EXPECT_EQ(defaulted.Float(), 0.0f);
}

TEST(ParameterValueTest, EqualityAndHashFollowTheType)
{
    EXPECT_EQ(ParameterValue(0.0f), ParameterValue(-0.0f));
    // The two zeros compare equal although their bits differ, so hashing the raw bits would break
    // lookups in hash containers.
    EXPECT_EQ(ParameterValue(0.0f).GetHashCode(), ParameterValue(-0.0f).GetHashCode());
    const ParameterValue nan(std::numeric_limits<float>::quiet_NaN());
    // NaN differs even from itself, yet its hash is the same whatever the sign bit.
    EXPECT_NE(nan, nan);
    EXPECT_EQ(nan.GetHashCode(), ParameterValue(-std::numeric_limits<float>::quiet_NaN()).GetHashCode());
    // No conversion takes place between types, so an Integer 1 equals neither true nor 1.0f.
    EXPECT_NE(ParameterValue(int32_t(1)), ParameterValue(true));
    EXPECT_NE(ParameterValue(int32_t(1)), ParameterValue(1.0f));
    EXPECT_EQ(ParameterValue("a"), ParameterValue(std::string("a")));
    EXPECT_NE(ParameterValue("a"), ParameterValue("b"));
    EXPECT_EQ(ParameterValue(std::string()), ParameterValue(std::string()));
}

TEST(ParameterValueTest, ToStringPerType)
{
    // The text is short and not the exact stored value, which is about 0.100000001.
    EXPECT_EQ(ParameterValue(0.1f).ToString(), "0.1");
    EXPECT_EQ(ParameterValue(int32_t(-42)).ToString(), "-42");
    EXPECT_EQ(ParameterValue(true).ToString(), "True");
    EXPECT_EQ(ParameterValue(false).ToString(), "False");
    EXPECT_EQ(ParameterValue("abc").ToString(), "abc");
}

TEST(ControllerParamIdTest, TextEqualityAndEmptiness)
{
    // The controller id is decimal, the parameter id eight lower-case hex digits padded with
    // zeros: 0x1F gives 0000001f.
    EXPECT_EQ(ControllerParamId(123, 0x1F).ToString(), "123, 0000001f");
    EXPECT_EQ(ControllerParamId(-1, -1).ToString(), "-1, ffffffff");
    EXPECT_TRUE(ControllerParamId::Empty.IsEmpty());
    EXPECT_FALSE(ControllerParamId(0, 5).IsEmpty());
    EXPECT_EQ(ControllerParamId(4, 5), ControllerParamId(4, 5));
    EXPECT_NE(ControllerParamId(4, 5), ControllerParamId(5, 4));
    EXPECT_EQ(ControllerParamId(4, 5).GetHashCode(), ControllerParamId(4, 5).GetHashCode());
}

TEST(ControllerParamIdTest, ControllerIdIsRemappedWhenReadParamIdIsNot)
{
    // Both halves are 10, so a remap that also touched the parameter id would show up as 77, 77.
    ControllerParamId original(10, 10);
    ProjectSaveBuffer save(nullptr, ProjectBufferFlags::None);
    original.Serialize(save);
    ASSERT_EQ(save.GetBufferSpan().size(), 8u);

    ProjectLoadBuffer load(nullptr, save.GetBufferSpan(), ProjectBuffer::CurrentVersion, ProjectBufferFlags::Clipboard);
    // The mapping has to be in place before the read, since the id is replaced while it is loaded.
    load.RemapId(10, 77);
    ControllerParamId read;
    read.Serialize(load);
    EXPECT_EQ(read, ControllerParamId(77, 10));
}

TEST(ParameterMaskTest, BitsLiveInTwoWordsAndRangeIsChecked)
{
    ParameterMask mask;
    for (int n : {0, 63, 64, 127})
        EXPECT_FALSE(mask.Get(n));
    mask.Set(64, true);
    // Bits 0 and 64 have the same position within their words, so setting one must not show up in
    // the other.
    EXPECT_TRUE(mask.Get(64));
    EXPECT_FALSE(mask.Get(0));
    mask.SetAll(true);
    EXPECT_TRUE(mask.Get(127));
    mask.Set(127, false);
    EXPECT_FALSE(mask.Get(127));
    EXPECT_TRUE(mask.Get(126));
    // Valid indices run from 0 to 127.
    EXPECT_THROW(mask.Get(128), std::out_of_range);
    EXPECT_THROW(mask.Set(-1, true), std::out_of_range);
}

} // namespace
} // namespace ostra
