#pragma once
namespace ostra {

// Installs the expression generator kind and builds its parameter table.
void RegisterExpressionKinds();

} // namespace ostra
