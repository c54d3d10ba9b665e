/*
 * Provides a small table language for parameter tests: builder functions return expected rows,
 * Concat joins them in order, and ExpectRows walks the joined list next to a real ParameterSet.
 * Position matters, because row n is compared with parameter n of the set. The builders take
 * arguments just for what differs between kinds, such as the volume step or the high-pass default,
 * and fix the rest.
 */
#pragma once
// One expected parameter row per entry, checked against a kind's set in
// order. Tab texts are compared as groups (rows of one tab share its text,
// different tabs differ once texts are loaded), since the sets keep the
// texts that were current when they were built.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/binding/OstraCore.h"
#include "model/GeneratorParameters.h"
#include "model/HashName.h"
#include "model/ParameterSet.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra::testing::gbnes {

// Stands in for the translated tab text, so rows can name their group without knowing the
// language. None is for parameters whose tab name is empty.
enum class Tab { General, Pitch, Blend, Bandlimit, None };

// Rows are filled by position in braces, so moving a field here silently changes the meaning of
// the numeric columns in the builders below.
struct ChipRow {
    const char* id;
    ParameterValue defaultValue;
    float min, max, minor, major;
    const StringFormatter* formatter; // null: not checked
    uint32_t native;
    Tab tab;
    int32_t column;
    uint32_t flags;
};

// The id and count are checked first, then each parameter in turn. A wrong count ends the function
// early, since the rows are indexed by the set's ordinals.
inline void ExpectRows(const ParameterSet& set, int32_t setId, const std::vector<ChipRow>& rows)
{
    EXPECT_EQ(set.Id(), setId);
    ASSERT_EQ(set.Count(), int32_t(rows.size()));
    std::map<Tab, std::string> tabTexts;
    for (int32_t ordinal = 0; ordinal < set.Count(); ++ordinal) {
        const ChipRow& row = rows[size_t(ordinal)];
        const ParameterInfo& info = set[ordinal];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(info.Id(), HashName(row.id).hash);
        // Comparing addresses also catches a duplicate id: Find can return just one of the two
        // parameters, so the other one fails here.
        EXPECT_EQ(set.Find(info.Id()), &info);
        EXPECT_EQ(info.DefaultValue(), row.defaultValue) << info.DefaultValue().ToString();
        // The limits are asked for without an object, so the bounds checked here are the ones that
        // hold for no particular generator.
        EXPECT_FLOAT_EQ(info.GetMinValue(nullptr), row.min);
        EXPECT_FLOAT_EQ(info.GetMaxValue(nullptr), row.max);
        EXPECT_FLOAT_EQ(info.MinorGrid(), row.minor);
        EXPECT_FLOAT_EQ(info.MajorGrid(), row.major);
        if (row.formatter) {
            EXPECT_EQ(info.Formatter(), row.formatter);
        }
        EXPECT_EQ(uint32_t(info.NativeParameter()), row.native);
        EXPECT_EQ(info.Column(), row.column);
        EXPECT_EQ(uint32_t(info.Flags()), row.flags);
        if (row.tab == Tab::None) {
            EXPECT_EQ(info.TabName(), "");
        } else if (!tabTexts.contains(row.tab)) {
            // The first row of a tab sets the text that later rows of that tab must repeat. No
            // fixed string is expected, so the check works in any language.
            tabTexts[row.tab] = info.TabName();
        } else {
            EXPECT_EQ(info.TabName(), tabTexts[row.tab]);
        }
    }
    // Compares the recorded texts pairwise. Empty texts are skipped, because without loaded texts
    // different tabs may all be empty and would seem to clash.
    for (const auto& [tab, text] : tabTexts)
        for (const auto& [other, otherText] : tabTexts)
            if (tab != other && !text.empty()) {
                EXPECT_NE(text, otherText);
            }
}


