#pragma once
// A pattern of automation vertices: (tick, value) points sorted by tick.
// Only what tracks and files need so far: the vertices, their order and
// their record.
#include <cstdint>
#include <vector>

#include "model/Pattern.h"

namespace ostra {

struct AutomationVertex {
    int32_t Tick = 0;
    float Value = 0.0f;
};

class AutomationPattern : public Pattern {
public:
    AutomationPattern() = default;
    AutomationPattern(ostra::Track* track, int32_t id, int32_t nameIndex) : Pattern(track, id, nameIndex) {}

    const std::vector<AutomationVertex>& Vertices() const { return vertices_; }
    // Replaces a vertex already at that tick.
    int32_t AddVertex(int32_t tick, float value);
    int32_t GetVertexInsertionPoint(int32_t tick) const;

    Pattern* Clone(ostra::Track& target) const override;
    int32_t GetComparisonHash(bool minimal, ProjectBufferFlags flags) override;
    void Serialize(ProjectBuffer& buffer) override;

private:
    std::vector<AutomationVertex> vertices_;
};

} // namespace ostra
