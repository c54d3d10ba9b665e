#pragma once
// Which preset list a curve envelope offers: the general shapes, or the
// shapes made for FM operator curves.
#include <cstdint>

namespace ostra {

struct CurvePresetFamily {
    static constexpr int32_t Default = 0;
    static constexpr int32_t FM = 1;
    static constexpr int32_t Count = 2;
};

} // namespace ostra
