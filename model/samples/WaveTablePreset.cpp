/*
 * Ties the localized preset names to their text group and finds a preset's list position by linear
 * search, with -1 for an unknown name.
 */
#include "model/samples/WaveTablePreset.h"

namespace ostra {

const LocalizedTexts WaveTablePreset::Texts{"WaveTablePreset", {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};

int32_t WaveTablePreset::GetIndexForName(HashName name)
{
    for (int32_t i = 0; i < Count; ++i)
        if (Names[size_t(i)] == name)
            return i;
    return -1;
}

} // namespace ostra
