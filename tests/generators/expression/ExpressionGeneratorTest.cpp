/*
 * Checks the expression generator from its starting values through presets, hand edits and panel
 * text to saving and loading. Values reach a generator by three routes, its setters, its
 * parameters and stored bytes, and the tests expect the same rules on each route they try. Picking
 * a preset writes the formula, period bits, x, octave shift and operator precedence together; a
 * later change to one of these turns the preset into Custom. Order therefore counts in the tests:
 * a preset is applied first and edited afterwards. Default-constructed generators stand in for
 * ones about to be loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ostracore/binding/OstraCore.h"
#include "generators/expression/ExpressionGenerator.h"
#include "generators/expression/ExpressionOperatorPrecedence.h"
#include "generators/expression/ExpressionText.h"
#include "generators/support/ChipKindTest.h"
#include "support/EnglishTexts.h"
#include "generators/support/ProjectRoundTrip.h"
#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "platform/formatters/StringFormatters.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

using Preset = ExpressionGeneratorPreset;
using Params = ExpressionGeneratorParameters;

class ExpressionGeneratorTest : public testing::ChipKindTest {
protected:
    ExpressionGeneratorTest() : ChipKindTest("Chip") {}

    // The base class must be named here, because this Create hides the base template of the same
    // name.
    ExpressionGenerator& Create() { return ChipKindTest::Create<ExpressionGenerator>(GeneratorType::Expression); }

    // The bytes also serve as a comparison of the whole state: two generators that save alike hold
    // the same saved values.
    static std::vector<uint8_t> Save(ExpressionGenerator& generator) { return testing::SaveParameterValues(generator); }
    static void Load(ExpressionGenerator& generator, const std::vector<uint8_t>& bytes)
    {
        testing::LoadParameterValues(generator, bytes);
    }
};

TEST_F(ExpressionGeneratorTest, NewAndLoadedGeneratorsStartFromTheInitialValues)
{
    ExpressionGenerator& created = Create();
    // Unlike the created generator, this one gets no default envelope, as the last check shows.
    // Otherwise both start out the same.
    ExpressionGenerator loaded;
    for (ExpressionGenerator* generator : {&created, &loaded}) {
        EXPECT_EQ(generator->Expression(), "t");
        EXPECT_EQ(generator->Preset(), Preset::Saw);
        // The starting value is 32, as the Saw preset has it, although the parameter table gives
        // 16 as the default for PeriodBits.
        EXPECT_EQ(generator->PeriodBits(), 32);
        EXPECT_EQ(generator->VariableX(), 0);
        EXPECT_EQ(generator->OctaveShift(), 0);
        EXPECT_EQ(generator->OperatorPrecedence(), ExpressionOperatorPrecedence::Cpp);
        EXPECT_FLOAT_EQ(generator->Pan(), 0.0f);
        EXPECT_EQ(generator->BlipBufferSettings(), BlipBufferSettings(true, 0.56f, 14000.0f, 16.0f));
        EXPECT_EQ(generator->NativeType(), int32_t(OstraCore::TYPE_EXPRESSION));
        EXPECT_EQ(generator->TypeName(), GeneratorType::Expression);
    }
    // Stops the test on a wrong count, since the next lines index the first envelope.
    ASSERT_EQ(created.Envelopes().size(), 1u);
    EXPECT_EQ(created.Envelopes()[0]->TypeName(), EnvelopeType::Adsr);
    EXPECT_EQ(created.Envelopes()[0]->Parameter()->Id(), GeneratorParameters::Envelope.hash);
    EXPECT_TRUE(loaded.Envelopes().empty());
}

TEST_F(ExpressionGeneratorTest, ParameterTableFollowsTheExpectedOrderAndValues)
{
    ExpressionGenerator& generator = Create();
    const ParameterSet& set = generator.Parameters();
    EXPECT_EQ(set.Id(), GeneratorType::Expression.hash);
    // Full facts for the parameters particular to this kind. The shared ones are checked below by
    // id and position, with BlipBass also checked for its default.
    const struct {
        const char* id;
        ParameterType type;
        float defaultValue, min, max;
        uint32_t native;
        int32_t column;
        uint32_t flags;
    } own[] = {
        {"Preset", ParameterType::Integer, 0, 0, 13, 0, 1, 0},
        {"OperatorPrecedence", ParameterType::Integer, 0, 0, 1, OstraCore::PARAM_EXP_OP_PRECEDENCE, 0, 0},
        {"PeriodBits", ParameterType::Integer, 16, 8, 32, OstraCore::PARAM_EXP_PERIOD_BITS, 1, 0},
        {"OctaveShift", ParameterType::Integer, 0, -4, 4, OstraCore::PARAM_EXP_OCTAVE, 0, 0},
        {"VariableX", ParameterType::Integer, 0, 0, 255, OstraCore::PARAM_EXP_VAR_X, 1, 30},
    };
    const std::vector<const char*> order{
        "ExpressionControl", "Envelope", "Volume", "Pan", "Preset", "OperatorPrecedence", "PeriodBits",
        "OctaveShift", "VariableX", "Transpose", "Tune", "Group", "BasePitch", "BlipTrebleAtt", "BlipTrebleFreq",
        "BlipBass", "BlipCooldown", "BlendMode", "BlendAlpha", "PerNoteVelocity", "PerNoteTune",
        "PerNoteAfterTouch", "PerNoteGeneratorGroup", "PerNotePan"};
    // The counts must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(set.Count(), int32_t(order.size()));
    for (int32_t i = 0; i < set.Count(); ++i)
        EXPECT_EQ(set[i].Id(), HashName(order[size_t(i)]).hash) << order[size_t(i)];
    // Rows are looked up by id, not by position, so this table can leave out the parameters that
    // sit between or around them.
    for (const auto& row : own) {
        SCOPED_TRACE(row.id);
        const ParameterInfo& info = *set.Find(HashName(row.id));
        EXPECT_EQ(info.Type(), row.type);
        EXPECT_FLOAT_EQ(info.DefaultValue().Float(), row.defaultValue);
        EXPECT_FLOAT_EQ(info.GetMinValue(&generator), row.min);
        EXPECT_FLOAT_EQ(info.GetMaxValue(&generator), row.max);
        EXPECT_EQ(info.NativeParameter(), int32_t(row.native));
        EXPECT_EQ(info.Column(), row.column);
        EXPECT_EQ(uint32_t(info.Flags()), row.flags);
    }
    // The formula text comes first in the set. It has no label and column -1, and names a custom
    // control instead.
    const ParameterInfo& text = set[0];
    EXPECT_EQ(text.Type(), ParameterType::String);
    EXPECT_EQ(text.DefaultValue().String(), "t");
    EXPECT_EQ(text.CustomControl(), "ExpressionControl");
    EXPECT_EQ(text.Column(), -1);
    EXPECT_TRUE(text.LocalizedName().empty());
    EXPECT_EQ(text.NativeParameter(), int32_t(OstraCore::PARAM_EXP_EXPRESSION));
    const ParameterInfo& x = *set.Find(Params::VariableX);
    // The grid ends at 256 although the largest value is 255, so it divides evenly: four major
    // steps of 64, or sixteen minor steps of 16.
    EXPECT_FLOAT_EQ(x.GetGridMinValue(&generator), 0.0f);
    EXPECT_FLOAT_EQ(x.GetGridMaxValue(&generator), 256.0f);
    EXPECT_FLOAT_EQ(x.MinorGrid(), 16.0f);
    EXPECT_FLOAT_EQ(x.MajorGrid(), 64.0f);
    const ParameterInfo& preset = *set.Find(Params::Preset);
    EXPECT_EQ(preset.GetListItems(&generator).size(), size_t(Preset::Count));
    // Picking a preset overwrites x, and x is the one control listed for clearing when the preset
    // changes.
    EXPECT_EQ(preset.ClearControlOnChange(), std::vector<int32_t>{Params::VariableX.hash});
    EXPECT_EQ(set.Find(Params::OperatorPrecedence)->GetListItems(&generator).size(), 2u);
    EXPECT_FLOAT_EQ(set.Find(GeneratorParameters::BlipBass)->DefaultValue().Float(), 16.0f);
}

TEST_F(ExpressionGeneratorTest, PresetsLoadTheirFormulaAndValues)
{
    // Rows stand in list order, since the row number is used as the list position. With 8 period
    // bits the counter ends at 255, where the ramp gives 65025/255 = 255. The triangle needs 512
    // counts for one cycle: t = 10 gives 10, and t = 266 gives 10^255 = 245, on the way down. It
    // and the sine, which folds on the same bit, are the rows with octave 1.
    const struct {
        HashName preset;
        const char* expression;
        int32_t periodBits, x, octave;
    } presets[] = {
        {Preset::Saw, "t", 32, 0, 0},
        {Preset::Ramp, "(t*t)/255", 8, 0, 0},
        {Preset::Triangle, "(t&255)^((t>>8)&1)*255", 32, 0, 1},
        {Preset::Pulse25, "(64-t)>>8", 8, 0, 0},
        {Preset::Pulse50, "(128-t)>>8", 8, 0, 0},
        {Preset::PulseVar, "(x-t)>>8", 8, 64, 0},
        {Preset::Sine, "((3*(t&255)*(t&255))/255-(2*(t&255)*(t&255)*(t&255))/65024)^((t>>8)&1)*255", 32, 0, 1},
        {Preset::Noise, "((t^(t>>4))*668265261)>>24", 32, 0, 0},
        {Preset::Bytebeat1, "t*((t>>12|t>>8)&63&t>>4)", 32, 0, -4},
        {Preset::Bytebeat2, "(t>>6|t|t>>(t>>16))*10+((t>>11)&7)", 32, 0, -4},
        {Preset::Bytebeat3, "(t*(t>>5|t>>8))>>(t>>16)", 32, 0, -4},
        {Preset::Bytebeat4, "t*5&(t>>7)|t*3&(t*4>>10)", 32, 0, -4},
        {Preset::Bytebeat5, "(t>>7|t|t>>6)*10+4*(t&t>>13|t>>6)", 32, 0, -4},
    };
    // The extra one is Custom, which has no row because it applies no values: 13 rows and 14 list
    // entries.
    ASSERT_EQ(std::size(presets) + 1, size_t(Preset::Count));
    ExpressionGenerator& generator = Create();
    ParameterInfo& list = Param(generator, Params::Preset);
    for (size_t i = 0; i < std::size(presets); ++i) {
        const auto& p = presets[i];
        SCOPED_TRACE(p.expression);
        EXPECT_EQ(Preset::Names[i], p.preset);
        // Set to the other rule set before each pick, so the check for Cpp below passes only if
        // picking the preset writes the precedence too.
        generator.SetOperatorPrecedence(ExpressionOperatorPrecedence::Caustic);
        list.SetValue(&generator, int32_t(i));
        EXPECT_EQ(generator.Preset(), p.preset);
        EXPECT_EQ(list.GetValue(&generator), ParameterValue(int32_t(i)));
        EXPECT_EQ(generator.Expression(), p.expression);
        EXPECT_EQ(generator.PeriodBits(), p.periodBits);
        EXPECT_EQ(generator.VariableX(), p.x);
        EXPECT_EQ(generator.OctaveShift(), p.octave);
        EXPECT_EQ(generator.OperatorPrecedence(), ExpressionOperatorPrecedence::Cpp);
        // Every built-in formula compiles under the rules it is given with.
        EXPECT_NE(OstraCore::ValidateExpression(p.expression, 0, 0), 0);
    }
    EXPECT_EQ(Preset::GetPresetDataForName(Preset::Custom).Expression, "");
    // An unknown name gives -1, which no list position uses.
    EXPECT_EQ(Preset::GetIndexForName(HashName("Unknown")), -1);
}

TEST_F(ExpressionGeneratorTest, HandEditsMarkThePresetCustomAndPickingCustomChangesNothing)
{
    ExpressionGenerator& generator = Create();
    // Only a real change counts: setting the text it already has keeps the preset. Text is not
    // matched back to a preset either, so typing the ramp's own formula still gives Custom. Pan is
    // no part of a preset and leaves it alone. The lambdas capture nothing, which lets them
    // convert to plain function pointers.
    const struct {
        const char* what;
        void (*edit)(ExpressionGenerator&);
        bool custom;
    } edits[] = {
        {"same text", [](ExpressionGenerator& g) { g.SetExpression(g.Expression()); }, false},
        {"other text", [](ExpressionGenerator& g) { g.SetExpression("t*2"); }, true},
        {"a preset's own text", [](ExpressionGenerator& g) { g.SetExpression("(t*t)/255"); }, true},
        {"x", [](ExpressionGenerator& g) { Param(g, Params::VariableX).SetValue(&g, int32_t(300)); }, true},
        {"period bits",
         [](ExpressionGenerator& g) { Param(g, Params::PeriodBits).SetValue(&g, int32_t(40)); }, true},
        {"octave", [](ExpressionGenerator& g) { Param(g, Params::OctaveShift).SetValue(&g, 2.5f); }, true},
        {"precedence",
         [](ExpressionGenerator& g) { Param(g, Params::OperatorPrecedence).SetValue(&g, int32_t(1)); }, true},
        {"pan", [](ExpressionGenerator& g) { g.SetPan(-3.0f); }, false},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        // Puts the preset back before each edit; otherwise one row that gave Custom would decide
        // the result of the rows after it.
        generator.SetFromPreset(Preset::Sine);
        e.edit(generator);
        EXPECT_EQ(generator.Preset(), e.custom ? Preset::Custom : Preset::Sine);
    }
    // Values outside the parameter ranges are stored as given.
    Param(generator, Params::VariableX).SetValue(&generator, int32_t(300));
    Param(generator, Params::PeriodBits).SetValue(&generator, int32_t(40));
    Param(generator, Params::OctaveShift).SetValue(&generator, 2.5f);
    EXPECT_EQ(generator.VariableX(), 300);
    EXPECT_EQ(generator.PeriodBits(), 40);
    // The float 2.5 is rounded half away from zero to 3 on its way into the integer.
    EXPECT_EQ(generator.OctaveShift(), 3);
    // Left over from the last edit row, which set -3. Pan is held to -1, unlike the values just
    // above, which are kept beyond their ranges.
    EXPECT_FLOAT_EQ(generator.Pan(), -1.0f);

    // A text that belongs to no preset, so the checks below would notice if picking Custom
    // replaced it or reset the period bits.
    generator.SetExpression("t>>2");
    // Custom is the last entry of the list, hence Count - 1.
    Param(generator, Params::Preset).SetValue(&generator, int32_t(Preset::Count - 1));
    EXPECT_EQ(generator.Preset(), Preset::Custom);
    EXPECT_EQ(generator.Expression(), "t>>2");
    EXPECT_EQ(generator.PeriodBits(), 40);
    // An index past the list names no preset and changes nothing.
    Param(generator, Params::Preset).SetValue(&generator, int32_t(40));
    EXPECT_EQ(generator.Preset(), Preset::Custom);
    // Choosing item 8 applies the first bytebeat.
    Param(generator, Params::Preset).SetValue(&generator, int32_t(8));
    // Positions count from 0, so 8 is the ninth entry. The formula is then read through its
    // parameter, which must show the new text as well.
    EXPECT_EQ(generator.Preset(), Preset::Bytebeat1);
    EXPECT_EQ(Param(generator, Params::ExpressionControl).GetValue(&generator).String(),
              "t*((t>>12|t>>8)&63&t>>4)");
}

TEST_F(ExpressionGeneratorTest, PeriodBitsShowTheBitCountAndTheLargestCounterValue)
{
    // The format text comes from the language files, so they have to be read before the formatter
    // is used; the next line stops the test if that did not happen.
    testing::LoadEnglishTexts();
    ASSERT_TRUE(Params::PeriodBitsFormat.IsSet());
    // The largest counter value is 2^bits - 1, so 8 bits give 255. It is kept as text because
    // 4294967295 does not fit a 32-bit int.
    const struct {
        int bits;
        const char* largest;
    } cases[] = {{8, "255"}, {16, "65535"}, {32, "4294967295"}};
    for (const auto& c : cases) {
        const std::string shown = Params::PeriodBitsFormatter.Format(float(c.bits), StringFormatMode::Display);
        // Comparing with the loaded format keeps the wording out of the test. The search after it
        // makes sure the number really appears, which equality alone would not show if the format
        // dropped it.
        EXPECT_EQ(shown, Params::PeriodBitsFormat.Format(c.bits, std::string(c.largest)));
        EXPECT_NE(shown.find(c.largest), std::string::npos) << shown;
    }
}

TEST_F(ExpressionGeneratorTest, SaveAndLoadGiveAnEqualGenerator)
{
    ExpressionGenerator& original = Create();
    // Has to come before the other setters, since applying a preset would overwrite x, the
    // precedence and the text again. PulseVar brings x = 64, which becomes 99 on the next line.
    original.SetFromPreset(Preset::PulseVar);
    original.SetVariableX(99);
    original.SetOperatorPrecedence(ExpressionOperatorPrecedence::Caustic);
    original.SetPan(0.5f);
    original.SetExpression("(x-t)>>7");
    original.BlipBufferSettings().SetBassFrequency(40.0f);
    const auto bytes = Save(original);

    ExpressionGenerator loaded;
    Load(loaded, bytes);
    EXPECT_EQ(loaded.Expression(), original.Expression());
    // Changing the text made the original Custom, while the 8 period bits of PulseVar stayed. They
    // must come from the saved value itself, as the preset name no longer leads to them.
    EXPECT_EQ(loaded.Preset(), Preset::Custom);
    EXPECT_EQ(loaded.VariableX(), 99);
    EXPECT_EQ(loaded.PeriodBits(), 8);
    EXPECT_EQ(loaded.OperatorPrecedence(), ExpressionOperatorPrecedence::Caustic);
    EXPECT_FLOAT_EQ(loaded.Pan(), 0.5f);
    EXPECT_EQ(loaded.BlipBufferSettings(), original.BlipBufferSettings());
    // Saving again must give the same bytes, which also covers saved fields that have no check of
    // their own above.
    EXPECT_EQ(Save(loaded), bytes);

    // A preset hash that names no preset loads unchanged and reads as -1.
    ExpressionGenerator odd;
    const HashName stranger("Stranger");
    ExpressionGenerator probe;
    // An unknown name is stored as the preset here, which is how the foreign hash gets into the
    // saved bytes.
    probe.SetFromPreset(stranger);
    Load(odd, Save(probe));
    EXPECT_EQ(odd.Preset(), stranger);
    EXPECT_EQ(Param(odd, Params::Preset).GetValue(&odd), ParameterValue(int32_t(-1)));
}

// The stored form of a text: a byte count, then UTF-16LE. Enough of UTF-8
// for the cases below (one- and two-byte characters).
std::vector<uint8_t> StoredText(const std::string& text)
{
    // Holds bytes, not characters, so the count written in front is twice the number of UTF-16
    // units: "t" becomes 02 00 00 00 74 00.
    std::vector<uint8_t> units;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = static_cast<unsigned char>(text[i]);
        // A lead byte of 0xC0 or more takes the following byte with it: C3 A9 gives (3 << 6) |
        // 0x29 = 0xE9, stored as E9 00. The input must be well formed, since the second byte is
        // read without a check.
        if (c >= 0xC0)
            c = ((c & 0x1F) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F);
        units.push_back(uint8_t(c & 0xFF));
        units.push_back(uint8_t(c >> 8));
    }
    const auto count = uint32_t(units.size());
    std::vector<uint8_t> stored;
    // Writes the count with its lowest byte first, four bytes in all.
    for (int shift = 0; shift < 32; shift += 8)
        stored.push_back(uint8_t(count >> shift));
    stored.insert(stored.end(), units.begin(), units.end());
    return stored;
}

// Texts from the editor and from stored bytes are bounded alike: control
// characters become spaces and a text is cut after MaxLength bytes, never
// inside a character.
TEST_F(ExpressionGeneratorTest, FormulaTextsAreBoundedBeforeTheyReachTheCompiler)
{
    const size_t max = ExpressionText::MaxLength;
    const std::string accent = "\xc3\xa9";
    // Lengths count UTF-8 bytes. The two-byte accent after max - 1 digits would end at max + 1, so
    // it is dropped whole and max - 1 bytes remain. Tab, carriage return and line feed are kept;
    // NUL, escape and 0x7F each become one space, so the length does not change. The NUL case
    // passes its length, because a plain literal would end at the NUL.
    const struct {
        std::string text;
        std::string bounded;
    } cases[] = {
        {"t*(t>>8)", "t*(t>>8)"},
        {"t\t*\r\n2", "t\t*\r\n2"},
        {"t " + accent, "t " + accent},
        {std::string(max, '1'), std::string(max, '1')},
        {std::string(max + 1, '1'), std::string(max, '1')},
        {std::string(max - 1, '1') + accent, std::string(max - 1, '1')},
        {std::string("t\0t", 3), "t t"},
        {"t\x1b[2J", "t [2J"},
        {"t\x7f", "t "},
    };
    ExpressionGenerator probe;
    const auto stored = Save(probe);
    const auto plain = StoredText("t");
    // Finds the default formula "t" inside a saved generator. Its position splits the bytes into
    // what comes before and after the text, without the test having to know the layout.
    const auto at = std::search(stored.begin(), stored.end(), plain.begin(), plain.end());
    ASSERT_NE(at, stored.end());
    for (const auto& c : cases) {
        // Only the first 16 bytes and the size are shown, as some of these texts are as long as
        // the limit allows.
        SCOPED_TRACE(c.text.substr(0, 16) + " / " + std::to_string(c.text.size()));
        // A text is acceptable exactly when bounding would leave it unchanged, so the two
        // functions have to agree on each case.
        EXPECT_EQ(ExpressionText::IsAcceptable(c.text), c.text == c.bounded);
        EXPECT_EQ(ExpressionText::Bound(c.text), c.bounded);

        ExpressionGenerator edited;
        edited.SetExpression(c.text);
        EXPECT_EQ(edited.Expression(), c.bounded);

        // Builds a saved generator around the unbounded text: the bytes before the old text, the
        // new text with its own count, then the rest. The setter is never involved, so the
        // bounding seen afterwards is done by loading.
        std::vector<uint8_t> bytes(stored.begin(), at);
        const auto text = StoredText(c.text);
        bytes.insert(bytes.end(), text.begin(), text.end());
        // Skips the six bytes of the old text, count included; otherwise they would be read as the
        // fields that follow.
        bytes.insert(bytes.end(), at + std::ptrdiff_t(plain.size()), stored.end());
        ExpressionGenerator loaded;
        Load(loaded, bytes);
        EXPECT_EQ(loaded.Expression(), c.bounded);
        EXPECT_FLOAT_EQ(loaded.Pan(), 0.0f) << "the fields after the text still line up";
    }
}

} // namespace
} // namespace ostra
