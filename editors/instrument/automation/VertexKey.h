#pragma once
// A 64-bit name of one automation vertex as seen through one pattern
// instance: the instance's index in the track in the low 32 bits, the
// vertex's index in that instance's pattern in the high 32 bits. -1 (both
// halves -1) names no vertex.
#include <cstdint>

#include "model/song/PatternVertexIndex.h"

namespace ostra {

using VertexKey = uint64_t;

inline constexpr VertexKey NoVertex = ~VertexKey(0);

inline constexpr VertexKey MakeVertexKey(int32_t instanceIndex, int32_t vertexIndex)
{
    return VertexKey(uint32_t(instanceIndex)) | VertexKey(uint32_t(vertexIndex)) << 32;
}
inline constexpr VertexKey MakeVertexKey(PatternVertexIndex index)
{
    return MakeVertexKey(index.PatternInstanceIndex, index.VertexIndex);
}
inline constexpr int32_t VertexKeyInstance(VertexKey key) { return int32_t(uint32_t(key)); }
inline constexpr int32_t VertexKeyVertex(VertexKey key) { return int32_t(uint32_t(key >> 32)); }
inline constexpr PatternVertexIndex VertexKeyIndex(VertexKey key)
{
    return PatternVertexIndex(VertexKeyInstance(key), VertexKeyVertex(key));
}

} // namespace ostra
