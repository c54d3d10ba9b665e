#pragma once
// Fills the ADPCM rows of the sample-format table. The model cannot reach the
// codecs, so the application calls this once at start-up, before any project
// with ADPCM samples is created or loaded; it also builds their parameter
// sets. Calling it again changes nothing.
namespace ostra {

void RegisterAdpcmSampleFormats();

} // namespace ostra
