/*
 * These tests cover the path between a float and the text a user sees or types. A formatter scales
 * and rounds the value and builds its text for a mode, while TryParse reads typed text, undoes the
 * scale and may quantize the result. Shown text rounds halves away from zero but quantized values
 * round halves to even, so the two can differ by one step. The last tests check the rounding,
 * number pattern and placeholder functions in the text namespace directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/formatters/IntegerFormatterLambda.h"
#include "platform/formatters/ScaledVolumeFormatter.h"
#include "platform/formatters/StringFormatters.h"
#include "platform/text/CompositeFormat.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/Rounding.h"

namespace ostra {
namespace {

using Mode = StringFormatMode;

// The English texts the formatters show; the language-file tests check that
// the shipped file gives these same texts.
class FormatterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The labels are static members shared by all formatters of a class, so they must be set
        // before the first Format call that shows a unit or word. The tests without this fixture
        // use formatters that need none of them.
        FrequencyFormatter::HertzLabel = LocalizedString("{0} Hz");
        FrequencyMaxFormatter::MaxLabel = LocalizedString("Max");
        FrequencyFloatFormatter::HertzLabel = LocalizedString("{0} Hz");
        SecondsFormatter::SecondFormat = LocalizedString("{0} sec");
        SecondsFormatter::MillisecondFormat = LocalizedString("{0} ms");
        SecondsFormatter::SecondCompactFormat = LocalizedString("{0}s");
        SecondsFormatter::MillisecondCompactFormat = LocalizedString("{0}ms");
        PanFormatter::LeftLabel = LocalizedString("Left");
        PanFormatter::CenterLabel = LocalizedString("Center");
        PanFormatter::RightLabel = LocalizedString("Right");
        ResonanceFormatter::BandwidthFormat = LocalizedString("{0} ({1} octaves)");
    }
};

struct FormatCase {
    // Points to one of the shared static formatters; the case does not own it.
    const StringFormatter* formatter;
    float value;
    // Edit gives the bare number that is put into an input field, without unit or extra text.
    // Display is the fullest form, and Grid is often a shorter one.
    Mode mode;
    const char* expected;
};

TEST_F(FormatterTest, FormatsTheExpectedCases)
{
    // A gain of 0.5 is 20 * log10(0.5) = -6.02 dB, and a gain of 0 shows the floor of -60 dB
    // because its logarithm has no finite value. A small negative that rounds to zero loses its
    // minus: -0.001 shows 0.00, and the cents formatter shows +0.00. 1.005f is stored slightly
    // below 1.005 but must show 1.01, as if it were exact. For a resonance of 0.7071 the bandwidth
    // is 2 / ln 2 * asinh(1 / (2 * 0.7071)), about 1.900 octaves.
    const FormatCase cases[] = {
        {&StringFormatters::GainFormatter, 0.5f, Mode::Display, "50% (-6.0 dB)"},
        {&StringFormatters::GainFormatter, 0.0f, Mode::Display, "0% (-60.0 dB)"},
        {&StringFormatters::GainFormatter, 1.0f, Mode::Display, "100% (+0.0 dB)"},
        {&StringFormatters::GainFormatter, 2.0f, Mode::Display, "200% (+6.0 dB)"},
        {&StringFormatters::GainFormatter, 0.5f, Mode::Grid, "50%"},
        {&StringFormatters::GainFormatter, 0.5f, Mode::Edit, "50.000"},
        {&StringFormatters::GainFormatter, 12.345f, Mode::Edit, "1,234.500"},
        {&StringFormatters::PanFormatter, -0.25f, Mode::Display, "-25% (Left)"},
        {&StringFormatters::PanFormatter, 0.0f, Mode::Display, "0% (Center)"},
        {&StringFormatters::PanFormatter, 1.0f, Mode::Display, "100% (Right)"},
        {&StringFormatters::PanFormatter, -0.25f, Mode::Edit, "-25"},
        {&StringFormatters::PanFormatter, 0.5f, Mode::Grid, "50%"},
        {&StringFormatters::CentsFormatter, 0.0f, Mode::Display, "+0 Cents"},
        {&StringFormatters::CentsFormatter, -0.5f, Mode::Display, "-50 Cents"},
        {&StringFormatters::CentsFormatter, 0.25f, Mode::Display, "+25 Cents"},
        {&StringFormatters::CentsFormatter, -0.5f, Mode::Grid, "-50c"},
        {&StringFormatters::CentsFormatter, -0.5f, Mode::Edit, "-50"},
        {&StringFormatters::CentsFractionFormatter, 0.1234f, Mode::Display, "+12.34 Cents"},
        {&StringFormatters::CentsFractionFormatter, -0.5f, Mode::Grid, "-50.00c"},
        {&StringFormatters::CentsFractionFormatter, -0.00001f, Mode::Edit, "+0.00"},
        {&StringFormatters::FloatFormatter0, 2.5f, Mode::Display, "3"},
        {&StringFormatters::FloatFormatter0, -0.4f, Mode::Display, "0"},
        {&StringFormatters::FloatFormatter2, -0.001f, Mode::Grid, "0.00"},
        {&StringFormatters::FloatFormatter2, 1.005f, Mode::Display, "1.01"},
        {&StringFormatters::FloatFormatter3, 0.1f, Mode::Edit, "0.100"},
        {&StringFormatters::FloatFormatterAuto, 0.1f, Mode::Display, "0.1"},
        {&StringFormatters::FloatFormatterAuto, 123.456f, Mode::Display, "123.456"},
        {&StringFormatters::FloatFormatterAuto, 1e7f, Mode::Display, "1E+07"},
        {&StringFormatters::FrequencyFormatter, 440.5f, Mode::Display, "441 Hz"},
        {&StringFormatters::FrequencyFormatter, 440.5f, Mode::Edit, "441"},
        {&StringFormatters::FrequencyMaxFormatter, 0.0f, Mode::Display, "Max"},
        {&StringFormatters::FrequencyMaxFormatter, 20.0f, Mode::Grid, "20 Hz"},
        {&StringFormatters::FrequencyFloatFormatter, 440.1234f, Mode::Display, "440.123 Hz"},
        {&StringFormatters::SecondsFormatter, 0.25f, Mode::Display, "250 ms"},
        {&StringFormatters::SecondsFormatter, 1.5f, Mode::Display, "1.500 sec"},
        {&StringFormatters::SecondsFormatter, 1234.5f, Mode::Grid, "1,234.500 sec"},
        {&StringFormatters::SecondsCompactFormatter, 1.5f, Mode::Display, "1.5s"},
        {&StringFormatters::SecondsCompactFormatter, 0.25f, Mode::Grid, "250ms"},
        {&StringFormatters::SecondsFormatter, 1.5f, Mode::Edit, "1.500"},
        {&StringFormatters::PercentFormatter, 0.5f, Mode::Display, "50%"},
        {&StringFormatters::PercentFormatter, 0.5f, Mode::Edit, "50"},
        {&StringFormatters::PercentFormatter1, 0.1234f, Mode::Display, "12.3%"},
        {&StringFormatters::PercentFormatter1, 0.1234f, Mode::Edit, "12.3"},
        {&StringFormatters::ResonanceFormatter, 0.7071f, Mode::Display, "0.707 (1.900 octaves)"},
        {&StringFormatters::ResonanceFormatter, 0.7071f, Mode::Edit, "0.707"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(c.formatter->Format(c.value, c.mode), c.expected) << "value " << c.value;
}

TEST_F(FormatterTest, ParsesTypedTextWithScaleAndQuantize)
{
    float value = -1;
    // Percent formatters read the typed number as a percentage, so 50 becomes 0.5.
    EXPECT_TRUE(StringFormatters::GainFormatter.TryParse("50", value));
    EXPECT_FLOAT_EQ(value, 0.5f);
    // The fraction is worked out before the scale is applied: 1/2 is 0.5 percent, or 0.005. It is
    // not rounded to a whole percent, although the edit text shows none of its decimals.
    EXPECT_TRUE(StringFormatters::PanFormatter.TryParse("1/2", value));
    EXPECT_FLOAT_EQ(value, 0.005f);
    EXPECT_TRUE(StringFormatters::FrequencyFormatter.TryParse("440.4", value));
    EXPECT_EQ(value, 440.0f);
    EXPECT_TRUE(StringFormatters::FrequencyFormatter.TryParse("440.5", value));
    // The same 440.5 is shown as 441 Hz, so typing a half and displaying a half give different
    // whole numbers.
    EXPECT_EQ(value, 440.0f) << "quantizing rounds halves to even";
    // Surrounding spaces and the thousands comma are accepted; the edit text itself contains such
    // commas.
    EXPECT_TRUE(StringFormatters::FloatFormatterAuto.TryParse("  1,000.5 ", value));
    EXPECT_EQ(value, 1000.5f);
    EXPECT_TRUE(StringFormatters::FloatFormatterAuto.TryParse("-2.5e2", value));
    EXPECT_EQ(value, -250.0f);
    EXPECT_TRUE(StringFormatters::FloatFormatter2.TryParse("1.23456", value));
    EXPECT_FLOAT_EQ(value, 1.23f);
}

TEST_F(FormatterTest, RejectsUnreadableAndNonFiniteText)
{
    // Besides malformed text, the list holds well-formed input without a usable result: division
    // by zero, written infinities and NaN, and 1e40, which is too large for a float.
    const char* bad[] = {"", "abc", "1/2/3", "1/", "/2", "0/0", "1/0", "inf", "-Infinity", "NaN", "1e40", "1.2.3", "--1"};
    for (const char* text : bad) {
        // The start value of 7 shows that a failed parse overwrites the output with 0. A caller
        // that wants to keep its old value must parse into a temporary.
        float value = 7;
        EXPECT_FALSE(StringFormatters::FloatFormatterAuto.TryParse(text, value)) << text;
        EXPECT_EQ(value, 0.0f) << text;
    }
    float value = 7;
    EXPECT_FALSE(StringFormatters::FrequencyFormatter.TryParse("1/2", value)) << "fractions need decimals";
}

TEST_F(FormatterTest, ParsingTheEditTextGivesTheValueBack)
{
    const StringFormatter* formatters[] = {
        &StringFormatters::GainFormatter,       &StringFormatters::PanFormatter,
        &StringFormatters::CentsFormatter,      &StringFormatters::CentsFractionFormatter,
        &StringFormatters::PercentFormatter,    &StringFormatters::PercentFormatter1,
        &StringFormatters::FloatFormatter0,     &StringFormatters::FloatFormatter1,
        &StringFormatters::FloatFormatter2,     &StringFormatters::FloatFormatter3,
        &StringFormatters::FloatFormatterAuto,  &StringFormatters::FrequencyFormatter,
        &StringFormatters::FrequencyFloatFormatter, &StringFormatters::SecondsFormatter,
        &StringFormatters::ResonanceFormatter,
    };
    // Values every edit text shows exactly come back exactly.
    for (const StringFormatter* formatter : formatters) {
        // These values survive even the formatters without decimals. With gain, 440 becomes
        // 44,000.000, so parsing has to cope with the commas that formatting adds, and with the
        // leading plus of the cents formatters.
        for (float value : {0.0f, -1.0f, 1.0f, 3.0f, 440.0f}) {
            const std::string text = formatter->Format(value, Mode::Edit);
            float parsed = 0;
            ASSERT_TRUE(formatter->TryParse(text, parsed)) << text;
            EXPECT_FLOAT_EQ(parsed, value) << text;
        }
    }
    // Any other value reads back as the value its text shows.
    for (const StringFormatter* formatter : formatters) {
        for (float value : {0.125f, -0.3333f, 12.3456f, 1234.5678f}) {
            const std::string text = formatter->Format(value, Mode::Edit);
            float parsed = 0;
            ASSERT_TRUE(formatter->TryParse(text, parsed)) << text;
            // Digits are lost here, so the texts are compared and not the values. With two
            // decimals 12.3456 shows as 12.35, which parses to 12.35 and shows as 12.35 again.
            EXPECT_EQ(formatter->Format(parsed, Mode::Edit), text);
        }
    }
}

TEST(ScaledVolumeFormatterTest, ShowsAndQuantizesVolumeSteps)
{
    // The volume range from 0 to 1 is divided into 15 steps, so step n stands for n / 15.
    const ScaledVolumeFormatter formatter(15);
    EXPECT_EQ(formatter.Format(0.5f, Mode::Display), "8"); // 7.5 rounds away from zero
    // Both rounding rules turn 7.5 into 8, because 8 is the even neighbour. This input therefore
    // cannot tell them apart; the rounding test further down does.
    EXPECT_FLOAT_EQ(formatter.Quantize(0.5f), 8.0f / 15.0f); // 7.5 rounds to even
    float value = 0;
    EXPECT_TRUE(formatter.TryParse("7", value));
    EXPECT_FLOAT_EQ(value, 7.0f / 15.0f);
    EXPECT_FALSE(formatter.TryParse("7/2", value));
}

TEST(IntegerFormatterLambdaTest, ShowsNoteNamesAndEditsTheNumber)
{
    static const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const IntegerFormatterLambda formatter([](int note) { return names[note % 12] + std::to_string(note / 12); });
    // The value is cut to an integer and not rounded: 61.9 becomes 61. Then 61 % 12 = 1 picks C#
    // and 61 / 12 = 5 gives the octave, while rounding to 62 would show D5.
    EXPECT_EQ(formatter.Format(61.9f, Mode::Display), "C#5");
    EXPECT_EQ(formatter.Format(61.9f, Mode::Edit), "61");
    // The function is used for Display only; the grid shows the plain number.
    EXPECT_EQ(formatter.Format(61.9f, Mode::Grid), "61");
}

TEST(FloatFormatterTest, MoreThanSixDigitsIsAnError)
{
    // Construction accepts the digit count, and the error comes from the first use, so a wrong
    // count goes unnoticed until something is formatted or quantized.
    const FloatFormatter formatter(7);
    EXPECT_THROW(formatter.Format(1.0f, Mode::Display), std::out_of_range);
    EXPECT_THROW(formatter.Quantize(1.0f), std::out_of_range);
    EXPECT_EQ(FloatFormatter(1, " dB").Format(-3.04f, Mode::Display), "-3.0 dB");
    // The suffix belongs to Display alone.
    EXPECT_EQ(FloatFormatter(1, " dB").Format(-3.04f, Mode::Grid), "-3.0");
}

TEST(FormatterRoundingTest, HalvesAwayForShownHalvesEvenForQuantized)
{
    struct Case { float x; float away; float even; };
    // 2.5 and -2.5 separate the two rules, while 3.5 gives 4 under both. 0.49999997f catches the
    // shortcut of adding 0.5 and taking the floor: in float arithmetic that sum becomes 1, so the
    // result would be 1 instead of 0.
    const Case cases[] = {{2.5f, 3, 2}, {3.5f, 4, 4}, {-2.5f, -3, -2}, {0.49999997f, 0, 0}, {1.4f, 1, 1}, {-0.6f, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(text::RoundHalfAway(c.x), c.away) << c.x;
        EXPECT_EQ(text::RoundHalfEven(c.x), c.even) << c.x;
    }
    // Converting an out-of-range float or a NaN to an integer with a plain cast is undefined in
    // C++, so these inputs need results of their own: the nearest limit, or 0 for NaN.
    EXPECT_EQ(text::SaturatingToInt32(3e9f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(text::SaturatingToInt32(std::nanf("")), 0);
    EXPECT_EQ(text::SaturatingToInt32(-3e9f), std::numeric_limits<int32_t>::min());
}

TEST(FormatterNumberFormatTest, CustomAndStandardPatterns)
{
    struct Case { double value; const char* format; const char* expected; };
    // With one section a negative that rounds to zero keeps its minus, so -0.001 gives -0.00. With
    // separate sections the rounded value picks the section, so -0.04 under +0.0;-0.0 gives +0.0.
    // 999.9996 carries into a new digit and becomes 1000.000. The general format G changes to an
    // exponent between 0.0001 and 0.00001.
    const Case cases[] = {
        {0.125, "0.00", "0.13"},   {-0.125, "0.00", "-0.13"}, {-0.001, "0.00", "-0.00"},
        {5, "+0;-#", "+5"},        {-5, "+0;-#", "-5"},       {0, "+0;-#", "+0"},
        {-0.04, "+0.0;-0.0", "+0.0"}, {0, "+0.00;-0.00;+0.00", "+0.00"},
        {1234567.891, "N3", "1,234,567.891"}, {-0.5, "N0", "-1"}, {999.9996, "0.000", "1000.000"},
        {0.0001, "G", "0.0001"},  {0.00001, "G", "1E-05"},   {42, "D", "42"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::FormatNumber(c.value, c.format), c.expected) << c.value << " " << c.format;
    EXPECT_EQ(text::FormatNumber(int64_t{-7}, "+0;-#"), "-7");
    // Widened to double, 0.3f is about 0.3000000119, so floats need their own handling to keep
    // those extra digits out of the text.
    EXPECT_EQ(text::FormatNumber(0.3f), "0.3") << "floats show their shortest digits";
}

TEST(FormatterCompositeTest, PlaceholdersAlignmentAndMalformedFormats)
{
    // There are three arguments, so {2} is the last valid placeholder and {3} below is out of
    // range.
    const text::FormatArg args[] = {3, "x", 1.5};
    EXPECT_EQ(text::TryFormatComposite("{0}-{1}-{2:0.00}", args), "3-x-1.50");
    // Doubled braces stand for literal ones, so this reads as a literal brace, the placeholder {0}
    // and another literal brace.
    EXPECT_EQ(text::TryFormatComposite("{{{0}}}", args), "{3}");
    // A positive width pads on the left and a negative one on the right.
    EXPECT_EQ(text::TryFormatComposite("[{1,3}][{1,-3}]", args), "[  x][x  ]");
    // A malformed format gives an empty optional and no partial text, so the caller has to handle
    // the missing result.
    for (const char* bad : {"{", "{0", "}", "{3}", "{a}", "{-1}", "{0,x}"})
        EXPECT_FALSE(text::TryFormatComposite(bad, args).has_value()) << bad;
}

} // namespace
} // namespace ostra
