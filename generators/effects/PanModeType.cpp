/*
 * Defines the pan modes' display names, indexed by the mode's own value.
 */
#include "generators/effects/PanModeType.h"

namespace ostra {

LocalizedString PanModeType::LocalizedNames[Count];

const LocalizedTexts PanModeType::Texts{"PanModeType", {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};

} // namespace ostra
