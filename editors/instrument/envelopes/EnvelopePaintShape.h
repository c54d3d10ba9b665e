#pragma once
// The shapes the curve editor's paint tool stamps into each grid section:
// points in the unit square, x from left to right, y 0 at the bottom.
#include <array>
#include <span>

#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"
#include "render/types/PointF.h"

namespace ostra {

struct EnvelopePaintShape {
    static constexpr int Step = 0;
    static constexpr int Half = 1;
    static constexpr int SawUp = 2;
    static constexpr int SawDown = 3;
    static constexpr int Triangle = 4;
    static constexpr int Count = 5;

    static std::array<LocalizedString, Count> LocalizedNames;
    static const LocalizedTexts Texts;

    // The points of one shape; an unknown shape has none.
    static std::span<const PointF> Shape(int shape);
};

} // namespace ostra
