#pragma once
// Puts the curve envelope editor, full and compact, into the shell's pane table.
namespace ostra {

void RegisterCurveEnvelopeEditors();

} // namespace ostra
