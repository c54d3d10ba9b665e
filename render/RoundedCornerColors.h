#pragma once
// The colours of a clip region's outline or anti-aliased corners, one per
// corner: top-left, top-right, bottom-left, bottom-right.
#include <array>
#include <span>

#include "render/types/Color.h"

namespace ostra {

struct RoundedCornerColors {
    std::array<Color, 4> colors{};

    constexpr RoundedCornerColors() = default;
    // One colour for all four corners; a Color converts implicitly.
    constexpr RoundedCornerColors(Color c) : colors{c, c, c, c} {}
    // A top-to-bottom gradient when vertical, else left-to-right.
    constexpr RoundedCornerColors(Color c0, Color c1, bool vertical = true)
        : colors{c0, vertical ? c0 : c1, vertical ? c1 : c0, c1}
    {
    }

    std::span<Color, 4> Colors() { return colors; }
    std::span<const Color, 4> Colors() const { return colors; }
    constexpr Color operator[](int corner) const { return colors[corner]; }
    friend constexpr bool operator==(const RoundedCornerColors&, const RoundedCornerColors&) = default;
};

} // namespace ostra
