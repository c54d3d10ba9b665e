#pragma once
// The parameter tables of the generator kinds, row by row, and the check
// that a built set matches one.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/base/HashName.h"
#include "model/parameters/ParameterSet.h"
#include "platform/formatters/StringFormatters.h"
#include "support/GeneratorTabs.h"

namespace ostra::testing {

// One expected entry. NaN in a range or grid value, or a null formatter,
// leaves that value unchecked.
struct ChipRow {
    std::string id;
    ParameterValue defaultValue;
    float min = NAN;
    float max = NAN;
    Tab tab = Tab::General;
    int32_t column = 0;
    uint32_t flags = 0;
    uint32_t nativeParameter = 0;
    int32_t arrayIndex = -1;
    std::string customTab = {}; // the tab text when `tab` is Custom
    float minorGrid = NAN;
    float majorGrid = NAN;
    const StringFormatter* formatter = nullptr;

    ChipRow(std::string id, ParameterValue defaultValue, float min = NAN, float max = NAN, Tab tab = Tab::General,
            int32_t column = 0, uint32_t flags = 0, uint32_t nativeParameter = 0, int32_t arrayIndex = -1,
            std::string customTab = {})
        : id(std::move(id)), defaultValue(std::move(defaultValue)), min(min), max(max), tab(tab), column(column),
          flags(flags), nativeParameter(nativeParameter), arrayIndex(arrayIndex), customTab(std::move(customTab))
    {
    }

