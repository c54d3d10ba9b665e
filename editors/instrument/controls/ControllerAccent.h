#pragma once
// The accent colour of a parameter owner: an effect's channel colour, a
// generator's instrument colour. Read on every frame, so a recolour shows at
// once without any subscription.
#include "render/types/Color.h"

namespace ostra {

class IParameterProvider;

Color ControllerAccent(const IParameterProvider* provider);

} // namespace ostra
