#pragma once
// A screenshot's pixels as colours, for window tests that check what is drawn
// against the colours it should be drawn in.
#include <cstdlib>

#include "render/types/Color.h"
#include "render/types/Point.h"
#include "startup/X11Screenshot.h"

namespace ostra::testing {

inline Color PixelAt(const Screenshot& shot, int x, int y)
{
    const unsigned char* p = shot.At(x, y);
    return Color(p[0], p[1], p[2]);
}

inline Color PixelAt(const Screenshot& shot, Point p) { return PixelAt(shot, p.x, p.y); }

// Each channel within the tolerance: software OpenGL rounds blends a step
// either way.
inline bool Near(Color a, Color b, int tolerance = 2)
{
    return std::abs(a.R() - b.R()) <= tolerance && std::abs(a.G() - b.G()) <= tolerance &&
           std::abs(a.B() - b.B()) <= tolerance;
}

} // namespace ostra::testing
