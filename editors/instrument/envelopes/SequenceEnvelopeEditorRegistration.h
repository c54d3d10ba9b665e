#pragma once
// Puts the sequence envelope editor, full and compact, into the shell's pane
// table.
namespace ostra {

void RegisterSequenceEnvelopeEditors();

} // namespace ostra
