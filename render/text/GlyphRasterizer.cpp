#include "render/text/GlyphRasterizer.h"

#include <algorithm>
#include <cmath>

namespace ostra {

namespace {

// Curves are cut until they stray from their chords by at most this much
// of a pixel, and never more than 16 times deep.
constexpr float kFlatnessPixels = 0.35f;
constexpr int kMaxDepth = 16;

enum VertexType : uint8_t { kMove = 1, kLine = 2, kQuadratic = 3, kCubic = 4 };

// Floor and ceiling of values known to be at least 0, without the library
// calls that plain x86-64 needs for std::floor and std::ceil.
int FloorOfPositive(float v) { return int(v); }
int CeilOfPositive(float v)
{
    const int i = int(v);
    return i + int(float(i) < v);
}

// Branch-free (minss and maxss) where std::clamp compiles to jumps.
float Between(float v, float low, float high) { return std::min(std::max(v, low), high); }

} // namespace

void GlyphRasterizer::Rasterize(std::span<const Vertex> outline, float scale, int x0, int y0,
                                std::span<uint8_t> output, int w, int h, int stride)
{
    width = w;
    height = h;
    const int cellsPerRow = width + 2;
    cells.assign(size_t(cellsPerRow) * size_t(height), 0.0f);
    if (outline.empty() || scale <= 0.0f) {
        for (int y = 0; y < height; y++)
            std::fill_n(output.data() + size_t(y) * size_t(stride), width, uint8_t(0));
        return;
    }

    const float flatness = kFlatnessPixels / scale;
    Flatten(outline, flatness * flatness);

    // Font units to pixels, y downwards, relative to the bitmap's corner.
    const float dx = -float(x0), dy = -float(y0);
    for (Point& p : points)
        p = Point{p.x * scale + dx, -p.y * scale + dy};
    size_t begin = 0;
    for (const int end : contourEnds) {
        // Each contour closes back to its first point.
        for (size_t i = begin; i < size_t(end); i++)
            AccumulateLine(points[i == begin ? size_t(end) - 1 : i - 1], points[i]);
        begin = size_t(end);
    }

    for (int y = 0; y < height; y++) {
        const float* row = cells.data() + size_t(y) * size_t(cellsPerRow);
        uint8_t* target = output.data() + size_t(y) * size_t(stride);
        float sum = 0.0f;
        for (int x = 0; x < width; x++) {
            sum += row[x];
            const int value = int(std::fabs(sum) * 255.0f + 0.5f);
            target[x] = uint8_t(std::min(value, 255));
        }
    }
}

void GlyphRasterizer::Flatten(std::span<const Vertex> outline, float flatnessSquared)
{
    points.clear();
    contourEnds.clear();
    float x = 0.0f, y = 0.0f;
    for (const Vertex& v : outline) {
        switch (v.type) {
        case kMove:
            if (!points.empty() && (contourEnds.empty() || size_t(contourEnds.back()) != points.size()))
                contourEnds.push_back(int(points.size()));
            x = v.x, y = v.y;
            points.push_back({x, y});
            break;
        case kLine:
            x = v.x, y = v.y;
            points.push_back({x, y});
            break;
        case kQuadratic:
            AddQuadratic(x, y, v.cx, v.cy, v.x, v.y, flatnessSquared, 0);
            x = v.x, y = v.y;
            break;
        case kCubic:
            AddCubic(x, y, v.cx, v.cy, v.cx1, v.cy1, v.x, v.y, flatnessSquared, 0);
            x = v.x, y = v.y;
            break;
        default: break;
        }
    }
    if (!points.empty() && (contourEnds.empty() || size_t(contourEnds.back()) != points.size()))
        contourEnds.push_back(int(points.size()));
}

void GlyphRasterizer::AddQuadratic(float x0, float y0, float x1, float y1, float x2, float y2, float flatnessSquared,
                                   int depth)
{
    // The curve's midpoint against the chord's.
    const float mx = (x0 + 2 * x1 + x2) / 4;
    const float my = (y0 + 2 * y1 + y2) / 4;
    const float dx = (x0 + x2) / 2 - mx;
    const float dy = (y0 + y2) / 2 - my;
    if (depth > kMaxDepth)
        return;
    if (dx * dx + dy * dy > flatnessSquared) {
        AddQuadratic(x0, y0, (x0 + x1) / 2.0f, (y0 + y1) / 2.0f, mx, my, flatnessSquared, depth + 1);
        AddQuadratic(mx, my, (x1 + x2) / 2.0f, (y1 + y2) / 2.0f, x2, y2, flatnessSquared, depth + 1);
    } else {
        points.push_back({x2, y2});
    }
}

void GlyphRasterizer::AddCubic(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                               float flatnessSquared, int depth)
{
    // How much longer the control polygon is than the chord; the lengths
    // summed in double, as the font module does, so the cuts fall alike.
    const float dx0 = x1 - x0, dy0 = y1 - y0;
    const float dx1 = x2 - x1, dy1 = y2 - y1;
    const float dx2 = x3 - x2, dy2 = y3 - y2;
    const float dx = x3 - x0, dy = y3 - y0;
    const float longLength = float(std::sqrt(double(dx0 * dx0 + dy0 * dy0)) + std::sqrt(double(dx1 * dx1 + dy1 * dy1)) +
                                   std::sqrt(double(dx2 * dx2 + dy2 * dy2)));
    const float shortLength = float(std::sqrt(double(dx * dx + dy * dy)));
    const float flatness = longLength * longLength - shortLength * shortLength;
    if (depth > kMaxDepth)
        return;
    if (flatness > flatnessSquared) {
        const float x01 = (x0 + x1) / 2, y01 = (y0 + y1) / 2;
        const float x12 = (x1 + x2) / 2, y12 = (y1 + y2) / 2;
        const float x23 = (x2 + x3) / 2, y23 = (y2 + y3) / 2;
        const float xa = (x01 + x12) / 2, ya = (y01 + y12) / 2;
        const float xb = (x12 + x23) / 2, yb = (y12 + y23) / 2;
        const float mx = (xa + xb) / 2, my = (ya + yb) / 2;
        AddCubic(x0, y0, x01, y01, xa, ya, mx, my, flatnessSquared, depth + 1);
        AddCubic(mx, my, xb, yb, x23, y23, x3, y3, flatnessSquared, depth + 1);
    } else {
        points.push_back({x3, y3});
    }
}

void GlyphRasterizer::AccumulateLine(Point from, Point to)
{
    if (from.y == to.y)
        return;
    // Walked top to bottom; the direction gives the area's sign.
    const float direction = from.y < to.y ? 1.0f : -1.0f;
    if (from.y > to.y)
        std::swap(from, to);
    const float dxdy = (to.x - from.x) / (to.y - from.y);
    const float right = float(width);
    const int cellsPerRow = width + 2;
    float x = from.x;
    const float top = std::max(from.y, 0.0f);
    if (from.y < 0.0f)
        x -= from.y * dxdy;
    if (to.y <= 0.0f)
        return;
    const int lastRow = std::min(height, CeilOfPositive(to.y));
    for (int row = std::max(0, int(top)); row < lastRow; row++) {
        float* cell = cells.data() + size_t(row) * size_t(cellsPerRow);
        const float dy = std::min(float(row + 1), to.y) - std::max(float(row), from.y);
        const float xNext = x + dxdy * dy;
        const float d = dy * direction;
        // Outlines drawn partly outside the bitmap fold onto its edges.
        const float left = Between(std::min(x, xNext), 0.0f, right);
        const float far = Between(std::max(x, xNext), 0.0f, right);
        const int leftCell = FloorOfPositive(left);
        const float leftFloor = float(leftCell);
        const int farCell = CeilOfPositive(far);
        const float farCeil = float(farCell);
        if (farCell <= leftCell + 1) {
            // Within one pixel: the area left of the line's mean x.
            const float inside = 0.5f * (left + far) - leftFloor;
            cell[leftCell] += d - d * inside;
            cell[leftCell + 1] += d * inside;
        } else {
            // Across pixels: a triangle in the first, a trapezoid in each
            // one between, the rest in the last.
            const float perX = 1.0f / (far - left);
            const float leftPart = left - leftFloor;
            const float firstArea = 0.5f * perX * (1.0f - leftPart) * (1.0f - leftPart);
            const float farPart = far - farCeil + 1.0f;
            const float lastArea = 0.5f * perX * farPart * farPart;
            cell[leftCell] += d * firstArea;
            if (farCell == leftCell + 2) {
                cell[leftCell + 1] += d * (1.0f - firstArea - lastArea);
            } else {
                const float secondArea = perX * (1.5f - leftPart);
                cell[leftCell + 1] += d * (secondArea - firstArea);
                for (int c = leftCell + 2; c < farCell - 1; c++)
                    cell[c] += d * perX;
                const float before = secondArea + float(farCell - leftCell - 3) * perX;
                cell[farCell - 1] += d * (1.0f - before - lastArea);
            }
            cell[farCell] += d * lastArea;
        }
        x = xNext;
    }
}

} // namespace ostra
