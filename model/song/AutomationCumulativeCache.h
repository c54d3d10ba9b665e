#pragma once
#include "model/base/CumulativeCache.h"
#include "model/song/PatternVertexIndex.h"

namespace ostra {

// The automation value in force at the end of an instance, with the vertex
// that set it (Invalid when no vertex of this or an earlier instance
// applies), so a player starting inside or after the instance knows the
// value without walking the whole track.
class AutomationCumulativeCache : public CumulativeCache {
public:
    PatternVertexIndex LastVertexIndex = PatternVertexIndex::Invalid;
    float LastValue = 0.0f;

    void CopyFrom(const CumulativeCache& other) override
    {
        const auto& same = static_cast<const AutomationCumulativeCache&>(other);
        LastVertexIndex = same.LastVertexIndex;
        LastValue = same.LastValue;
    }
    bool IsEqual(const CumulativeCache& other) const override
    {
        const auto* same = dynamic_cast<const AutomationCumulativeCache*>(&other);
        return same && same->LastVertexIndex == LastVertexIndex && same->LastValue == LastValue;
    }
    void Invalidate() override
    {
        LastVertexIndex = PatternVertexIndex::Invalid;
        LastValue = 0.0f;
    }
};

} // namespace ostra
