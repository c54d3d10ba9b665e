#pragma once
// Two floats, x then y: curve vertices and dynamics points.
#include <cmath>

namespace ostra {

struct PointF {
    float x = 0.0f;
    float y = 0.0f;

    static float Distance(PointF a, PointF b)
    {
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        return std::sqrt(dx * dx + dy * dy);
    }

    friend bool operator==(PointF a, PointF b) { return a.x == b.x && a.y == b.y; }
};

} // namespace ostra
