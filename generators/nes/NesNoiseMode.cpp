/*
 * Defines the storage for the noise modes' full and short names and lists both arrays, Count
 * entries each, in one text table.
 */
#include "generators/nes/NesNoiseMode.h"

namespace ostra {

LocalizedString NesNoiseMode::LocalizedNames[Count];
LocalizedString NesNoiseMode::LocalizedShortNames[Count];

const LocalizedTexts NesNoiseMode::Texts{"NesNoiseMode",
                                         {LocalizedArray("LocalizedNames", LocalizedNames, Count),
                                          LocalizedArray("LocalizedShortNames", LocalizedShortNames, Count)}};

} // namespace ostra
