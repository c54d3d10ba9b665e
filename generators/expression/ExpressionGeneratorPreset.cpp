/*
 * Holds the formula and settings of each built-in preset and finds them by name hash. The position
 * in Names ties the arrays together: GetIndexForName turns a hash into that position, which also
 * selects the localized name and the data entry. A preset added, moved or removed in one array
 * must change the same way in the others.
 */
#include "generators/expression/ExpressionGeneratorPreset.h"

namespace ostra {

LocalizedString ExpressionGeneratorPreset::LocalizedNames[Count];

const LocalizedTexts ExpressionGeneratorPreset::Texts{"ExpressionGeneratorPreset",
                                                      {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};

const ExpressionGeneratorPreset::PresetData ExpressionGeneratorPreset::PresetDatas[Count] = {
    {"t", 0, 0, 0},
    {"(t*t)/255", 8, 0, 0},
    {"(t&255)^((t>>8)&1)*255", 0, 0, 1},
    {"(64-t)>>8", 8, 0, 0},
    {"(128-t)>>8", 8, 0, 0},
    {"(x-t)>>8", 8, 64, 0},
    {"((3*(t&255)*(t&255))/255-(2*(t&255)*(t&255)*(t&255))/65024)^((t>>8)&1)*255", 0, 0, 1},
    {"((t^(t>>4))*668265261)>>24", 0, 0, 0},
    {"t*((t>>12|t>>8)&63&t>>4)", 0, 0, -4},
    {"(t>>6|t|t>>(t>>16))*10+((t>>11)&7)", 0, 0, -4},
    {"(t*(t>>5|t>>8))>>(t>>16)", 0, 0, -4},
    {"t*5&(t>>7)|t*3&(t*4>>10)", 0, 0, -4},
    {"(t>>7|t|t>>6)*10+4*(t&t>>13|t>>6)", 0, 0, -4},
    {},
};

int32_t ExpressionGeneratorPreset::GetIndexForName(int32_t hash)
{
    for (int32_t i = 0; i < Count; ++i)
        if (Names[i].hash == hash)
            return i;
    return -1;
}

const ExpressionGeneratorPreset::PresetData& ExpressionGeneratorPreset::GetPresetDataForName(int32_t hash)
{
    const int32_t index = GetIndexForName(hash);
    // An unknown hash arrives as -1 and becomes 13, the last position, so the caller gets the
    // empty Custom entry instead of a read before the array.
    return PresetDatas[index < 0 ? Count - 1 : index];
}

} // namespace ostra
