/*
 * Defines the array of toolbar-position names and lists it, by name, for localization.
 */
#include "platform/settings/MobileToolbarPosition.h"

namespace ostra {

LocalizedString MobileToolbarPosition::LocalizedNames[Count];

const LocalizedTexts MobileToolbarPosition::Texts{
    "MobileToolbarPosition", {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};

} // namespace ostra
