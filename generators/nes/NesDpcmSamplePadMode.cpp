/*
 * Defines the pad mode names and lists them in the localization table as one array of Count
 * entries, indexed by mode value.
 */
#include "generators/nes/NesDpcmSamplePadMode.h"

namespace ostra {

LocalizedString NesDpcmSamplePadMode::LocalizedNames[Count];

const LocalizedTexts NesDpcmSamplePadMode::Texts{"NesDpcmSamplePadMode",
                                                 {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};

} // namespace ostra
