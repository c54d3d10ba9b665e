#pragma once
// Which corners of a rounded rectangle (or clip region) are rounded.

namespace ostra {

enum class RoundedRectangleSides : int {
    AllSides = 0,
    TopOnly = 1,
    BottomOnly = 2,
    LeftOnly = 3,
    RightOnly = 4,
};

} // namespace ostra
