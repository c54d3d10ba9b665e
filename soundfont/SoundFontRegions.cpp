/*
 * Names an instrument region after its sample, or empty without one.
 */
#include "soundfont/SoundFontRegions.h"

#include "soundfont/SoundFontSample.h"

namespace ostra {

std::string SoundFontInstrumentRegion::ToString() const { return sample ? sample->Name() : std::string(); }

} // namespace ostra