// The rows the shared adders contribute, with their expected values.
namespace rows {

using F = StringFormatters;
using C = OstraCore;

// The caller passes the grid step and the formatter because volume resolution depends on the kind;
// a step of 1.0f / 15, for example, divides the range into fifteen parts.
inline ChipRow EnvelopeRow(float minor, const StringFormatter* formatter)
{
    return {"Envelope", 1.0f, 0, 1, minor, 1, formatter, 0, Tab::General, 0, 1287};
}

inline ChipRow VolumeRow(float minor, const StringFormatter* formatter)
{
    return {"Volume", 1.0f, 0, 1, minor, 1, formatter, 0, Tab::General, 1, 134217759};
}

inline ChipRow HardPanRow()
{
    return {"HardPan", int32_t(0), -1, 1, 1, 1, &F::PanFormatter, C::PARAM_GB_PAN, Tab::General, 0, 30};
}

// A button holds no number, so its default is an empty string, and the null formatter leaves that
// check out.
inline ChipRow EditButton(const char* id, Tab tab, int32_t column)
{
    return {id, std::string(), 0, 1, 0.1f, 1, nullptr, 0, tab, column, 0};
}

// BasePitch starts at -1, one below the first key number 0 and also its lower limit; Transpose
// moves in steps of 1 with a major step of 12, an octave.
inline std::vector<ChipRow> Pitch()
{
    return {{"Transpose", 0.0f, -48, 48, 1, 12, &F::FloatFormatter0, 0, Tab::Pitch, 0, 14},
            {"Tune", 0.0f, -1, 1, 0.1f, 0.5f, &F::CentsFormatter, 0, Tab::Pitch, 1, 14},
            {"Group", int32_t(0), 0, 7, 0.1f, 1, &F::FloatFormatter0, 0, Tab::Pitch, 0, 0},
            {"BasePitch", int32_t(-1), -1, 119, 0.1f, 1, &GeneratorParameters::PitchFormatter, 0, Tab::Pitch, 0, 0}};
}

// Treble attenuation and frequency have the same defaults for each caller; the high-pass default
// and the cooldown flag are passed in.
inline std::vector<ChipRow> Blip(float bass, bool cooldown)
{
    return {{"BlipTrebleAtt", 0.56f, 0, 2, 0.1f, 1, &F::GainFormatter, C::PARAM_BLIP_TREB_ATT, Tab::Bandlimit, 0, 0},
            {"BlipTrebleFreq", 14000.0f, 100, 48000, 0.1f, 1, &F::FrequencyFormatter, C::PARAM_BLIP_TREB_FREQ,
             Tab::Bandlimit, 1, 0},
            {"BlipBass", bass, 0, 100, 0.1f, 1, &F::FrequencyFormatter, C::PARAM_BLIP_HIGHPASS, Tab::Bandlimit, 0, 0},
            {"BlipCooldown", cooldown, 0, 1, 0.1f, 1, nullptr, C::PARAM_BLIP_COOLDOWN, Tab::Bandlimit, 1, 0}};
}

inline std::vector<ChipRow> BlendAndPerNote(bool withPan)
{
    std::vector<ChipRow> result{
        {"BlendMode", int32_t(0), 0, 1, 0.1f, 1, nullptr, C::PARAM_GEN_BLEND_MODE, Tab::Blend, 0, 0},
        {"BlendAlpha", 1.0f, 0, 1, 0.1f, 0.5f, &F::PercentFormatter, C::PARAM_GEN_BLEND_ALPHA, Tab::Blend, 1, 26},
        {"PerNoteVelocity", 1.0f, 0, 1, 0.1f, 0.5f, &F::PercentFormatter, 0, Tab::None, 0, 100663312},
        {"PerNoteTune", 0.0f, -1, 1, 0.1f, 0.5f, &F::CentsFormatter, 0, Tab::None, 0, 234881040},
        {"PerNoteAfterTouch", 0.0f, 0, 1, 0.1f, 0.5f, &F::PercentFormatter, 0, Tab::None, 0, 234881040},
        {"PerNoteGeneratorGroup", int32_t(0), 0, 7, 0.1f, 1, &F::FloatFormatter0, 0, Tab::None, 0, 100663312}};
    // The pan row has to come last, after the six rows above, because ExpectRows compares by
    // position.
    if (withPan)
        result.push_back({"PerNotePan", 0.0f, -1, 1, 0.1f, 0.5f, &F::PanFormatter, 0, Tab::None, 0, 234881040});
    return result;
}

// Joins row lists in order.
inline std::vector<ChipRow> Concat(std::initializer_list<std::vector<ChipRow>> parts)
{
    std::vector<ChipRow> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace rows

} // namespace ostra::testing::gbnes
