#pragma once
// Joins the YM2413, YM2149 and YM2610 sample kinds and the Famicom expansion
// kinds to the generator table and builds their parameter sets.
namespace ostra {

void RegisterFamicomAndYMChipKinds();

} // namespace ostra
