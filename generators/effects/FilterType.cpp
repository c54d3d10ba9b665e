/*
 * Defines the filter shapes' display names and the search from a stored hash to its list position.
 */
#include "generators/effects/FilterType.h"

namespace ostra {

// Must follow the order of Names, since the list uses one position for both.
LocalizedString FilterType::LocalizedNames[Count];

const LocalizedTexts FilterType::Texts{"FilterType", {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};

int32_t FilterType::GetIndexForName(int32_t hash)
{
    for (int32_t i = 0; i < Count; ++i)
        if (Names[i].hash == hash)
            return i;
    return -1;
}

} // namespace ostra
