#pragma once
// How the wave-table kinds of this folder keep their set in a buffer.
#include <memory>

#include "model/project/ProjectBuffer.h"
#include "model/project/ProjectBufferFlags.h"

namespace ostra {

// The set as an owned object. A buffer that skips wave-table sets holds no
// set, so a reader keeps the one it has instead of replacing it with an
// empty one.
template <typename Set>
void SerializeOwnedWaveTableSet(ProjectBuffer& buffer, std::unique_ptr<Set>& set)
{
    if (buffer.IsReading() && HasFlag(buffer.Flags(), ProjectBufferFlags::SkipWaveTableSets))
        return;
    buffer.CreateAndSerialize(set);
}

} // namespace ostra
