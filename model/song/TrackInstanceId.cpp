/*
 * Gives instance names an order, a hash, a text form and a stored form, all built from the same
 * two integers.
 */
#include "model/song/TrackInstanceId.h"

#include "model/project/ProjectBuffer.h"
#include "platform/Utils.h"

namespace ostra {

// The track id decides first, so sorting groups instances by track: (1, 9) comes before (2, 0),
// and (2, 0) before (2, 3).
int TrackInstanceId::CompareTo(const TrackInstanceId& other) const
{
    if (TrackId != other.TrackId)
        return TrackId < other.TrackId ? -1 : 1;
    if (PatternInstanceIndex != other.PatternInstanceIndex)
        return PatternInstanceIndex < other.PatternInstanceIndex ? -1 : 1;
    return 0;
}

int TrackInstanceId::GetHashCode() const
{
    return Utils::HashCombine(TrackId, PatternInstanceIndex);
}

std::string TrackInstanceId::ToString() const
{
    return "TrackId=" + std::to_string(TrackId) + ", PatternInstanceIndex=" + std::to_string(PatternInstanceIndex);
}

void TrackInstanceId::Serialize(ProjectBuffer& buffer)
{
    buffer.Serialize(TrackId);
    buffer.Serialize(PatternInstanceIndex);
}

} // namespace ostra
