#pragma once
// One point of an automation pattern: a tick from the pattern's start and
// the parameter's value there, in the parameter's own units.
#include <cstdint>
#include <string>

namespace ostra {

class ProjectBuffer;

struct AutomationVertex {
    int32_t Tick = 0;
    float Value = 0.0f;

    constexpr AutomationVertex() = default;
    constexpr AutomationVertex(int32_t tick, float value) : Tick(tick), Value(value) {}

    friend bool operator==(const AutomationVertex&, const AutomationVertex&) = default;
    // By tick, then by value, NaN below every number: negative, zero or
    // positive.
    static int TickAndValueComparer(const AutomationVertex& a, const AutomationVertex& b);
    // "96 = 0.5".
    std::string ToString() const;
    void Serialize(ProjectBuffer& buffer);
};

} // namespace ostra
