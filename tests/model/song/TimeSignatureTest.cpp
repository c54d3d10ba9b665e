/*
 * Checks the tick arithmetic, comparison and stored form of time signatures, and the table that
 * maps quarter-note fractions to texts. Beat and bar lengths derive from the ticks per quarter
 * note passed in, 96 here. Support is a separate question, so unsupported signatures still give
 * lengths.
 */
#include <gtest/gtest.h>

#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/song/TimeSignature.h"

namespace ostra {
namespace {

TEST(TimeSignatureTest, TicksPerBeatAndBar)
{
    struct Case {
        uint8_t upper, lower;
        int32_t perBeat, perBar;
        bool supported;
    };
    // A beat is 96 * 4 / lower and a bar is upper beats: 6/8 gives 48 and 288. An upper number of
    // 20 is supported and 21 isn't; a lower of 3 is refused although its beat of 128 comes out
    // even.
    const Case cases[] = {
        {4, 4, 96, 384, true},  {3, 4, 96, 288, true},   {6, 8, 48, 288, true}, {7, 8, 48, 336, true},
        {5, 16, 24, 120, true}, {20, 16, 24, 480, true}, {1, 2, 192, 192, true}, {4, 3, 128, 512, false},
        {21, 4, 96, 2016, false},
    };
    for (const Case& c : cases) {
        const TimeSignature s(c.upper, c.lower);
        EXPECT_EQ(s.GetTicksPerBeat(96), c.perBeat) << s.ToString();
        EXPECT_EQ(s.GetTicksPerBar(96), c.perBar) << s.ToString();
        EXPECT_EQ(s.IsSupported(), c.supported) << s.ToString();
    }
    EXPECT_FALSE(TimeSignature(0, 4).IsSupported());
}

TEST(TimeSignatureTest, ValueSemantics)
{
    EXPECT_EQ(TimeSignature(), TimeSignature(4, 4, true));
    EXPECT_NE(TimeSignature(3, 4), TimeSignature(3, 8));
    EXPECT_EQ(TimeSignature(7, 8).ToString(), "7/8");
    EXPECT_FLOAT_EQ(TimeSignature(6, 8).QuarterNoteRatio(), 2.0f);
    // Swapped numbers must hash apart, so a plain sum of the two would not do.
    EXPECT_NE(TimeSignature(3, 4).GetHashCode(), TimeSignature(4, 3).GetHashCode());
}

TEST(TimeSignatureTest, SerializesAsTwoBytes)
{
    TimeSignature s(7, 16);
    // A signature needs nothing from a project, so null is enough for both buffers.
    ProjectSaveBuffer save(nullptr, ProjectBufferFlags::None);
    s.Serialize(save);
    EXPECT_EQ(save.GetBuffer(), (std::vector<uint8_t>{7, 16}));
    TimeSignature loaded;
    ProjectLoadBuffer load(nullptr, save.GetBufferSpan(), 20, ProjectBufferFlags::None);
    loaded.Serialize(load);
    EXPECT_EQ(loaded, s);
}

} // namespace
} // namespace ostra

#include "model/song/QuarterNoteFractions.h"

namespace ostra {
namespace {

TEST(TimeSignatureTest, ConvertsToAFraction)
{
    EXPECT_TRUE(TimeSignature(6, 8).ToRational().Equals(Rational(6, 8)));
}

TEST(QuarterNoteFractionsTest, TableIndicesAndTexts)
{
    EXPECT_EQ(QuarterNoteFractions::GetIndexForValue(Rational(1, 4)), QuarterNoteFractions::OneQuarterBeatIndex);
    EXPECT_EQ(QuarterNoteFractions::GetIndexForValue(Rational(1, 16)), QuarterNoteFractions::OneSixteenthBeatIndex);
    // A fraction that isn't in the table gives -1.
    EXPECT_EQ(QuarterNoteFractions::GetIndexForValue(Rational(3, 4)), -1);
    const auto& texts = QuarterNoteFractions::ValueStrings();
    EXPECT_EQ(texts[0], "1/64 \u2669");
    EXPECT_EQ(texts[17], "64 \u2669");
    const Rational one = QuarterNoteFractions::GetValueForString(texts[QuarterNoteFractions::OneBeatIndex]);
    EXPECT_TRUE(one.Equals(Rational(1, 1)));
    // Going from text to value to index must lead back to the start, which would fail if two
    // entries shared a value.
    for (int i = 0; i < QuarterNoteFractions::Count; ++i)
        EXPECT_EQ(QuarterNoteFractions::GetIndexForValue(QuarterNoteFractions::GetValueForString(texts[size_t(i)])), i);
}

} // namespace
} // namespace ostra
