#pragma once
// Fills the chip rows (7-bit PCM, 1-bit DPCM, ADPCM-A, ADPCM-B) of the
// sample-format table. The model cannot reach the
// codecs, so the application calls this once at start-up, before any project
// with chip samples is created or loaded; it also builds their parameter
// sets. Calling it again changes nothing.
namespace ostra {

void RegisterChipSampleFormats();

} // namespace ostra
