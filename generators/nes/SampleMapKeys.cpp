/*
 * Repairs a loaded entry's three keys with a single Move.
 */
#include "generators/nes/SampleMapKeys.h"

#include <algorithm>

#include "model/samples/SampleMap.h"

namespace ostra {

void ClampLoadedKeys(SampleMapEntry& entry)
{
    // The root is clamped first because it bounds the other two: a low key above it drops to the
    // root, and a high key below it rises to the root.
    const int32_t root = std::clamp(entry.RootKey(), SampleMap::MinKey, SampleMap::MaxKey);
    entry.Move(root, std::clamp(entry.LowKey(), SampleMap::MinKey, root),
               std::clamp(entry.HighKey(), root, SampleMap::MaxKey));
}

} // namespace ostra
