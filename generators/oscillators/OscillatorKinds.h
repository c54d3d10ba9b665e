#pragma once
// Fills the saw, square, triangle and sine rows of the generator-kind table
// and builds their parameter sets.
namespace ostra {

void RegisterOscillatorKinds();

} // namespace ostra
