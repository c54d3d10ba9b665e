#pragma once

namespace ostra {

// Makes every custom parameter control of the effect and generator kinds
// known to the parameter UI by its class name.
void RegisterCustomParameterControls();

} // namespace ostra
