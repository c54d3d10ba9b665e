#pragma once

namespace ostra {

// Joins the YM2612, YM3812 and YMF262 kinds to the model's generator table
// and builds their parameter tables.
void RegisterYamahaFMKinds();

} // namespace ostra
