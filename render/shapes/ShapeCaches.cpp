/*
 * Builds triangle meshes for rounded rectangles and circles at unit size, and keeps each one for
 * later calls with the same subdivision and style. Corner vertices hold only a direction from
 * their corner's centre; the corner number and radius bias stored with filled shapes keep apart
 * vertices that share a position. Smooth shapes add a second ring with zero alpha around the
 * opaque one, giving a soft edge. The public methods look up a static map and call a builder only
 * on a miss.
 */
#include "render/shapes/ShapeCaches.h"

#include <cmath>
#include <map>
#include <span>

namespace ostra {

namespace {

constexpr float kHalfPi = float(M_PI / 2.0);

// The sides go above bit 24 and n below it, so n must stay under 2^24 for keys to be distinct.
// Sides value 1 with n = 8 gives 0x01000008.
int Key(int n, RoundedRectangleSides sides) { return int(sides) << 24 | n; }

// Splits a quarter circle into n steps, from the horizontal axis at l = 0 to the vertical one at l
// = n, and mirrors it into the corner's quadrant through sign. For n = 4, l = 2 is 45 degrees,
// about (0.707, 0.707) before the signs. n must not be 0, as the division would give NaN.
PointF ArcPoint(int l, int n, PointF sign, const RotationMatrix& m)
{
    const float a = float(l) / float(n) * kHalfPi;
    return PointF(std::cos(a) * sign.x, std::sin(a) * sign.y).Rotate(m);
}

// Indices are 16 bits wide, so a shape can address at most 65536 vertices.
void Triangle(std::vector<uint16_t>& indices, int a, int b, int c)
{
    indices.push_back(uint16_t(a));
    indices.push_back(uint16_t(b));
    indices.push_back(uint16_t(c));
}

// The body between the corner fans: first[c] and last[c] are the vertices on
// the corner's horizontal (angle 0) and vertical (angle 90) edge.
void AddBody(std::vector<uint16_t>& idx, bool allSides, const int* centre, const int* first, const int* last,
             const int* square)
{
    // The strip between the two rounded corners 0 and 1, from their centres out to the edge. Both
    // kinds of shape have it.
    Triangle(idx, centre[0], centre[1], last[1]);
    Triangle(idx, centre[0], last[1], last[0]);
    if (allSides) {
        // The middle rectangle between the four centres, followed by the strips along the three
        // remaining sides.
        Triangle(idx, centre[0], centre[1], centre[3]);
        Triangle(idx, centre[0], centre[3], centre[2]);
        Triangle(idx, centre[2], centre[3], last[3]);
        Triangle(idx, centre[2], last[3], last[2]);
        Triangle(idx, centre[0], centre[2], first[2]);
        Triangle(idx, centre[0], first[2], first[0]);
        Triangle(idx, centre[1], centre[3], first[3]);
        Triangle(idx, centre[1], first[3], first[1]);
    } else {
        // Square corners lie on the outline itself, so a single triangle closes each side, and the
        // last two fill the four-sided area between the centres and the square corners.
        Triangle(idx, centre[0], first[0], square[0]);
        Triangle(idx, centre[1], first[1], square[1]);
        Triangle(idx, centre[0], centre[1], square[1]);
        Triangle(idx, centre[0], square[0], square[1]);
    }
}

RoundedRectVertices BuildFilled(int n, RoundedRectangleSides sides, bool smooth)
{
    RoundedRectVertices shape;
    const bool allSides = sides == RoundedRectangleSides::AllSides;
    shape.Subdivision = n;
    // A two-corner shape is always built as corners 0 and 1 and then turned to the wanted side by
    // this matrix.
    shape.Rotation = ShapeCaches::RoundedRectangleRotationMatrices[size_t(sides)];
    shape.RoundedCorners = allSides ? 4 : 2;
    // A plain corner has its centre and n + 1 arc points. A smooth one has a second arc and two
    // edge vertices more: for n = 4 that is 6 against 13. The count must match what the loop below
    // adds.
    shape.VerticesPerCorner = smooth ? 2 * n + 5 : n + 2;
    int centre[4] = {}, first[4] = {}, last[4] = {}, square[2] = {};
    int corner = 0;
    // Keeps the four per-vertex arrays the same length and returns the new vertex's index. It tags
    // the vertex with the current value of corner, which must therefore be set before each call.
    const auto add = [&](PointF p, uint8_t alpha, float bias) {
        shape.Vertices.push_back(p);
        shape.Alphas.push_back(alpha);
        shape.RadiusBiases.push_back(bias);
        shape.Corners.push_back(uint8_t(corner));
        return int(shape.Vertices.size()) - 1;
    };
    for (int c = 0; c < shape.RoundedCorners; c++) {
        corner = c;
        const PointF sign = ShapeCaches::CornerSigns(c);
        centre[c] = add(PointF(0, 0), 255, 0.0f);
        const int inner = int(shape.Vertices.size());
        // In a smooth shape this arc is biased inwards by half a unit and stays opaque. The outer
        // arc repeats the same positions with bias 0.5 and alpha 0, so the bias alone separates
        // them and the fade straddles the true radius.
        for (int l = 0; l <= n; l++)
            add(ArcPoint(l, n, sign, shape.Rotation), 255, smooth ? -0.5f : 0.0f);
        for (int k = 0; k < n; k++)
            Triangle(shape.Indices, centre[c], inner + k, inner + k + 1);
        if (smooth) {
            const int outer = int(shape.Vertices.size());
            for (int l = 0; l <= n; l++)
                add(ArcPoint(l, n, sign, shape.Rotation), 0, 0.5f);
            for (int k = 0; k < n; k++) {
                // Two triangles bridge the inner and outer arcs at each step.
                Triangle(shape.Indices, inner + k, inner + k + 1, outer + k);
                Triangle(shape.Indices, inner + k + 1, outer + k + 1, outer + k);
            }
            // The body needs its own edge vertices with no bias; sharing the inner arc's ends
            // would pull the straight sides in by half a unit.
            first[c] = add(ArcPoint(0, n, sign, shape.Rotation), 255, 0.0f);
            last[c] = add(ArcPoint(n, n, sign, shape.Rotation), 255, 0.0f);
        } else {
            first[c] = inner;
            last[c] = inner + n;
        }
    }
    if (!allSides)
        for (int s = 0; s < 2; s++) {
            corner = 2 + s;
            // Each square corner is one vertex, placed after all the rounded ones: for n = 4
            // without smoothing, at indices 12 and 13.
            square[s] = add(ShapeCaches::CornerSigns(2 + s).Rotate(shape.Rotation), 255, 0.0f);
        }
    AddBody(shape.Indices, allSides, centre, first, last, square);
    return shape;
}

RoundedRectLineVertices BuildOutline(int n, RoundedRectangleSides sides)
{
    RoundedRectLineVertices shape;
    shape.Subdivision = n;
    shape.Rotation = ShapeCaches::RoundedRectangleRotationMatrices[size_t(sides)];
    shape.RoundedCorners = sides == RoundedRectangleSides::AllSides ? 4 : 2;
    // Two arcs of n + 1 points each, so 10 vertices for n = 4.
    shape.VerticesPerCorner = 2 * (n + 1);
    for (int c = 0; c < shape.RoundedCorners; c++) {
        const PointF sign = ShapeCaches::CornerSigns(c);
        const int b = int(shape.Vertices.size());
        // Both arcs hold the same points; their place in the list is what distinguishes them, the
        // first at b and the second at b + n + 1.
        for (int ring = 0; ring < 2; ring++)
            for (int l = 0; l <= n; l++)
                shape.Vertices.push_back(ArcPoint(l, n, sign, shape.Rotation));
        // Triangles join the two arcs within one corner only, so this mesh holds no straight
        // sides.
        for (int k = 0; k < n; k++) {
            Triangle(shape.Indices, b + k, b + k + 1, b + n + 1 + k);
            Triangle(shape.Indices, b + k + 1, b + n + 2 + k, b + n + 1 + k);
        }
    }
    return shape;
}

std::vector<PointF> Ring(int count)
{
    std::vector<PointF> ring;
    // Stops short of the full turn so that the first point is not repeated; the users of the ring
    // close it with a modulo.
    for (int i = 0; i < count; i++) {
        const float a = float(i) / float(count) * 2.0f * float(M_PI);
        ring.emplace_back(std::cos(a), std::sin(a));
    }
    return ring;
}

CircleVertices BuildCircle(int n, bool smooth)
{
    CircleVertices circle;
    const int P = 4 * n;
    circle.NumPerimeterVertices = P;
    const std::vector<PointF> ring = Ring(P);
    circle.Vertices.emplace_back(0.0f, 0.0f);
    circle.Vertices.insert(circle.Vertices.end(), ring.begin(), ring.end());
    // The centre is vertex 0, which shifts ring point i to i + 1. For P = 16 the last triangle is
    // 0, 16, 1, closing the circle.
    for (int i = 0; i < P; i++)
        Triangle(circle.Indices, 0, i + 1, (i + 1) % P + 1);
    if (smooth) {
        circle.Vertices.insert(circle.Vertices.end(), ring.begin(), ring.end());
        circle.Alphas.assign(size_t(P + 1), 255);
        // The centre and first ring are opaque and the second ring is transparent. Without
        // smoothing, Alphas is left as constructed.
        circle.Alphas.insert(circle.Alphas.end(), size_t(P), 0);
        for (int i = 0; i < P; i++) {
            const int j = (i + 1) % P;
            // The second ring starts at 1 + P, and each step fills the gap between the rings with
            // two triangles.
            Triangle(circle.Indices, 1 + i, 1 + j, 1 + P + i);
            Triangle(circle.Indices, 1 + j, 1 + P + j, 1 + P + i);
        }
    }
    return circle;
}

CircleLineVertices BuildCircleOutline(int n)
{
    CircleLineVertices circle;
    // n counts the steps per quarter turn, as it does for rounded corners.
    const int P = 4 * n;
    circle.NumPerimeterVertices = P;
    const std::vector<PointF> ring = Ring(P);
    circle.Vertices = ring;
    circle.Vertices.insert(circle.Vertices.end(), ring.begin(), ring.end());
    for (int i = 0; i < P; i++) {
        const int j = (i + 1) % P;
        // There is no centre vertex here, so the rings start at 0 and P. For P = 4 the last step
        // joins 3 and 0 with 7 and 4.
        Triangle(circle.Indices, i, j, P + i);
        Triangle(circle.Indices, j, P + i, P + j);
    }
    return circle;
}

} // namespace

// Indexed by the numeric value of RoundedRectangleSides, so the order must follow that enum. The
// entries are two identities, a half turn and two opposite quarter turns.
const std::array<RotationMatrix, 5> ShapeCaches::RoundedRectangleRotationMatrices = {{
    {1, 0, 0, 1},
    {1, 0, 0, 1},
    {-1, 0, 0, -1},
    {0, 1, -1, 0},
    {0, -1, 1, 0},
}};

std::span<const int> ShapeCaches::RoundedRectangleCornerIndices(RoundedRectangleSides sides)
{
    // Static because the returned span points into these arrays after the call ends.
    static constexpr int kAll[] = {0, 1, 2, 3}, kTop[] = {0, 1}, kBottom[] = {2, 3}, kLeft[] = {0, 2},
                         kRight[] = {1, 3};
    switch (sides) {
    case RoundedRectangleSides::TopOnly:
        return kTop;
    case RoundedRectangleSides::BottomOnly:
        return kBottom;
    case RoundedRectangleSides::LeftOnly:
        return kLeft;
    case RoundedRectangleSides::RightOnly:
        return kRight;
    default:
        return kAll;
    }
}

const RoundedRectVertices& ShapeCaches::FilledRoundedRectangle(int n, RoundedRectangleSides sides, bool smooth)
{
    // Smoothing is not part of the key, so each variant needs its own map. Insertion into a
    // std::map never moves existing elements and nothing is erased here, so returned references
    // stay valid.
    static std::map<int, RoundedRectVertices> plain, smoothed;
    auto& cache = smooth ? smoothed : plain;
    auto it = cache.find(Key(n, sides));
    if (it == cache.end())
        it = cache.emplace(Key(n, sides), BuildFilled(n, sides, smooth)).first;
    return it->second;
}

const RoundedRectLineVertices& ShapeCaches::RoundedOutline(int n, RoundedRectangleSides sides)
{
    static std::map<int, RoundedRectLineVertices> cache;
    auto it = cache.find(Key(n, sides));
    if (it == cache.end())
        it = cache.emplace(Key(n, sides), BuildOutline(n, sides)).first;
    return it->second;
}

const CircleVertices& ShapeCaches::FilledCircle(int n, bool smooth)
{
    static std::map<int, CircleVertices> plain, smoothed;
    auto& cache = smooth ? smoothed : plain;
    auto it = cache.find(n);
    if (it == cache.end())
        it = cache.emplace(n, BuildCircle(n, smooth)).first;
    return it->second;
}

const CircleLineVertices& ShapeCaches::CircleOutline(int n)
{
    static std::map<int, CircleLineVertices> cache;
    auto it = cache.find(n);
    if (it == cache.end())
        it = cache.emplace(n, BuildCircleOutline(n)).first;
    return it->second;
}

} // namespace ostra
