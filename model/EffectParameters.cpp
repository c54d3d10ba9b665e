/*
 * Ties the text key GeneralTabLabel to the static string of that name.
 */
#include "model/EffectParameters.h"

namespace ostra {

const LocalizedTexts EffectParameters::Texts{"EffectParameters", {{"GeneralTabLabel", &GeneralTabLabel}}};

} // namespace ostra
