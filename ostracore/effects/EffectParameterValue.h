#pragma once
// Conversions of the float values the program sends to effects. Stored
// projects can hold any value, so every effect clamps to the range it can
// render sensibly.
#include <algorithm>
#include <cmath>

namespace oc {

// Lists and integer sliders arrive as floats, possibly unrounded.
inline int RoundedIndex(float value, int lowest, int highest)
{
    return static_cast<int>(std::clamp(std::round(value), static_cast<float>(lowest), static_cast<float>(highest)));
}

inline float Clamped(float value, float lowest, float highest)
{
    return std::clamp(value, lowest, highest);
}

} // namespace oc
