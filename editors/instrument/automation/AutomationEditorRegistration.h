#pragma once
// Puts the automation editor into the shell's pane table.
namespace ostra {

void RegisterAutomationEditor();

} // namespace ostra
