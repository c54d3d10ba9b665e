#pragma once
// Puts the instrument and sample editors into the shell's pane table; called
// by the entry point before the window is made. An entry left empty keeps
// the shell's stand-in for that pane.
namespace ostra {

void RegisterInstrumentEditors();

} // namespace ostra
