#pragma once
// Turns a glyph outline into an 8-bit coverage bitmap: curves flattened
// the way the font module flattens them, then each line's signed area
// accumulated into the cells it crosses and summed along each row, so a
// pixel's value is the exact share of it the outline covers (non-zero
// winding, clamped to full). Every buffer is kept between glyphs.
#include <cstdint>
#include <span>
#include <vector>

namespace ostra {

class GlyphRasterizer {
public:
    // One outline element in font units, as the font module lists them:
    // type 1 moves, 2 draws a line, 3 a quadratic and 4 a cubic curve to
    // (x, y) through (cx, cy) and (cx1, cy1).
    struct Vertex {
        int16_t x, y, cx, cy, cx1, cy1;
        uint8_t type;
    };

    // Draws into output[0..height) rows of `stride` bytes (width used),
    // which it fills: font units times `scale`, y upwards, minus the
    // bitmap's top-left corner (x0, y0) in pixels, y downwards.
    void Rasterize(std::span<const Vertex> outline, float scale, int x0, int y0, std::span<uint8_t> output,
                   int width, int height, int stride);

private:
    struct Point {
        float x, y;
    };

    void Flatten(std::span<const Vertex> outline, float flatnessSquared);
    void AddQuadratic(float x0, float y0, float x1, float y1, float x2, float y2, float flatnessSquared, int depth);
    void AddCubic(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                  float flatnessSquared, int depth);
    void AccumulateLine(Point from, Point to);

    std::vector<Point> points;
    std::vector<int> contourEnds;
    std::vector<float> cells;
    int width = 0, height = 0;
};

} // namespace ostra
