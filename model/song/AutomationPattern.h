#pragma once
// A pattern of automation vertices: (tick, value) points sorted by tick,
// ticks relative to the pattern's start, values in the driven parameter's
// own units.
#include <cstdint>
#include <vector>

#include "model/song/AutomationVertex.h"
#include "model/song/Pattern.h"

namespace ostra {

class IParameterProvider;
class ParameterInfo;

class AutomationPattern : public Pattern {
public:
    AutomationPattern() = default;
    AutomationPattern(ostra::Track* track, int32_t id, int32_t nameIndex) : Pattern(track, id, nameIndex) {}

    const std::vector<AutomationVertex>& Vertices() const { return vertices_; }
    // Replaces a vertex already at that tick; returns the vertex's index.
    int32_t AddVertex(int32_t tick, float value);
    // The caller keeps the order. Indices outside the list throw.
    void SetVertex(int32_t index, int32_t tick, float value);
    void SetVertexValue(int32_t index, float value);
    void RemoveVertexAt(int32_t index);
    // The first vertex after `tick`, or the count.
    int32_t GetVertexInsertionPoint(int32_t tick) const;
    // The vertex exactly at `tick`, -1 when none.
    int32_t FindVertexIndexAt(int32_t tick) const;

    // Clamps every value into the new description's range for the new
    // provider (rounding half to even for integer parameters). Values keep
    // their numbers: the old description and provider are not consulted.
    void RemapParameterValues(const ParameterInfo* oldDescription, IParameterProvider* oldProvider,
                              const ParameterInfo& newDescription, IParameterProvider* newProvider);
    // The same with this pattern's own track's parameter; nothing without one.
    void ClampValues();

    Pattern* Clone(ostra::Track& target) const override;
    int32_t GetComparisonHash(bool minimal, ProjectBufferFlags flags) override;
    void Serialize(ProjectBuffer& buffer) override;
    void ValidateCurveIntegrity() const {}
    void ValidateIntegrity() const override {}

private:
    AutomationVertex& VertexAt(int32_t index);

    std::vector<AutomationVertex> vertices_;
};

} // namespace ostra
