/*
 * Ties name strings to control classes through the registry template, one call per class. It must
 * run before one of these controls is asked for by name.
 */
#include "editors/instrument/controls/CustomParameterControlsRegistration.h"

#include "controls/parameters/ParameterCustomControlRegistry.h"
#include "editors/instrument/controls/BitCrusherControl.h"
#include "editors/instrument/controls/DelayControl.h"
#include "editors/instrument/controls/EqualizerControl.h"
#include "editors/instrument/controls/ExpressionControl.h"
#include "editors/instrument/controls/FMAlgorithmControl.h"
#include "editors/instrument/controls/FilterControl.h"
#include "editors/instrument/controls/FreeverbControl.h"
#include "editors/instrument/controls/YMFMEnvelopeControl.h"

namespace ostra {

void RegisterCustomParameterControls()
{
    // The string is a plain literal that the compiler does not tie to the class in the template
    // argument. After a class rename it still holds the old text, and it has to keep matching the
    // name by which the control is asked for.
    RegisterParameterCustomControl<EqualizerControl>("EqualizerControl");
    RegisterParameterCustomControl<FilterControl>("FilterControl");
    RegisterParameterCustomControl<BitCrusherControl>("BitCrusherControl");
    RegisterParameterCustomControl<DelayControl>("DelayControl");
    RegisterParameterCustomControl<FreeverbControl>("FreeverbControl");
    RegisterParameterCustomControl<ExpressionControl>("ExpressionControl");
    RegisterParameterCustomControl<FMAlgorithmControl>("FMAlgorithmControl");
    RegisterParameterCustomControl<YMFMEnvelopeControl>("YMFMEnvelopeControl");
}

} // namespace ostra
