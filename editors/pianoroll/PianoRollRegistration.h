#pragma once
// Puts the note editor and the main window's keyboard into the shell's
// pane table; called by the entry point before the window is made.
namespace ostra {

void RegisterPianoRollEditors();

} // namespace ostra
