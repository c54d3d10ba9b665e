#pragma once
// Which parent edges a control follows when its parent resizes.

namespace ostra {

enum AnchorStyles : int {
    AnchorNone = 0,
    AnchorLeft = 1,
    AnchorRight = 2,
    AnchorTop = 4,
    AnchorBottom = 8,
    AnchorTopLeft = 5,
    AnchorTopRight = 6,
    AnchorTopAndSides = 7,
    AnchorBottomLeft = 9,
    AnchorBottomRight = 10,
    AnchorBottomAndSides = 11,
    AnchorAll = 15,
};

} // namespace ostra
