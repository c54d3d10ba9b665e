#pragma once
// Unit-size rounded-rectangle corners and circle rings, tessellated once per
// subdivision count (and side selection) for the life of the program; a draw
// only scales, moves and colours them. Used on the renderer's thread only.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "render/RoundedRectangleSides.h"
#include "render/types/PointF.h"

namespace ostra {

using RotationMatrix = std::array<float, 4>;

// Rounded corners first (VerticesPerCorner each, corners 0 and 1 for a
// one-side shape, 0 to 3 for all sides), then a one-side shape's two square
// corners as single vertices. A plain shape has alpha 255 and bias 0 on every
// vertex.
struct RoundedRectVertices {
    std::vector<PointF> Vertices;
    std::vector<uint8_t> Alphas;
    std::vector<float> RadiusBiases;
    // The corner (0 to 3) each vertex is placed from.
    std::vector<uint8_t> Corners;
    std::vector<uint16_t> Indices;
    int Subdivision = 0;
    int VerticesPerCorner = 0;
    int RoundedCorners = 0;
    RotationMatrix Rotation{};
};

// Per rounded corner the arc's inner ring, then its outer ring.
struct RoundedRectLineVertices {
    std::vector<PointF> Vertices;
    std::vector<uint16_t> Indices;
    int Subdivision = 0;
    int VerticesPerCorner = 0;
    int RoundedCorners = 0;
    RotationMatrix Rotation{};
};

struct CircleVertices {
    std::vector<PointF> Vertices;
    std::vector<uint8_t> Alphas;
    std::vector<uint16_t> Indices;
    int NumPerimeterVertices = 0;
};

// The inner ring, then the outer ring.
struct CircleLineVertices {
    std::vector<PointF> Vertices;
    std::vector<uint16_t> Indices;
    int NumPerimeterVertices = 0;
};

class ShapeCaches {
public:
    static const std::array<RotationMatrix, 5> RoundedRectangleRotationMatrices;
    // The real corners the rounded corners of a cached shape stand for.
    static std::span<const int> RoundedRectangleCornerIndices(RoundedRectangleSides sides);
    // The sign vector of corner c: x +1 when bit 0 is set, y +1 when bit 1.
    static PointF CornerSigns(int c) { return PointF((c & 1) ? 1.0f : -1.0f, (c & 2) ? 1.0f : -1.0f); }

    static const RoundedRectVertices& FilledRoundedRectangle(int subdivisions, RoundedRectangleSides sides,
                                                             bool smooth);
    static const RoundedRectLineVertices& RoundedOutline(int subdivisions, RoundedRectangleSides sides);
    static const CircleVertices& FilledCircle(int subdivisions, bool smooth);
    static const CircleLineVertices& CircleOutline(int subdivisions);
};

} // namespace ostra
