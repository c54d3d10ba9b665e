/*
 * Checks the text that FM parameters show to the user and the picture lists behind their
 * drop-downs. Each row of a case table names a parameter set, an id and a value; the test looks up
 * the entry and formats the value in three modes, of which only Display adds a unit or meaning.
 * The same ids are looked up in the tables of different chips, because a chip can format a shared
 * id in its own way. The fixture loads the English texts before the first test, and the expected
 * strings depend on them.
 */
#include <gtest/gtest.h>

#include <string>

#include "generators/ym/YM2612FMGenerator.h"
#include "generators/ym/YM3812FMGenerator.h"
#include "generators/ym/YMF262FMGenerator.h"
#include "generators/ym/YMFMGeneratorParameters.h"
#include "generators/ym/YMGeneratorParameters.h"
#include "model/parameters/ParameterSet.h"
#include "platform/localization/Localization.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

using P = YMFMGeneratorParameters;

class YMFMFormatters : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Runs once for the suite. The path starts from the source directory macro, so the result
        // does not depend on the directory the tests are started in.
        Localization::InitializeWith(std::string(OSTRA_SOURCE_DIR) + "/Localization", "ENG", "");
    }
};

// One expected display text: the value is formatted by the entry that set holds under id. The sets
// are static tables, so the plain pointers stay valid.
struct FormatCase {
    const ParameterSet* set;
    int32_t id;
    int32_t value;
    const char* text; // null: the "off" text
};

TEST_F(YMFMFormatters, DisplayTextsOfTheSharedAndKindTables)
{
    // Null texts below are compared with the literal "Off", so a missing or different translation
    // stops the test here and not in many separate rows.
    ASSERT_EQ(YMGeneratorParameters::OffLabel.Value(), "Off");
    const ParameterSet* opn2 = &YM2612FMGenerator::StaticParameters();
    const ParameterSet* opl2 = &YM3812FMGenerator::StaticParameters();
    const ParameterSet* opl3 = &YMF262FMGenerator::StaticParameters();
    // Levels are attenuation in steps of 0.75 dB: 12 gives -9 and 127 gives -95.25. Detune values
    // above 4 are negative, so 6 shows -2 and 7 shows -3, while both 0 and 4 mean no detune.
    // Feedback doubles with each step, from half of pi at 4 to four pi at 7. Ratios are not linear
    // either: 0 is a half, and both 14 and 15 give 15. The escaped bytes are pi in UTF-8.
    const FormatCase cases[] = {
        {opn2, P::Level[0], 12, "12 (-9 dB)"},
        {opn2, P::Level[3], 1, "1 (-0.75 dB)"},
        {opn2, P::Level[1], 127, "127 (-95.25 dB)"},
        {opl2, P::Level[1], 0, "0 (0 dB)"},
        {opn2, P::FreqRatio[0], 0, "0 (0.5x)"},
        {opn2, P::FreqRatio[2], 11, "11 (10x)"},
        {opl3, P::FreqRatio[3], 13, "13 (12x)"},
        {opl2, P::FreqRatio[0], 14, "14 (15x)"},
        {opn2, P::FreqRatio[0], 15, "15 (15x)"},
        {opn2, P::Detune[0], 0, nullptr},
        {opn2, P::Detune[1], 4, nullptr},
        {opn2, P::Detune[2], 2, "2 (2)"},
        {opn2, P::Detune[3], 6, "6 (-2)"},
        {opn2, P::Detune[0], 7, "7 (-3)"},
        {opn2, P::Feedback, 4, "4 (\xCF\x80/2)"},
        {opl3, P::Feedback, 0, "0 (0)"},
        {opl2, P::Feedback, 7, "7 (4\xCF\x80)"},
        {opn2, P::TremoloScale, 0, nullptr},
        {opn2, P::TremoloScale, 2, "2 (5.9 dB)"},
        {opn2, P::TremoloScale, 3, "3 (11.8 dB)"},
        {opn2, P::VibratoScale, 0, nullptr},
        {opn2, P::VibratoScale, 1, "1 (0.034 Semitones)"},
        {opn2, P::VibratoScale, 5, "5 (0.2 Semitones)"},
        {opn2, P::Lfo, -1, nullptr},
        {opn2, P::Lfo, 0, "0 (3.82 Hz)"},
        {opn2, P::Lfo, 3, "3 (6.11 Hz)"},
        {opn2, P::Lfo, 4, "4 (6.60 Hz)"},
        {opn2, P::Lfo, 7, "7 (69.22 Hz)"},
        // The OPL depth tables start above zero, so they never show "off".
        {opl2, P::TremoloScale, 0, "0 (1.0 dB)"},
        {opl3, P::TremoloScale, 1, "1 (4.8 dB)"},
        {opl2, P::VibratoScale, 0, "0 (0.07 Semitones)"},
        {opl3, P::VibratoScale, 1, "1 (0.14 Semitones)"},
        // Values only a damaged file holds show as plain numbers.
        {opn2, P::FreqRatio[0], 16, "16"},
        {opn2, P::Lfo, 8, "8"},
        {opl2, P::TremoloScale, 2, "2"},
        {opn2, P::Feedback, -1, "-1"},
    };
    for (const FormatCase& c : cases) {
        // Find returns null for an id the set lacks, so the assert must come before the entry is
        // used.
        const ParameterInfo* info = c.set->Find(c.id);
        ASSERT_NE(info, nullptr) << c.id;
        const std::string expected = c.text ? c.text : "Off";
        EXPECT_EQ(info->Format(ParameterValue(c.value), StringFormatMode::Display), expected) << expected;
        // Edit boxes and grid cells show the bare register value.
        EXPECT_EQ(info->Format(ParameterValue(c.value), StringFormatMode::Edit), std::to_string(c.value));
        EXPECT_EQ(info->Format(ParameterValue(c.value), StringFormatMode::Grid), std::to_string(c.value));
    }
}

TEST_F(YMFMFormatters, ListsAndTabNames)
{
    const auto& ssg = YMGeneratorParameters::SsgEnvelopeList();
    // Nine items serve the values 0 to 8. The pictures are shifted by one: value 1 shows SsgEnv0
    // and value 8 shows SsgEnv7.
    ASSERT_EQ(ssg.size(), 9u);
    EXPECT_EQ(ssg[1], "vec:SsgEnv0");
    EXPECT_EQ(ssg[8], "vec:SsgEnv7");

    YM2612FMGenerator opn2;
    const std::vector<std::string> ssgItems =
        YM2612FMGenerator::StaticParameters().Find(P::SsgEnvelope[2])->GetListItems(&opn2);
    EXPECT_EQ(ssgItems, std::vector<std::string>(ssg.begin(), ssg.end()));

    // Both OPL kinds list all eight waveform pictures; only the range differs.
    for (const ParameterSet* set : {static_cast<const ParameterSet*>(&YM3812FMGenerator::StaticParameters()),
                                    static_cast<const ParameterSet*>(&YMF262FMGenerator::StaticParameters())}) {
        // Null is passed as the generator here, so these lists must not depend on an instance.
        const std::vector<std::string> waves = set->Find(P::Waveform[0])->GetListItems(nullptr);
        ASSERT_EQ(waves.size(), 8u);
        EXPECT_EQ(waves[0], "vec:OplWave0");
        EXPECT_EQ(waves[7], "vec:OplWave7");
    }
    // Operators are indexed from 0 but named from 1.
    EXPECT_EQ(P::OperatorTabName(2), "Operator 3");
    EXPECT_EQ(P::Multipliers.size(), 16u);
}

} // namespace
} // namespace ostra
