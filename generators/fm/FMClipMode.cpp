/*
 * Defines the clip mode names and the localization entry that lists them.
 */
#include "generators/fm/FMClipMode.h"

namespace ostra {

LocalizedString FMClipMode::LocalizedNames[Count];

const LocalizedTexts FMClipMode::Texts{"FMClipMode", {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};

} // namespace ostra
