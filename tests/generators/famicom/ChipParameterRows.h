#pragma once
// The parameter tables of the chip kinds, row by row, and the check
// that a built set matches one. Shared by the Famicom and YM kind tests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/binding/OstraCore.h"
#include "model/GeneratorParameters.h"
#include "model/HashName.h"
#include "model/ParameterSet.h"

namespace ostra::testing {

enum class Tab { General, Pitch, Blend, Bandlimit, None, Custom };

struct ChipRow {
    std::string id;
    ParameterValue defaultValue;
    float min = NAN; // NaN: a switch or button, no range to check
    float max = NAN;
    Tab tab = Tab::General;
    int32_t column = 0;
    uint32_t flags = 0;
    uint32_t nativeParameter = 0;
    int32_t arrayIndex = -1;
    std::string customTab = {}; // the tab text when `tab` is Custom
};

inline const std::string& TabText(const ChipRow& row)
{
    static const std::string none;
    switch (row.tab) {
    case Tab::General:
        return GeneratorParameters::GeneralTabLabel.Value();
    case Tab::Pitch:
        return GeneratorParameters::PitchTabLabel.Value();
    case Tab::Blend:
        return GeneratorParameters::BlendTabLabel.Value();
    case Tab::Bandlimit:
        return GeneratorParameters::BandlimitTabLabel.Value();
    case Tab::Custom:
        return row.customTab;
    case Tab::None:
        break;
    }
    return none;
}

inline std::vector<ChipRow> PitchRows()
{
    return {
        {"Transpose", 0.0f, -48, 48, Tab::Pitch, 0, 14},
        {"Tune", 0.0f, -1, 1, Tab::Pitch, 1, 14},
        {"Group", int32_t(0), 0, 7, Tab::Pitch, 0, 0},
        {"BasePitch", int32_t(-1), -1, 119, Tab::Pitch, 0, 0},
    };
}

inline std::vector<ChipRow> TrebleRows(float trebleAtt)
{
    return {
        {"BlipTrebleAtt", trebleAtt, 0, 2, Tab::Bandlimit, 0, 0, OstraCore::PARAM_BLIP_TREB_ATT},
        {"BlipTrebleFreq", 14000.0f, 100, 48000, Tab::Bandlimit, 1, 0, OstraCore::PARAM_BLIP_TREB_FREQ},
    };
}

inline ChipRow BassRow(float bass, int32_t column)
{
    return {"BlipBass", bass, 0, 100, Tab::Bandlimit, column, 0, OstraCore::PARAM_BLIP_HIGHPASS};
}

inline ChipRow CooldownRow(bool cooldown, int32_t column)
{
    return {"BlipCooldown", cooldown, NAN, NAN, Tab::Bandlimit, column, 0, OstraCore::PARAM_BLIP_COOLDOWN};
}

// Treble, bass 16 in column 0 and cooldown in column 1.
inline std::vector<ChipRow> BandLimitRows(float trebleAtt, bool cooldown)
{
    std::vector<ChipRow> rows = TrebleRows(trebleAtt);
    rows.push_back(BassRow(16.0f, 0));
    rows.push_back(CooldownRow(cooldown, 1));
    return rows;
}

// Blend, velocity, tune, after-touch and generator group; no per-note pan.
inline std::vector<ChipRow> BlendAndPerNoteRows()
{
    return {
        {"BlendMode", int32_t(0), 0, 1, Tab::Blend, 0, 0, OstraCore::PARAM_GEN_BLEND_MODE},
        {"BlendAlpha", 1.0f, 0, 1, Tab::Blend, 1, 26, OstraCore::PARAM_GEN_BLEND_ALPHA},
        {"PerNoteVelocity", 1.0f, 0, 1, Tab::None, 0, 100663312},
        {"PerNoteTune", 0.0f, -1, 1, Tab::None, 0, 234881040},
        {"PerNoteAfterTouch", 0.0f, 0, 1, Tab::None, 0, 234881040},
        {"PerNoteGeneratorGroup", int32_t(0), 0, 7, Tab::None, 0, 100663312},
    };
}

inline ChipRow EnvelopeRow(int32_t column = 0)
{
    return {"Envelope", 1.0f, 0, 1, Tab::General, column, 1287};
}

inline ChipRow VolumeRow(int32_t column = 1)
{
    return {"Volume", 1.0f, 0, 1, Tab::General, column, 134217759};
}

inline ChipRow EditWaveTableRow(int32_t column)
{
    return {"EditWaveTable", std::string(), NAN, NAN, Tab::General, column};
}

inline std::vector<ChipRow> Concat(std::initializer_list<std::vector<ChipRow>> parts)
{
    std::vector<ChipRow> rows;
    for (const auto& part : parts)
        rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

inline void ExpectTable(const ParameterSet& set, const char* kindName, const std::vector<ChipRow>& rows)
{
    EXPECT_EQ(set.Id(), HashName(kindName).hash);
    // A set keeps the tab texts of the time it was built; in a test program
    // that built its sets before reading the language files they are all
    // empty and there is nothing to tell the tabs apart by.
    const ParameterInfo* transpose = set.Find(GeneratorParameters::Transpose);
    const bool builtWithTexts = transpose && !transpose->TabName().empty();
    ASSERT_EQ(set.Count(), int32_t(rows.size()));
    for (int32_t i = 0; i < set.Count(); ++i) {
        const ChipRow& row = rows[size_t(i)];
        const ParameterInfo& info = set[i];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(info.Id(), HashName(row.id).hash);
        EXPECT_EQ(info.Type(), row.defaultValue.Type());
        EXPECT_EQ(info.DefaultValue(), row.defaultValue);
        if (!std::isnan(row.min)) {
            EXPECT_FLOAT_EQ(info.GetMinValue(nullptr), row.min);
            EXPECT_FLOAT_EQ(info.GetMaxValue(nullptr), row.max);
        }
        if (builtWithTexts) {
            EXPECT_EQ(info.TabName(), TabText(row));
        }
        EXPECT_EQ(info.Column(), row.column);
        EXPECT_EQ(uint32_t(info.Flags()), row.flags);
        EXPECT_EQ(uint32_t(info.NativeParameter()), row.nativeParameter);
        EXPECT_EQ(info.ArrayIndex(), row.arrayIndex);
    }
}

} // namespace ostra::testing