    // A row that also checks the grid steps and the formatter.
    ChipRow(std::string id, ParameterValue defaultValue, float min, float max, float minorGrid, float majorGrid,
            const StringFormatter* formatter, uint32_t nativeParameter, Tab tab, int32_t column, uint32_t flags)
        : ChipRow(std::move(id), std::move(defaultValue), min, max, tab, column, flags, nativeParameter)
    {
        this->minorGrid = minorGrid;
        this->majorGrid = majorGrid;
        this->formatter = formatter;
    }
};

inline const std::string& TabText(const ChipRow& row)
{
    return row.tab == Tab::Custom ? row.customTab : TabText(row.tab);
}

// The rows the shared adders contribute.

inline std::vector<ChipRow> PitchRows()
{
    using F = StringFormatters;
    return {
        {"Transpose", 0.0f, -48, 48, 1, 12, &F::FloatFormatter0, 0, Tab::Pitch, 0, 14},
        {"Tune", 0.0f, -1, 1, 0.1f, 0.5f, &F::CentsFormatter, 0, Tab::Pitch, 1, 14},
        {"Group", int32_t(0), 0, 7, 0.1f, 1, &F::FloatFormatter0, 0, Tab::Pitch, 0, 0},
        {"BasePitch", int32_t(-1), -1, 119, 0.1f, 1, &GeneratorParameters::PitchFormatter, 0, Tab::Pitch, 0, 0},
    };
}

inline std::vector<ChipRow> TrebleRows(float trebleAtt)
{
    using F = StringFormatters;
    return {
        {"BlipTrebleAtt", trebleAtt, 0, 2, 0.1f, 1, &F::GainFormatter, OstraCore::PARAM_BLIP_TREB_ATT, Tab::Bandlimit,
         0, 0},
        {"BlipTrebleFreq", 14000.0f, 100, 48000, 0.1f, 1, &F::FrequencyFormatter, OstraCore::PARAM_BLIP_TREB_FREQ,
         Tab::Bandlimit, 1, 0},
    };
}

inline ChipRow BassRow(float bass, int32_t column)
{
    return {"BlipBass", bass, 0, 100, 0.1f, 1, &StringFormatters::FrequencyFormatter, OstraCore::PARAM_BLIP_HIGHPASS,
            Tab::Bandlimit, column, 0};
}

inline ChipRow CooldownRow(bool cooldown, int32_t column)
{
    return {"BlipCooldown", cooldown, 0, 1, 0.1f, 1, nullptr, OstraCore::PARAM_BLIP_COOLDOWN, Tab::Bandlimit, column,
            0};
}

// Treble, bass 16 in column 0 and cooldown in column 1.
inline std::vector<ChipRow> BandLimitRows(float trebleAtt, bool cooldown)
{
    std::vector<ChipRow> rows = TrebleRows(trebleAtt);
    rows.push_back(BassRow(16.0f, 0));
    rows.push_back(CooldownRow(cooldown, 1));
    return rows;
}

// Blend, velocity, tune, after-touch and generator group, then the per-note
// pan of the kinds that have one.
inline std::vector<ChipRow> BlendAndPerNoteRows(bool withPan = false)
{
    using F = StringFormatters;
    std::vector<ChipRow> rows{
        {"BlendMode", int32_t(0), 0, 1, 0.1f, 1, nullptr, OstraCore::PARAM_GEN_BLEND_MODE, Tab::Blend, 0, 0},
        {"BlendAlpha", 1.0f, 0, 1, 0.1f, 0.5f, &F::PercentFormatter, OstraCore::PARAM_GEN_BLEND_ALPHA, Tab::Blend, 1,
         26},
        {"PerNoteVelocity", 1.0f, 0, 1, 0.1f, 0.5f, &F::PercentFormatter, 0, Tab::None, 0, 100663312},
        {"PerNoteTune", 0.0f, -1, 1, 0.1f, 0.5f, &F::CentsFormatter, 0, Tab::None, 0, 234881040},
        {"PerNoteAfterTouch", 0.0f, 0, 1, 0.1f, 0.5f, &F::PercentFormatter, 0, Tab::None, 0, 234881040},
        {"PerNoteGeneratorGroup", int32_t(0), 0, 7, 0.1f, 1, &F::FloatFormatter0, 0, Tab::None, 0, 100663312},
    };
    if (withPan)
        rows.push_back({"PerNotePan", 0.0f, -1, 1, 0.1f, 0.5f, &F::PanFormatter, 0, Tab::None, 0, 234881040});
    return rows;
}

inline ChipRow EnvelopeRow(int32_t column = 0)
{
    return {"Envelope", 1.0f, 0, 1, Tab::General, column, 1287};
}

inline ChipRow VolumeRow(int32_t column = 1)
{
    return {"Volume", 1.0f, 0, 1, Tab::General, column, 134217759};
}

// Envelope and volume in columns 0 and 1 with the kind's grid step and
// formatter.
inline ChipRow EnvelopeRow(float minorGrid, const StringFormatter* formatter)
{
    return {"Envelope", 1.0f, 0, 1, minorGrid, 1, formatter, 0, Tab::General, 0, 1287};
}

inline ChipRow VolumeRow(float minorGrid, const StringFormatter* formatter)
{
    return {"Volume", 1.0f, 0, 1, minorGrid, 1, formatter, 0, Tab::General, 1, 134217759};
}

inline ChipRow HardPanRow()
{
    return {"HardPan", int32_t(0), -1, 1, 1, 1, &StringFormatters::PanFormatter, OstraCore::PARAM_GB_PAN,
            Tab::General, 0, 30};
}

inline ChipRow EditButton(const char* id, Tab tab, int32_t column)
{
    return {id, std::string(), 0, 1, 0.1f, 1, nullptr, 0, tab, column, 0};
}

inline ChipRow EditWaveTableRow(int32_t column)
{
    return EditButton("EditWaveTable", Tab::General, column);
}

// Joins row lists in order.
inline std::vector<ChipRow> Concat(std::initializer_list<std::vector<ChipRow>> parts)
{
    std::vector<ChipRow> rows;
    for (const auto& part : parts)
        rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

// Tab texts are compared with the loaded texts when the set was built with
// them (a set keeps the texts of the time it was built; in a test program
// that built its sets before reading the language files they are all empty),
// and as groups: rows of one tab share its text, different tabs differ.
inline void ExpectTable(const ParameterSet& set, int32_t setId, const std::vector<ChipRow>& rows)
{
    EXPECT_EQ(set.Id(), setId);
    const ParameterInfo* transpose = set.Find(GeneratorParameters::Transpose, true);
    const bool builtWithTexts = transpose && !transpose->TabName().empty();
    ASSERT_EQ(set.Count(), int32_t(rows.size()));
    std::map<Tab, std::string> tabTexts;
    for (int32_t i = 0; i < set.Count(); ++i) {
        const ChipRow& row = rows[size_t(i)];
        const ParameterInfo& info = set[i];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(info.Id(), HashName(row.id).hash);
        EXPECT_EQ(set.Find(info.Id()), &info);
        EXPECT_EQ(info.Type(), row.defaultValue.Type());
        EXPECT_EQ(info.DefaultValue(), row.defaultValue) << info.DefaultValue().ToString();
        if (!std::isnan(row.min)) {
            EXPECT_FLOAT_EQ(info.GetMinValue(nullptr), row.min);
            EXPECT_FLOAT_EQ(info.GetMaxValue(nullptr), row.max);
        }
        if (!std::isnan(row.minorGrid)) {
            EXPECT_FLOAT_EQ(info.MinorGrid(), row.minorGrid);
            EXPECT_FLOAT_EQ(info.MajorGrid(), row.majorGrid);
        }
        if (row.formatter) {
            EXPECT_EQ(info.Formatter(), row.formatter);
        }
        if (builtWithTexts) {
            EXPECT_EQ(info.TabName(), TabText(row));
        }
        if (row.tab == Tab::None) {
            EXPECT_EQ(info.TabName(), "");
        } else if (!tabTexts.contains(row.tab)) {
            tabTexts[row.tab] = info.TabName();
        } else if (row.tab != Tab::Custom) {
            EXPECT_EQ(info.TabName(), tabTexts[row.tab]);
        }
        EXPECT_EQ(info.Column(), row.column);
        EXPECT_EQ(uint32_t(info.Flags()), row.flags);
        EXPECT_EQ(uint32_t(info.NativeParameter()), row.nativeParameter);
        EXPECT_EQ(info.ArrayIndex(), row.arrayIndex);
    }
    for (const auto& [tab, text] : tabTexts)
        for (const auto& [other, otherText] : tabTexts)
            if (tab != other && tab != Tab::Custom && other != Tab::Custom && !text.empty()) {
                EXPECT_NE(text, otherText);
            }
}

inline void ExpectTable(const ParameterSet& set, const char* kindName, const std::vector<ChipRow>& rows)
{
    ExpectTable(set, HashName(kindName).hash, rows);
}

} // namespace ostra::testing
