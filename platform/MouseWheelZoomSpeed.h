#pragma once
// Zoom step sizes (as powers of two) offered by the mouse-wheel speed setting.
#include <array>
#include <cstddef>

namespace ostra {

struct MouseWheelZoomSpeed {
    static constexpr std::array<float, 5> Factors = {1.0f / 16, 1.0f / 8, 1.0f / 4, 1.0f / 2, 1.0f};
    static constexpr int DefaultIndex = 2;

    static float Factor(int index)
    {
        if (index < 0 || index >= static_cast<int>(Factors.size()))
            index = DefaultIndex;
        return Factors[static_cast<std::size_t>(index)];
    }
};

} // namespace ostra
