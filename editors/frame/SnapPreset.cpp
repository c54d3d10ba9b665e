/*
 * Defines the snap grids and the tables of their localized names.
 */
#include "editors/frame/SnapPreset.h"

namespace ostra {

const LocalizedTexts SnapUnit::Texts{"SnapUnit", {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};
const LocalizedTexts SnapPreset::Texts{"SnapPreset", {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};

// The order must follow the index constants: OneQuarterBeat is 4 and so picks {1, 4, Beat}, the
// fifth entry.
const std::array<SnapPreset, SnapPreset::Count> SnapPreset::Presets{{
    {1, 16, SnapUnit::Beat},
    {1, 12, SnapUnit::Beat},
    {1, 8, SnapUnit::Beat},
    {1, 6, SnapUnit::Beat},
    {1, 4, SnapUnit::Beat},
    {1, 3, SnapUnit::Beat},
    {1, 2, SnapUnit::Beat},
    {1, 1, SnapUnit::Beat},
    {1, 1, SnapUnit::Bar},
}};

} // namespace ostra
