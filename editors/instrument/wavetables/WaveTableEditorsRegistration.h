#pragma once
// Puts the real wave-table set editor into the shell's pane factories.
namespace ostra {

void RegisterWaveTableEditors();

} // namespace ostra
