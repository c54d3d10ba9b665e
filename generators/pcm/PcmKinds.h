#pragma once
namespace ostra {

// Installs the PCM sampler kind and builds its parameter tables.
void RegisterPcmKinds();

} // namespace ostra
