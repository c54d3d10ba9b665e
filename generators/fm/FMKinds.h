#pragma once
namespace ostra {

// Installs the 2-, 3- and 4-operator FM kinds and builds their parameter
// tables.
void RegisterFMKinds();

} // namespace ostra
