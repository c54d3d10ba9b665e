#pragma once
#include <cstdint>

namespace ostra {

// The value type of a parameter and of a ParameterValue.
enum class ParameterType : int32_t {
    Float = 0,
    Integer = 1,
    Boolean = 2,
    Color = 3,
    String = 4,
};

} // namespace ostra
