/*
 * Picks an accent colour by casting the provider to IParameterController; null or a provider of
 * another kind gets light grey.
 */
#include "editors/instrument/controls/ControllerAccent.h"

#include "model/parameters/IParameterController.h"
#include "model/parameters/IParameterProvider.h"
#include "render/Theme.h"

namespace ostra {

Color ControllerAccent(const IParameterProvider* provider)
{
    const auto* controller = dynamic_cast<const IParameterController*>(provider);
    return controller ? controller->ParameterColor() : Theme::LightGreyColor1;
}

} // namespace ostra
