#pragma once
// Puts the sample editor and the sample-map editor into the shell's pane table.

namespace ostra {

void RegisterSampleEditors();

} // namespace ostra
