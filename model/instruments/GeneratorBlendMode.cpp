/*
 * Defines the display names of the blend modes, indexed by the mode's own value, and their text
 * table.
 */
#include "model/instruments/GeneratorBlendMode.h"

namespace ostra {

LocalizedString GeneratorBlendMode::LocalizedNames[Count];

const LocalizedTexts GeneratorBlendMode::Texts{"GeneratorBlendMode",
                                               {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};

} // namespace ostra
