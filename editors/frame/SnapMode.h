#pragma once
// How a tick or a value moves to the grid: not at all, to the line below,
// to the line above, or to the nearer one.
#include <cstdint>

namespace ostra {

enum class SnapMode : int32_t { Off = 0, Down = 1, Up = 2, Auto = 3 };

} // namespace ostra
