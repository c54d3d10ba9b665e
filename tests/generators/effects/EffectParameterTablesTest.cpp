/*
 * Compares the static parameter table of each effect kind with a second copy written out by hand.
 * Tables() builds the expected rows, and the single test walks them in step with the real
 * ParameterSet, row by ordinal, checking ids, defaults, ranges, grids, formatters, native
 * parameters and layout. A change to an effect's parameters therefore has to be made here too, in
 * the same order. No effect instance is created: bounds and list items are asked for with a null
 * effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ostracore/binding/OstraCore.h"
#include "generators/effects/BitCrusherEffect.h"
#include "generators/effects/ChorusEffect.h"
#include "generators/effects/DattorroVerbEffect.h"
#include "generators/effects/DelayEffect.h"
#include "generators/effects/EqualizerEffect.h"
#include "generators/effects/FilterEffect.h"
#include "generators/effects/FreeverbEffect.h"
#include "generators/effects/PanEffect.h"
#include "generators/effects/VolumeEffect.h"
#include "model/instruments/EffectType.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {
namespace {

using F = StringFormatters;
using C = OstraCore;

// Where a row's control is shown. None stands for an empty tab name, which the equalizer's curve
// control and the DattorroVerb rows use.
enum class Tab { General, Advanced, None };
// Decides which extra checks a row gets. List rows have their items counted, Switch rows must be
// Boolean, and Custom rows must have no getter and no label.
enum class Kind { Slider, List, Switch, Custom };

// Expected flag values of the slider rows, compared as whole numbers, so a single flag more or
// less fails the row. The DattorroVerb rows use Reverb, the other sliders use Slider, and list,
// switch and custom rows expect 0.
constexpr uint32_t Slider = 526;
constexpr uint32_t Reverb = 15;

// One row of a kind's table. Grid bounds equal to the range are written out, so
// every row states what the control draws.
struct Row {
    // Hashed with HashName before the comparison, since the parameter's id is a hash. The text
    // itself also names the row in failure messages.
    const char* id;
    Kind kind;
    // The type of the literal picks the kind of value, so integer defaults are spelled
    // int32_t(8000) and float defaults 1.0f.
    ParameterValue defaultValue;
    // The first pair is the range a value can take, the second the range the grid is drawn over,
    // and the last two are the grid spacings.
    float min, max, gridMin, gridMax, minor, major;
    // Compared by address, so another formatter that prints the same text still fails. Null for a
    // switch.
    const StringFormatter* formatter;
    // The engine's parameter number, or 0 for a custom control, which has no value to pass on.
    uint32_t native;
    Tab tab;
    // The custom controls of the filter, Freeverb, delay and bit crusher expect -1 here, while the
    // equalizer's expects 0.
    int32_t column;
    uint32_t flags;
    const char* customControl;
    // Stays 0 and unchecked for other kinds. For a list it is one more than max, as the value is
    // an index: FilterMode has 5 items and runs from 0 to 4.
    int32_t items = 0; // of a list
};

// The expected rows of one effect kind next to the real set they describe. The set is only pointed
// to and belongs to the effect class, so it must outlive the table.
struct KindTable {
    const char* name;
    int32_t setId;
    const ParameterSet* set;
    std::vector<Row> rows;
};

// Builds the expected tables. The order of the rows within a kind is part of the expectation,
// because the test pairs row n with parameter n. A new parameter goes in at the place it has in
// the effect's own set, or every row after it fails as well.
std::vector<KindTable> Tables()
{
    const StringFormatter* f0 = &F::FloatFormatter0;
    const StringFormatter* none = nullptr;
    // Several rows have a grid that differs from the range on purpose. FilterFreq takes 100 to
    // 16000 but its grid starts at 0, so the major lines at every 1000 fall on round numbers. The
    // Q sliders start at 0.25 over a grid from 0, and the chorus feedback stops at 0.5 on a grid
    // that runs to 1.
    return {
        {"Volume",
         EffectType::Volume,
         &VolumeEffect::StaticParameters(),
         {{"Volume", Kind::Slider, 1.0f, 0, 2, 0, 2, 0.1f, 1, &F::GainFormatter, C::PARAM_VOL_VOLUME, Tab::General, 0,
           Slider, ""}}},
        {"Pan",
         EffectType::Pan,
         &PanEffect::StaticParameters(),
         {{"Pan", Kind::Slider, 0.0f, -1, 1, -1, 1, 0.1f, 1, &F::PanFormatter, C::PARAM_PAN_PAN, Tab::General, 0,
           Slider, ""},
          {"PanMode", Kind::List, int32_t(0), 0, 1, 0, 1, 0.1f, 1, f0, C::PARAM_PAN_MODE, Tab::General, 1, 0, "", 2}}},
        {"Filter",
         EffectType::Filter,
         &FilterEffect::StaticParameters(),
         {{"FilterControl", Kind::Custom, int32_t(0), 0, 1, 0, 1, 0.1f, 1, f0, 0, Tab::General, -1, 0,
           "FilterControl"},
          {"FilterMode", Kind::List, int32_t(0), 0, 4, 0, 4, 0.1f, 1, f0, C::PARAM_FILTER_TYPE, Tab::General, 0, 0, "",
           5},
          {"FilterFreq", Kind::Slider, 2000.0f, 100, 16000, 0, 16000, 0.1f, 1000, &F::FrequencyFormatter,
           C::PARAM_FILTER_FREQ, Tab::General, 1, Slider, ""},
          {"FilterQ", Kind::Slider, 1.0f, 0.25f, 8, 0, 8, 0.25f, 1, &F::ResonanceFormatter, C::PARAM_FILTER_Q,
           Tab::General, 0, Slider, ""},
          {"Mix", Kind::Slider, 1.0f, 0, 1, 0, 1, 0.1f, 1, &F::PercentFormatter, C::PARAM_FILTER_MIX, Tab::General, 1,
           Slider, ""}}},
        {"Equalizer",
         EffectType::Equalizer,
         &EqualizerEffect::StaticParameters(),
         {{"EqualizerControl", Kind::Custom, int32_t(0), 0, 1, 0, 1, 0.1f, 1, f0, 0, Tab::None, 0, 0,
           "EqualizerControl"},
          {"Bass", Kind::Slider, 1.0f, 0, 4, 0, 4, 0.1f, 1, &F::GainFormatter, C::PARAM_EQ_BASS, Tab::General, 0,
           Slider, ""},
          {"Mid", Kind::Slider, 1.0f, 0, 4, 0, 4, 0.1f, 1, &F::GainFormatter, C::PARAM_EQ_MID, Tab::General, 0, Slider,
           ""},
          {"Treble", Kind::Slider, 1.0f, 0, 4, 0, 4, 0.1f, 1, &F::GainFormatter, C::PARAM_EQ_TREBLE, Tab::General, 0,
           Slider, ""},
          {"Mix", Kind::Slider, 1.0f, 0, 1, 0, 1, 0.1f, 1, &F::PercentFormatter, C::PARAM_EQ_MIX, Tab::General, 0,
           Slider, ""},
          {"BassFreq", Kind::Slider, 100.0f, 20, 300, 20, 300, 0.1f, 1, &F::FrequencyFormatter, C::PARAM_EQ_BASS_FREQ,
           Tab::Advanced, 0, Slider, ""},
          {"MidFreq", Kind::Slider, 1000.0f, 300, 5000, 300, 5000, 0.1f, 1, &F::FrequencyFormatter,
           C::PARAM_EQ_MID_FREQ, Tab::Advanced, 0, Slider, ""},
          {"TrebleFreq", Kind::Slider, 10000.0f, 5000, 20000, 5000, 20000, 0.1f, 1, &F::FrequencyFormatter,
           C::PARAM_EQ_TREBLE_FREQ, Tab::Advanced, 0, Slider, ""},
          {"BassQ", Kind::Slider, 1.0f, 0.25f, 8, 0, 8, 0.25f, 1, &F::ResonanceFormatter, C::PARAM_EQ_BASS_Q,
           Tab::Advanced, 0, Slider, ""},
          {"MidQ", Kind::Slider, 1.0f, 0.25f, 8, 0, 8, 0.25f, 1, &F::ResonanceFormatter, C::PARAM_EQ_MID_Q,
           Tab::Advanced, 0, Slider, ""},
          {"TrebleQ", Kind::Slider, 1.0f, 0.25f, 8, 0, 8, 0.25f, 1, &F::ResonanceFormatter, C::PARAM_EQ_TREBLE_Q,
           Tab::Advanced, 0, Slider, ""}}},
        {"Freeverb",
         EffectType::Freeverb,
         &FreeverbEffect::StaticParameters(),
         {{"Control", Kind::Custom, int32_t(0), 0, 0, 0, 0, 0.1f, 1, f0, 0, Tab::General, -1, 0, "FreeverbControl"},
          {"Mix", Kind::Slider, 1.0f / 3.0f, 0, 1, 0, 1, 0.1f, 1, &F::PercentFormatter, C::PARAM_FREEVERB_MIX,
           Tab::General, 0, Slider, ""},
          {"RoomSize", Kind::Slider, 0.7f, 0, 1, 0, 1, 0.1f, 1, &F::PercentFormatter, C::PARAM_FREEVERB_ROOM_SIZE,
           Tab::General, 1, Slider, ""},
          {"Damp", Kind::Slider, 0.5f, 0, 1, 0, 1, 0.1f, 1, &F::PercentFormatter, C::PARAM_FREEVERB_DAMP, Tab::General,
           0, Slider, ""},
          {"Width", Kind::Slider, 1.0f, 0, 1, 0, 1, 0.1f, 1, &F::PercentFormatter, C::PARAM_FREEVERB_WIDTH,
           Tab::General, 1, Slider, ""}}},
        {"Chorus",
         EffectType::Chorus,
         &ChorusEffect::StaticParameters(),
         {{"Mix", Kind::Slider, 0.5f, 0, 1, 0, 1, 0.1f, 1, &F::PercentFormatter, C::PARAM_CHO_MIX, Tab::General, 0,
           Slider, ""},
          {"Rate", Kind::Slider, 0.25f, 0.1f, 2, 0, 2, 0.1f, 1, &F::FrequencyFloatFormatter, C::PARAM_CHO_RATE,
           Tab::General, 1, Slider, ""},
          {"Depth", Kind::Slider, 0.5f, 0, 1, 0, 1, 0.1f, 1, &F::PercentFormatter, C::PARAM_CHO_DEPTH, Tab::General, 0,
           Slider, ""},
          {"Feedback", Kind::Slider, 0.0f, 0, 0.5f, 0, 1, 0.1f, 1, &F::PercentFormatter, C::PARAM_CHO_FEEDBACK,
           Tab::General, 1, Slider, ""}}},
        {"Delay",
         EffectType::Delay,
         &DelayEffect::StaticParameters(),
         {{"DelayControl", Kind::Custom, int32_t(0), 0, 1, 0, 1, 0.1f, 1, f0, 0, Tab::General, -1, 0, "DelayControl"},
          {"Mode", Kind::List, int32_t(0), 0, 2, 0, 2, 0.1f, 1, f0, C::PARAM_DEL_MODE, Tab::General, 0, 0, "", 3},
          {"Mix", Kind::Slider, 0.33333334f, 0, 1, 0, 1, 0.33333334f, 1, &F::PercentFormatter, C::PARAM_DEL_MIX,
           Tab::General, 1, Slider, ""},
          {"Delay", Kind::Slider, 0.15f, 0, 1, 0, 1, 0.1f, 1, &F::SecondsFormatter, C::PARAM_DEL_DELAY, Tab::General, 0,
           Slider, ""},
          {"Feedback", Kind::Slider, 0.5f, 0, 1, 0, 1, 0.1f, 1, &F::PercentFormatter, C::PARAM_DEL_FEEDBACK,
           Tab::General, 1, Slider, ""},
          {"Filter", Kind::Switch, false, 0, 1, 0, 1, 0.1f, 1, none, C::PARAM_DEL_FILTER_ON, Tab::General, 0, 0, ""},
          {"FilterFreq", Kind::Slider, 2000.0f, 100, 16000, 0, 16000, 0.1f, 1000, &F::FrequencyFormatter,
           C::PARAM_DEL_FILTER_FREQ, Tab::General, 1, Slider, ""},
          {"FilterQ", Kind::Slider, 1.0f, 0.25f, 8, 0, 8, 0.25f, 1, &F::ResonanceFormatter, C::PARAM_DEL_FILTER_Q,
           Tab::General, 0, Slider, ""}}},
        {"BitCrusher",
         EffectType::BitCrusher,
         &BitCrusherEffect::StaticParameters(),
         {{"Control", Kind::Custom, int32_t(0), 0, 0, 0, 0, 0.1f, 1, f0, 0, Tab::General, -1, 0, "BitCrusherControl"},
          {"SampleRate", Kind::Slider, int32_t(8000), 1, 16000, 0, 16000, 1000, 4000, f0, C::PARAM_BIT_SAMPLE_RATE,
           Tab::General, 0, Slider, ""},
          {"BitDepth", Kind::Slider, int32_t(8), 1, 16, 0, 16, 1, 4, f0, C::PARAM_BIT_BIT_DEPTH, Tab::General, 1,
           Slider, ""},
          {"Mix", Kind::Slider, 1.0f, 0, 1, 0, 1, 0.1f, 1, &F::PercentFormatter, C::PARAM_BIT_MIX, Tab::General, 0,
           Slider, ""}}},
        {"DattorroVerb",
         EffectType::DattorroVerb,
         &DattorroVerbEffect::StaticParameters(),
         {{"Mix", Kind::Slider, 0.33333334f, 0, 1, 0, 1, 0.1f, 1, &F::PercentFormatter, C::PARAM_DREV_MIX, Tab::None,
           0, Reverb, ""},
          {"Decay", Kind::Slider, 0.4f, 0, 1, 0, 1, 0.1f, 1, &F::PercentFormatter, C::PARAM_DREV_DECAY, Tab::None, 0,
           Reverb, ""},
          {"Damping", Kind::Slider, 0.1f, 0, 1, 0, 1, 0.1f, 1, &F::PercentFormatter, C::PARAM_DREV_DAMPING, Tab::None,
           0, Reverb, ""},
          {"PreDelay", Kind::Slider, 0.1f, 0, 1, 0, 1, 0.1f, 1, &F::PercentFormatter, C::PARAM_DREV_PREDELAY,
           Tab::None, 0, Reverb, ""},
          {"PreFilter", Kind::Slider, 0.7f, 0, 1, 0, 1, 0.1f, 1, &F::PercentFormatter, C::PARAM_DREV_PREFILTER,
           Tab::None, 0, Reverb, ""}}},
    };
}

// Turns a row's tab into the text the parameter should report. The labels are read when the test
// runs, so the comparison holds for whatever text they carry at that moment. None leaves the
// switch and returns an empty string.
std::string TabText(Tab tab)
{
    switch (tab) {
    case Tab::General:
        return EffectParameters::GeneralTabLabel.Value();
    case Tab::Advanced:
        return EqualizerEffectParameters::AdvancedTabLabel.Value();
    case Tab::None:
        break;
    }
    return {};
}

TEST(EffectParameterTables, EveryKindDescribesItsParameters)
{
    // With an empty label, TabText would give the same result for General and None, and the tab
    // check below could no longer tell them apart.
    ASSERT_FALSE(EffectParameters::GeneralTabLabel.Value().empty()) << "the tables are built with the English texts";
    for (const KindTable& table : Tables()) {
        SCOPED_TRACE(table.name);
        const ParameterSet& set = *table.set;
        EXPECT_EQ(set.Id(), table.setId);
        // Has to be an ASSERT: the loop runs to the set's count and indexes the rows with it, so a
        // longer set would read past the end of the vector.
        ASSERT_EQ(set.Count(), int32_t(table.rows.size()));
        for (int32_t ordinal = 0; ordinal < set.Count(); ++ordinal) {
            const Row& row = table.rows[size_t(ordinal)];
            const ParameterInfo& info = set[ordinal];
            SCOPED_TRACE(row.id);
            EXPECT_EQ(info.Id(), HashName(row.id).hash);
            EXPECT_EQ(info.Index(), ordinal);
            // Compares addresses, so lookup by id has to return the very object found by ordinal.
            // Two parameters sharing an id fail here, since Find can return only one of them.
            EXPECT_EQ(set.Find(info.Id()), &info);
            EXPECT_EQ(info.DefaultValue(), row.defaultValue) << info.DefaultValue().ToString();
            // The null effect means these bounds have to come from the table alone. A bound
            // computed from an effect's state could not be asked for this way.
            EXPECT_FLOAT_EQ(info.GetMinValue(nullptr), row.min);
            EXPECT_FLOAT_EQ(info.GetMaxValue(nullptr), row.max);
            EXPECT_FLOAT_EQ(info.GetGridMinValue(nullptr), row.gridMin);
            EXPECT_FLOAT_EQ(info.GetGridMaxValue(nullptr), row.gridMax);
            EXPECT_FLOAT_EQ(info.MinorGrid(), row.minor);
            EXPECT_FLOAT_EQ(info.MajorGrid(), row.major);
            // Every row is expected to be linear, so the power has no column in Row. A parameter
            // with a curve would need one.
            EXPECT_FLOAT_EQ(info.Power(), 1.0f);
            EXPECT_EQ(info.Formatter(), row.formatter);
            EXPECT_EQ(uint32_t(info.NativeParameter()), row.native);
            EXPECT_EQ(info.TabName(), TabText(row.tab));
            // Custom controls have no label; of them only the equalizer's
            // explains itself, and the dormant reverb has no tooltips.
            EXPECT_EQ(info.LocalizedName().empty(), row.kind == Kind::Custom);
            // Traced for three rows: FilterControl is custom and not the equalizer's, so no
            // tooltip is expected; Volume is an ordinary row of another kind than the reverb, so
            // one is; the reverb's Mix expects none. The id is wrapped in std::string so that the
            // texts are compared and not the pointers.
            const bool tooltip = row.kind == Kind::Custom ? std::string(row.id) == "EqualizerControl"
                                                          : table.setId != EffectType::DattorroVerb;
            EXPECT_EQ(!info.LocalizedTooltip().empty(), tooltip);
            EXPECT_EQ(info.Column(), row.column);
            EXPECT_EQ(uint32_t(info.Flags()), row.flags);
            EXPECT_EQ(info.CustomControl(), row.customControl);
            EXPECT_EQ(info.IsList(), row.kind == Kind::List);
            if (row.kind == Kind::List) {
                // The items are also asked for without an effect, so the list has to be fixed for
                // the kind.
                EXPECT_EQ(info.GetListItems(nullptr).size(), size_t(row.items));
            }
            // A custom-control row only places its control: no name, no value.
            EXPECT_EQ(info.HasGetter(), row.kind != Kind::Custom);
            // A custom row still carries a type, which has to be Integer to go with its int32_t(0)
            // default.
            if (row.kind == Kind::Custom) {
                EXPECT_EQ(info.LocalizedName(), "");
                EXPECT_EQ(info.Type(), ParameterType::Integer);
            }
            // Sliders get no such check because they come in two types: most are floats, but the
            // bit crusher's SampleRate and BitDepth are integers.
            if (row.kind == Kind::Switch) {
                EXPECT_EQ(info.Type(), ParameterType::Boolean);
            }
        }
    }
}

} // namespace
} // namespace ostra
