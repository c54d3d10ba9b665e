#pragma once
// Puts the ADSR envelope editor, full and compact, into the shell's pane table.
namespace ostra {

void RegisterAdsrEnvelopeEditors();

} // namespace ostra
