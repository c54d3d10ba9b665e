/*
 * Compares the parameter sets of the saw, square, triangle and sine generators with hand-written
 * tables, including order, types, defaults, ranges, tabs, flags and native parameter numbers.
 * Small functions return groups of rows, Concat joins them into one table per kind, and a single
 * loop walks each set beside its table. Further tests cover the localized texts, the duty grid and
 * the adders for edit buttons. English texts are loaded once for the whole program, before any of
 * this runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "generators/oscillators/OscillatorParameters.h"
#include "model/parameters/ParameterSet.h"
#include "generators/oscillators/SawGenerator.h"
#include "generators/oscillators/SineGenerator.h"
#include "generators/oscillators/SquareGenerator.h"
#include "generators/oscillators/TriangleGenerator.h"
#include "platform/localization/Localization.h"
#include "support/EnglishTexts.h"
#include "support/GeneratorTabs.h"

namespace ostra {
namespace {

using testing::Tab;
using testing::TabText;

// The tables keep their tab texts as they were when built, so the English
// texts are loaded before any test builds a set.
class EnglishTexts : public ::testing::Environment {
public:
    void SetUp() override
    {
        testing::LoadEnglishTexts();
    }
};
// Registered during static initialization, so SetUp runs ahead of the first test. GoogleTest takes
// ownership of the object and deletes it; the variable exists only to make the call happen.
[[maybe_unused]] ::testing::Environment* const englishTexts = ::testing::AddGlobalTestEnvironment(new EnglishTexts);

// One expected parameter. The position of a row in its table is also the index the parameter must
// report.
struct Row {
    const char* id;
    // Carries the expected type as well as the value: int32_t(0) and 0.0f are different
    // expectations, so the casts in the tables matter.
    ParameterValue defaultValue;
    float min; // NaN: a switch, no range
    float max;
    Tab tab;
    int32_t column;
    uint32_t flags;
    // 0 where the table names no OstraCore constant.
    uint32_t nativeParameter;
};

// The four rows that open every table here. A kind's own row follows them at index 4.
std::vector<Row> Leading()
{
    return {
        {"Envelope", 1.0f, 0, 1, Tab::General, 0, 1287, 0},
        {"Volume", 1.0f, 0, 1, Tab::General, 1, 134217759, 0},
        {"Pan", 0.0f, -1, 1, Tab::General, 0, 30, 0},
        {"Inverted", false, NAN, NAN, Tab::General, 1, 0, OstraCore::PARAM_OSC_INVERT},
    };
}

// BasePitch starts at -1, one below the lowest note, which means that no fixed note is set.
std::vector<Row> Pitch()
{
    return {
        {"Transpose", 0.0f, -48, 48, Tab::Pitch, 0, 14, 0},
        {"Tune", 0.0f, -1, 1, Tab::Pitch, 1, 14, 0},
        {"Group", int32_t(0), 0, 7, Tab::Pitch, 0, 0, 0},
        {"BasePitch", int32_t(-1), -1, 119, Tab::Pitch, 0, 0, 0},
    };
}

// Left out of the sine's table; the other three kinds place it between the pitch and the blend
// rows.
std::vector<Row> Bandlimit()
{
    return {
        {"BlipTrebleAtt", 0.56f, 0, 2, Tab::Bandlimit, 0, 0, OstraCore::PARAM_BLIP_TREB_ATT},
        {"BlipTrebleFreq", 14000.0f, 100, 48000, Tab::Bandlimit, 1, 0, OstraCore::PARAM_BLIP_TREB_FREQ},
        {"BlipBass", 0.0f, 0, 100, Tab::Bandlimit, 0, 0, OstraCore::PARAM_BLIP_HIGHPASS},
        {"BlipCooldown", false, NAN, NAN, Tab::Bandlimit, 1, 0, OstraCore::PARAM_BLIP_COOLDOWN},
    };
}

// The per-note rows belong to no tab, yet they still take up indexes at the end of the set.
std::vector<Row> BlendAndPerNote()
{
    return {
        {"BlendMode", int32_t(0), 0, 1, Tab::Blend, 0, 0, OstraCore::PARAM_GEN_BLEND_MODE},
        {"BlendAlpha", 1.0f, 0, 1, Tab::Blend, 1, 26, OstraCore::PARAM_GEN_BLEND_ALPHA},
        {"PerNoteVelocity", 1.0f, 0, 1, Tab::None, 0, 100663312, 0},
        {"PerNoteTune", 0.0f, -1, 1, Tab::None, 0, 234881040, 0},
        {"PerNoteAfterTouch", 0.0f, 0, 1, Tab::None, 0, 234881040, 0},
        {"PerNoteGeneratorGroup", int32_t(0), 0, 7, Tab::None, 0, 100663312, 0},
        {"PerNotePan", 0.0f, -1, 1, Tab::None, 0, 234881040, 0},
    };
}

// Keeps the order of the parts and of the rows inside them, since the tests compare by index. Rows
// are copied; their id pointers stay valid because they point at string literals.
std::vector<Row> Concat(std::initializer_list<std::vector<Row>> parts)
{
    std::vector<Row> rows;
    for (const auto& part : parts)
        rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

// Puts the kind's single own row between the common groups, giving 4 + 1 + 4 + 4 + 7 = 20 rows.
// The sine, which skips this helper, has 4 + 4 + 7 = 15.
std::vector<Row> BandLimited(Row ownRow)
{
    return Concat({Leading(), {ownRow}, Pitch(), Bandlimit(), BlendAndPerNote()});
}

struct KindCase {
    const char* name;
    // A plain function pointer, so listing the kinds does not touch their sets; a set is fetched
    // when the test calls it. The lambdas capture nothing and spell out their return type, which
    // lets all of them convert to this one type.
    ParameterSet& (*parameters)();
    std::vector<Row> rows;
};

std::vector<KindCase> Kinds()
{
    return {
        {"Saw", []() -> ParameterSet& { return SawGenerator::StaticParameters(); },
         BandLimited({"Steps", int32_t(0), 0, 16, Tab::General, 0, 0, OstraCore::PARAM_SAW_STEPS})},
        {"Square", []() -> ParameterSet& { return SquareGenerator::StaticParameters(); },
         BandLimited({"Duty", 0.5f, 0.01f, 0.99f, Tab::General, 0, 134217758, OstraCore::PARAM_SQ_DUTY})},
        {"Triangle", []() -> ParameterSet& { return TriangleGenerator::StaticParameters(); },
         BandLimited({"Steps", int32_t(0), 0, 16, Tab::General, 0, 0, OstraCore::PARAM_TRI_STEPS})},
        {"Sine", []() -> ParameterSet& { return SineGenerator::StaticParameters(); },
         Concat({Leading(), Pitch(), BlendAndPerNote()})},
    };
}

TEST(OscillatorParametersTest, EachKindHasItsEntriesInOrderWithDefaultsRangesAndFlags)
{
    for (const KindCase& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const ParameterSet& set = kind.parameters();
        EXPECT_EQ(set.Id(), HashName(kind.name).hash);
        // Stops the test on a wrong count, because the loop below indexes the expected rows by the
        // set's own count.
        ASSERT_EQ(set.Count(), int32_t(kind.rows.size()));
        for (int32_t i = 0; i < set.Count(); ++i) {
            const Row& row = kind.rows[size_t(i)];
            const ParameterInfo& info = set[i];
            SCOPED_TRACE(row.id);
            EXPECT_EQ(info.Id(), HashName(row.id).hash);
            EXPECT_EQ(info.Index(), i);
            // Checked apart from the value so that a parameter of the wrong type is reported as
            // such.
            EXPECT_EQ(info.Type(), row.defaultValue.Type());
            EXPECT_EQ(info.DefaultValue(), row.defaultValue);
            // NaN compares unequal even to itself, so the marker for a switch has to be found with
            // isnan.
            if (!std::isnan(row.min)) {
                EXPECT_FLOAT_EQ(info.GetMinValue(nullptr), row.min);
                EXPECT_FLOAT_EQ(info.GetMaxValue(nullptr), row.max);
            }
            EXPECT_EQ(info.TabName(), TabText(row.tab));
            EXPECT_EQ(info.Column(), row.column);
            EXPECT_EQ(uint32_t(info.Flags()), row.flags);
            EXPECT_EQ(uint32_t(info.NativeParameter()), row.nativeParameter);
        }
    }
}

// Collects the missing texts of the sections these generators use and ignores gaps elsewhere. The
// trailing space in a prefix ends the section name there, so a longer name with the same beginning
// does not match; the first prefix has none and accepts such names too.
TEST(OscillatorParametersTest, TabsAndLabelsComeFromTheShippedEnglishTexts)
{
    std::vector<std::string> missing;
    for (const std::string& text : Localization::MissingTexts(Localization::EnglishStrings()))
        for (const char* section :
             {"GeneratorParameters", "OscillatorParameters ", "SawGeneratorParameters ", "SquareGeneratorParameters ",
              "TriangleGeneratorParameters ", "GeneratorType ", "GeneratorBlendMode ", "EffectType ",
              "EffectParameters ", "InstrumentParameters "})
            if (text.starts_with(section))
                missing.push_back(text);
    // Comparing whole vectors instead of testing for emptiness makes a failure print the texts
    // that are missing.
    EXPECT_EQ(missing, std::vector<std::string>{});
    EXPECT_FALSE(GeneratorParameters::PitchTabLabel.Value().empty());
    EXPECT_NE(GeneratorParameters::PitchTabLabel.Value(), GeneratorParameters::GeneralTabLabel.Value());
    // The identifier of Steps is shared between kinds, while the label comes from the saw's own
    // class.
    EXPECT_EQ(SawGenerator::StaticParameters().Find(OscillatorParameters::Steps)->LocalizedName(),
              SawGeneratorParameters::StepsLabel.Value());
}

// The grid runs from 0 to 1 so that it shows a full cycle, although a duty below 0.01 cannot be
// set.
TEST(OscillatorParametersTest, DutyGridSpansTheWholeCycleWhileItsRangeDoesNot)
{
    const ParameterInfo& duty = *SquareGenerator::StaticParameters().Find(SquareGeneratorParameters::Duty);
    EXPECT_FLOAT_EQ(duty.GetGridMinValue(nullptr), 0.0f);
    EXPECT_FLOAT_EQ(duty.GetGridMaxValue(nullptr), 1.0f);
    EXPECT_FLOAT_EQ(duty.GetMinValue(nullptr), 0.01f);
}

TEST(OscillatorParametersTest, EditSampleMapAndWaveTableAreActionButtons)
{
    // No built kind uses them yet; a small set shows what the adders make.
    struct ButtonSet : GeneratorParameters {
        ButtonSet() : GeneratorParameters(HashName("ButtonSetForTest"))
        {
            // The order of these calls fixes the indexes used below: sample map 0, wave table 1,
            // Transpose 2, Tune 3. Build closes the set after the last one.
            AddEditSampleMapParameter(GeneralTabLabel, 1);
            AddEditWaveTableSetParameter(GeneralTabLabel, 0);
            AddTransposeTuneParameters(PitchTabLabel, 1);
            Build();
        }
    };
    ButtonSet set;
    EXPECT_EQ(set[0].CustomAction(), "SampleMapEditAction");
    EXPECT_EQ(set[0].Type(), ParameterType::String);
    EXPECT_EQ(set[0].Column(), 1);
    EXPECT_EQ(set[1].CustomAction(), "WaveTableSetEditAction");
    // Tune goes to the column Transpose leaves free.
    EXPECT_EQ(set[2].Column(), 1);
    // Transpose was given column 1, so Tune lands in 0. The built-in kinds show the reverse, with
    // Transpose in 0 and Tune in 1.
    EXPECT_EQ(set[3].Column(), 0);
}

} // namespace
} // namespace ostra
