#pragma once
// Brings the keys of an entry read from a file into the note range, the
// low key at or below the root and the high key at or above it.
#include "model/samples/SampleMapEntry.h"

namespace ostra {

void ClampLoadedKeys(SampleMapEntry& entry);

} // namespace ostra
