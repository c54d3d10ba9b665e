/*
 * Keeps automation vertices sorted by tick with one vertex per tick on insertion, and copies,
 * hashes and serializes them. Insertion and replacement both rest on one binary search, and the
 * full hash reuses the serialization code by running it into a hash buffer.
 */
#include "model/AutomationPattern.h"

#include <algorithm>
#include <stdexcept>

#include "model/AutomationTrack.h"
#include "model/Fnv.h"
#include "model/ProjectBuffer.h"
#include "model/ProjectHashBuffer.h"

namespace ostra {

// Returns the index after the last vertex at or before the tick. For vertices at 0, 96 and 192,
// tick 96 gives 2 and tick 200 gives 3, so a vertex at the same tick sits just before the result.
int32_t AutomationPattern::GetVertexInsertionPoint(int32_t tick) const
{
    const auto it = std::upper_bound(vertices_.begin(), vertices_.end(), tick,
                                     [](int32_t t, const AutomationVertex& v) { return t < v.Tick; });
    return int32_t(it - vertices_.begin());
}

int32_t AutomationPattern::AddVertex(int32_t tick, float value)
{
    const int32_t index = GetVertexInsertionPoint(tick);
    if (index > 0 && vertices_[size_t(index - 1)].Tick == tick) {
        vertices_[size_t(index - 1)] = {tick, value};
        return index - 1;
    }
    vertices_.insert(vertices_.begin() + index, AutomationVertex{tick, value});
    return index;
}

Pattern* AutomationPattern::Clone(ostra::Track& target) const
{
    AutomationTrack* track = target.AsAutomation();
    if (!track)
        throw std::invalid_argument("an automation pattern can only be cloned into an automation track");
    auto* copy = track->CreateAutomationPattern();
    // The target track creates the copy, and just the vertices are carried over here. A null from
    // the track is passed on to the caller.
    if (copy)
        copy->vertices_ = vertices_;
    return copy;
}

int32_t AutomationPattern::GetComparisonHash(bool minimal, ProjectBufferFlags flags)
{
    // The minimal hash covers the vertices alone; the full one also covers what the base pattern
    // serializes.
    if (minimal) {
        uint32_t hash = fnv::Init32;
        for (const auto& vertex : vertices_) {
            hash = fnv::FNV32(vertex.Tick, hash);
            hash = fnv::FNV32(vertex.Value, hash);
        }
        return int32_t(hash);
    }
    ProjectHashBuffer& buffer = ProjectHashBuffer::GetThreadHashBuffer();
    buffer.Reset(flags);
    Serialize(buffer);
    return buffer.Hash();
}

void AutomationPattern::Serialize(ProjectBuffer& buffer)
{
    Pattern::Serialize(buffer);
    buffer.InitializeList(vertices_);
    for (auto& vertex : vertices_) {
        buffer.Serialize(vertex.Tick);
        buffer.Serialize(vertex.Value);
    }
    // Loaded vertices may change the track's cumulative values, so its cache from this pattern on
    // is no longer valid.
    if (buffer.IsReading() && Track())
        Track()->InvalidateCumulativeCache(this);
}

} // namespace ostra
