/*
 * Checks the fraction type's comparison, arithmetic, text form and handling of zero denominators.
 * Two kinds of equality run through the tests: the operators compare values, while Equals compares
 * numerator and denominator as stored, and so also proves that a result is in lowest terms.
 */
#include <gtest/gtest.h>

#include "platform/Rational.h"

using ostra::Rational;

TEST(Rational, EqualitySimplifiesWhileEqualsComparesFields)
{
    EXPECT_TRUE(Rational(2, 4) == Rational(1, 2));
    EXPECT_FALSE(Rational(2, 4) != Rational(1, 2));
    EXPECT_FALSE(Rational(2, 4).Equals(Rational(1, 2)));
    EXPECT_TRUE(Rational(3, 4) != Rational(1, 2));
    // The numerator goes into the upper half: 3 * 65536 + 4 = 196612.
    EXPECT_EQ(Rational(3, 4).GetHashCode(), (3 << 16) | 4);
    EXPECT_TRUE(Rational::One.Equals(Rational(1, 1)));
}

TEST(Rational, ArithmeticAndText)
{
    EXPECT_EQ(Rational(3, 1).ToString(), "3");
    EXPECT_EQ(Rational(3, 4).ToString(), "3/4");
    EXPECT_EQ(Rational(-3, 4).ToString(), "-3/4");
    // Equals would refuse 2/4 here, so the product has to arrive as 1/2.
    EXPECT_TRUE((Rational(1, 4) * 2).Equals(Rational(1, 2)));
    EXPECT_TRUE((Rational(1, 2) / 3).Equals(Rational(1, 6)));
    EXPECT_FLOAT_EQ(Rational(3, 4).ToFloat(), 0.75f);
}

TEST(Rational, NegativeValuesKeepTheirSize)
{
    // -2/4 once simplified to 0/1, which made it equal to every other negative.
    EXPECT_TRUE(Rational(-2, 4).Simplify().Equals(Rational(-1, 2)));
    EXPECT_FALSE(Rational(-2, 4) == Rational(-1, 4));
    EXPECT_TRUE(Rational(-2, 4) == Rational(-1, 2));
}

TEST(Rational, ZeroDenominatorFromAFileIsRefused)
{
    // Stored values are refused through an empty optional, so a loader has to check before using
    // one.
    EXPECT_FALSE(Rational::FromStored(1, 0).has_value());
    EXPECT_FALSE(Rational::FromStored(0, 0).has_value());
    ASSERT_TRUE(Rational::FromStored(1, 30).has_value());
    EXPECT_TRUE(Rational::FromStored(1, 30)->Equals(Rational(1, 30)));
    // A value built in code with a zero denominator still does not crash.
    EXPECT_EQ(Rational(5, 0).ToFloat(), 0.0f);
    // Both conversions give 0 where a plain float division would give infinity for 5/0 and NaN for
    // 0/0.
    EXPECT_EQ(Rational(0, 0).ToFloat(), 0.0f);
}
