/*
 * Defines the storage for the mode names and their text table.
 */
#include "generators/effects/DelayMode.h"

namespace ostra {

LocalizedString DelayMode::LocalizedNames[Count];

const LocalizedTexts DelayMode::Texts{"DelayMode", {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};

} // namespace ostra
