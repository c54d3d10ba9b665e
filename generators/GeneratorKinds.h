#pragma once
// The sound generator and effect kinds live above the model, so they join the
// model's kind tables at start-up, before the parameter tables are built.

namespace ostra {

// Installs every generator, effect and sample-data kind of this subsystem and
// builds their parameter tables. Safe to call more than once.
void RegisterGeneratorKinds();

} // namespace ostra
