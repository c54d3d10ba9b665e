#pragma once
// The run-time states of the generator kinds that need more than the plain
// generator state. They join the kind table the first time it is used.

namespace ostra {

void InstallBuiltInGeneratorStates();

} // namespace ostra
