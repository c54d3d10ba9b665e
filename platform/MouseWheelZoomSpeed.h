#pragma once
// Zoom step sizes (as powers of two) offered by the mouse-wheel speed setting.
#include <array>
#include <cstddef>

#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct MouseWheelZoomSpeed {
    static constexpr int VerySlow = 0;
    static constexpr int Slow = 1;
    static constexpr int Medium = 2;
    static constexpr int Fast = 3;
    static constexpr int VeryFast = 4;
    static constexpr int Count = 5;
    static constexpr int DefaultIndex = Medium;

    static constexpr std::array<float, Count> Factors = {1.0f / 16, 1.0f / 8, 1.0f / 4, 1.0f / 2, 1.0f};
    // 2 raised to each factor: the zoom ratio of one wheel step.
    static const std::array<float, Count> FactorsLog2;

    static LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;

    // An out-of-range index (a hand-edited settings file) reads as the default.
    static float Factor(int index) { return Factors[static_cast<std::size_t>(Valid(index))]; }
    static float FactorLog2(int index) { return FactorsLog2[static_cast<std::size_t>(Valid(index))]; }

private:
    static constexpr int Valid(int index) { return index < 0 || index >= Count ? DefaultIndex : index; }
};

} // namespace ostra
