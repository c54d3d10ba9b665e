/*
 * Hashes, orders, prints and serializes the position of a vertex in an automation track, with the
 * instance index ahead of the vertex index throughout.
 */
#include "model/song/PatternVertexIndex.h"

#include "model/project/ProjectBuffer.h"
#include "platform/Utils.h"

namespace ostra {

int PatternVertexIndex::GetHashCode() const
{
    return Utils::HashCombine(PatternInstanceIndex, VertexIndex);
}

// The vertex index only breaks ties: 1:9 comes before 2:0, and 2:0 before 2:3.
int PatternVertexIndex::Comparer(const PatternVertexIndex& a, const PatternVertexIndex& b)
{
    if (a.PatternInstanceIndex != b.PatternInstanceIndex)
        return a.PatternInstanceIndex < b.PatternInstanceIndex ? -1 : 1;
    if (a.VertexIndex != b.VertexIndex)
        return a.VertexIndex < b.VertexIndex ? -1 : 1;
    return 0;
}

std::string PatternVertexIndex::ToString() const
{
    return std::to_string(PatternInstanceIndex) + ":" + std::to_string(VertexIndex);
}

void PatternVertexIndex::Serialize(ProjectBuffer& buffer)
{
    buffer.Serialize(PatternInstanceIndex);
    buffer.Serialize(VertexIndex);
}

} // namespace ostra
