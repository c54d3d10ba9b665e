#pragma once
// Names one parameter of one parameter controller.
#include <cstdint>
#include <string>

namespace ostra {

class ProjectBuffer;

struct ControllerParamId {
    int32_t ControllerId = 0;
    int32_t ParamId = 0;

    constexpr ControllerParamId() = default;
    constexpr ControllerParamId(int32_t controllerId, int32_t paramId) : ControllerId(controllerId), ParamId(paramId) {}

    static const ControllerParamId Empty;

    constexpr bool IsEmpty() const { return ControllerId == 0 && ParamId == 0; }
    bool Equals(const ControllerParamId& other) const { return *this == other; }
    int32_t GetHashCode() const;
    // "123, 0000001f": the controller id in decimal, the parameter id in hex.
    std::string ToString() const;
    // The controller id is an id (remapped in copies, not hashed).
    void Serialize(ProjectBuffer& buffer);

    friend constexpr bool operator==(const ControllerParamId&, const ControllerParamId&) = default;
};

inline constexpr ControllerParamId ControllerParamId::Empty = ControllerParamId();

} // namespace ostra
