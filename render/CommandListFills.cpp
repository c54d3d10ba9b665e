// Filled rectangles (solid or with a two-colour gradient), convex polygons,
// the area below a curve, caller-built meshes and the clip region's
// rectangle. Anti-aliased edges fade to fringe vertices of alpha 0.
#include <algorithm>
#include <cmath>

#include "platform/Utils.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/PrimitiveRecorder.h"
#include "render/types/PointF.h"

namespace ostra {

namespace {

// Each channel on its own, truncated and kept to 8 bits (so a gradient
// evaluated past its end wraps).
Color LerpColor(Color a, Color b, float t)
{
    // The blend goes through int64_t because converting a negative or oversized float straight to
    // uint32_t is undefined. From 0 to 255, t of 0.5 gives 127.5, stored as 127; t of 1.5 gives
    // 382, which the mask wraps to 126.
    const auto channel = [&](int shift) {
        const float ca = float(a.ToAbgr() >> shift & 0xFFu), cb = float(b.ToAbgr() >> shift & 0xFFu);
        return (uint32_t(int64_t(ca * (1.0f - t) + cb * t)) & 0xFFu) << shift;
    };
    return Color(channel(0) | channel(8) | channel(16) | channel(24));
}

// Keeps the colour channels and clears the alpha in the top byte, so that across a fringe nothing
// but the alpha changes.
Color Transparent(Color c) { return Color(c.ToAbgr() & 0x00FFFFFFu); }

// The parameters are copies, which lets the helper change them in place without touching the
// caller's values.
PointF Normalized(float x, float y)
{
    Utils::Normalize(x, y);
    return PointF(x, y);
}

// Expects four consecutive vertices from b on, in order around the quad. Both triangles share the
// diagonal from b to b + 2, so a crosswise order would fold the quad.
void AddQuadIndices(PolyBatch& batch, uint16_t b)
{
    batch.AddTriangle(b, uint16_t(b + 1), uint16_t(b + 2));
    batch.AddTriangle(b, uint16_t(b + 2), uint16_t(b + 3));
}

} // namespace

// Takes local coordinates and does not call Notify, so each public operation can report itself
// once under its own kind. Transforming two opposite corners is enough because the transform
// scales and translates but does not rotate.
void CommandList::WriteRectangle(float x0, float y0, float x1, float y1, Color color)
{
    PolyBatch* batch = GetPolygonBatch(4, 6);
    if (!batch)
        return;
    xform->TransformPoint(x0, y0);
    xform->TransformPoint(x1, y1);
    batch->AddQuad(x0, y0, x1, y1, color, graphics->DepthValue());
}

void CommandList::FillRectangle(float x0, float y0, float x1, float y1, Color color)
{
    Notify(int(PrimitiveKind::FillRectangle), x0, y0, x1, y1, color);
    WriteRectangle(x0, y0, x1, y1, color);
}

void CommandList::FillRectangle(const Rectangle& r, Color color)
{
    FillRectangle(float(r.x), float(r.y), float(r.Right()), float(r.Bottom()), color);
}

void CommandList::FillRectangle(const RectangleF& r, Color color) { FillRectangle(r.x, r.y, r.Right(), r.Bottom(), color); }

// The gradient runs from color0 to color1 over gradientSize, and the rest of the rectangle is
// solid color1. Notify has to come first, since the corners are then overwritten with their
// transformed values.
void CommandList::FillRectangleGradient(float x0, float y0, float x1, float y1, Color color0, Color color1,
                                        bool vertical, float gradientSize)
{
    // Recorded by its first colour.
    Notify(int(PrimitiveKind::FillRectangle), x0, y0, x1, y1, color0);
    xform->TransformPoint(x0, y0);
    xform->TransformPoint(x1, y1);
    const uint8_t depth = graphics->DepthValue();
    // Compared after the transform, so gradientSize is in output units and does not grow with the
    // scale. A rectangle no longer than the gradient takes one quad and still reaches color1 at
    // its far edge: at height 20 and size 32 the blend is squeezed into 20.
    const bool whole = vertical ? std::abs(y1 - y0) <= std::abs(gradientSize) : std::abs(x1 - x0) <= std::abs(gradientSize);
    PolyBatch* batch = whole ? GetPolygonBatch(4, 6) : GetPolygonBatch(8, 12);
    if (!batch)
        return;
    // Must be read before any vertex is added, because it follows the batch's write position.
    const uint16_t b = batch->NextVertex();
    if (whole) {
        batch->AddVertex(x0, y0, color0, depth);
        batch->AddVertex(x1, y0, vertical ? color0 : color1, depth);
        batch->AddVertex(x1, y1, color1, depth);
        batch->AddVertex(x0, y1, vertical ? color1 : color0, depth);
        AddQuadIndices(*batch, b);
        return;
    }
    if (vertical) {
        // With y0 = 10, y1 = 110 and a size of 30, the first quad blends from 10 to 40 and the
        // second is solid from 40 to 110. The two corners at g are written twice so that each quad
        // has its own four consecutive vertices.
        const float g = y0 + gradientSize;
        batch->AddVertex(x0, y0, color0, depth);
        batch->AddVertex(x0, g, color1, depth);
        batch->AddVertex(x1, g, color1, depth);
        batch->AddVertex(x1, y0, color0, depth);
        batch->AddVertex(x0, g, color1, depth);
        batch->AddVertex(x0, y1, color1, depth);
        batch->AddVertex(x1, y1, color1, depth);
        batch->AddVertex(x1, g, color1, depth);
    } else {
        const float g = x0 + gradientSize;
        batch->AddVertex(x0, y0, color0, depth);
        batch->AddVertex(g, y0, color1, depth);
        batch->AddVertex(g, y1, color1, depth);
        batch->AddVertex(x0, y1, color0, depth);
        batch->AddVertex(g, y0, color1, depth);
        batch->AddVertex(x1, y0, color1, depth);
        batch->AddVertex(x1, y1, color1, depth);
        batch->AddVertex(g, y1, color1, depth);
    }
    AddQuadIndices(*batch, b);
    AddQuadIndices(*batch, uint16_t(b + 4));
}

void CommandList::FillRectangleGradient(const Rectangle& r, Color color0, Color color1, bool vertical,
                                        int gradientSize)
{
    FillRectangleGradient(float(r.x), float(r.y), float(r.Right()), float(r.Bottom()), color0, color1, vertical,
                          float(gradientSize));
}

void CommandList::FillRectangleGradient(const RectangleF& r, Color color0, Color color1, bool vertical,
                                        int gradientSize)
{
    FillRectangleGradient(r.x, r.y, r.Right(), r.Bottom(), color0, color1, vertical, float(gradientSize));
}

// The fill is recorded first so that a thick outline, which shares the polygon batches, comes
// after it. Both calls take the local coordinates and transform their own copies.
void CommandList::FillAndDrawRectangle(float x0, float y0, float x1, float y1, Color fillColor, Color lineColor,
                                       int width, bool smooth, bool miter)
{
    FillRectangle(x0, y0, x1, y1, fillColor);
    DrawRectangle(x0, y0, x1, y1, lineColor, width, smooth, miter);
}

void CommandList::FillAndDrawRectangle(const Rectangle& r, Color fillColor, Color lineColor, int width, bool smooth,
                                       bool miter)
{
    FillAndDrawRectangle(float(r.x), float(r.y), float(r.Right()), float(r.Bottom()), fillColor, lineColor, width,
                         smooth, miter);
}

void CommandList::FillAndDrawRectangle(const RectangleF& r, Color fillColor, Color lineColor, int width, bool smooth,
                                       bool miter)
{
    FillAndDrawRectangle(r.x, r.y, r.Right(), r.Bottom(), fillColor, lineColor, width, smooth, miter);
}

void CommandList::FillAndDrawRectangleGradient(float x0, float y0, float x1, float y1, Color fillColor0,
                                               Color fillColor1, Color lineColor, bool vertical, int gradientSize,
                                               int width, bool smooth, bool miter)
{
    FillRectangleGradient(x0, y0, x1, y1, fillColor0, fillColor1, vertical, float(gradientSize));
    DrawRectangle(x0, y0, x1, y1, lineColor, width, smooth, miter);
}

void CommandList::FillAndDrawRectangleGradient(const Rectangle& r, Color fillColor0, Color fillColor1,
                                               Color lineColor, bool vertical, int gradientSize, int width,
                                               bool smooth)
{
    FillAndDrawRectangleGradient(float(r.x), float(r.y), float(r.Right()), float(r.Bottom()), fillColor0,
                                 fillColor1, lineColor, vertical, gradientSize, width, smooth, false);
}

void CommandList::FillAndDrawRectangleGradient(const RectangleF& r, Color fillColor0, Color fillColor1,
                                               Color lineColor, bool vertical, int gradientSize, int width,
                                               bool smooth)
{
    FillAndDrawRectangleGradient(r.x, r.y, r.Right(), r.Bottom(), fillColor0, fillColor1, lineColor, vertical,
                                 gradientSize, width, smooth, false);
}

void CommandList::FillGeometry(std::span<const float> geo, Color color, bool smooth)
{
    // A gradient size of 0 makes every vertex take the first colour.
    FillGeometryInternal(geo, color, color, 0, smooth);
}

void CommandList::FillGeometryGradient(std::span<const float> geo, Color color0, Color color1, int gradientSize,
                                       bool smooth)
{
    FillGeometryInternal(geo, color0, color1, gradientSize, smooth);
}

void CommandList::FillAndDrawGeometry(std::span<const float> geo, Color fillColor, Color lineColor, int lineWidth,
                                      bool smooth)
{
    FillGeometryInternal(geo, fillColor, fillColor, 0, smooth);
    DrawGeometry(geo, lineColor, lineWidth, smooth, true, false);
}

void CommandList::FillGeometryInternal(std::span<const float> points, Color color0, Color color1, int gradientSize,
                                       bool smooth)
{
    // An odd trailing float is ignored.
    const int n = int(points.size() / 2);
    if (n == 0)
        return;
    // The fan takes 3n - 6 indices, and smoothing adds two triangles per edge: a smooth quad needs
    // 6 + 24 = 30, which is 9 * 4 - 6. The max keeps one or two points from asking for a negative
    // count.
    PolyBatch* batch = GetPolygonBatch(2 * n, smooth ? 9 * n - 6 : std::max(3 * n - 6, 0));
    if (!batch)
        return;
    const uint8_t depth = graphics->DepthValue();
    const uint16_t b = batch->NextVertex();
    // Uses the untransformed y measured from 0, not from the top of the shape: with a size of 40,
    // a point at y = 10 is a quarter of the way to color1. Points are therefore expected to have y
    // between 0 and gradientSize.
    const auto colorOf = [&](int i) {
        if (gradientSize <= 0)
            return color0;
        return LerpColor(color0, color1, points[size_t(2 * i + 1)] / float(gradientSize));
    };
    // Wraps the index around the polygon so that neighbours can be asked for freely. The added n
    // is needed because % keeps the sign: for n = 4, index -1 becomes 3.
    const auto point = [&](int i) {
        i = (i % n + n) % n;
        float x = points[size_t(2 * i)], y = points[size_t(2 * i + 1)];
        xform->TransformPoint(x, y);
        return PointF(x, y);
    };

    if (!smooth) {
        // Vertices start at point 1 and end with point 0, so the fan's hub is point 1. The colour
        // index is wrapped the same way to stay with its point.
        for (int j = 0; j < n; j++) {
            const PointF p = point(j + 1);
            batch->AddVertex(p.x, p.y, colorOf((j + 1) % n), depth);
        }
        for (int k = 0; k + 2 < n; k++)
            batch->AddTriangle(b, uint16_t(b + k + 1), uint16_t(b + k + 2));
        return;
    }

    // Each point becomes a pair: an opaque vertex moved inward at b + 2i and a transparent one
    // moved outward at b + 2i + 1. The fringe thus straddles the true edge. The index loops below
    // depend on this even and odd layout.
    for (int i = 0; i < n; i++) {
        const PointF p = point(i), prev = point(i - 1), next = point(i + 1);
        const PointF dIn = Normalized(p.x - prev.x, p.y - prev.y);
        const PointF dOut = Normalized(next.x - p.x, next.y - p.y);
        // The difference of the two edge directions points along the corner's bisector, into the
        // shape at a convex corner.
        const PointF q = Normalized((dOut.x - dIn.x) * 0.5f, (dOut.y - dIn.y) * 0.5f);
        // A polygon that doubles back on itself (c of 1) would push the
        // fringe to infinity.
        const float c = std::clamp(-(dOut.x * dIn.x + dOut.y * dIn.y), 0.0f, 0.999f);
        // Here c is the cosine of the interior angle, and m is the bisector length that shifts
        // both edges by half a unit. At a right angle c is 0 and m is 0.7071, which moves the
        // vertex 0.5 along each axis; sharper corners go further, up to about 22.4 at the clamp.
        // Blunter corners keep 0.7071.
        const float m = 0.7071f / std::sqrt(1.0f - c);
        const Color color = colorOf(i);
        batch->AddVertex(p.x + m * q.x, p.y + m * q.y, color, depth);
        batch->AddVertex(p.x - m * q.x, p.y - m * q.y, Transparent(color), depth);
    }
    // Fans over the opaque vertices, hence the steps of two: four points give (0, 2, 4) and (0, 4,
    // 6).
    if (n >= 3)
        for (int k = 0; k + 2 < n; k++)
            batch->AddTriangle(b, uint16_t(b + 2 * k + 2), uint16_t(b + 2 * k + 4));
    // One quad per edge joins the opaque vertices to the transparent ones; j wraps to 0 so that
    // the last edge closes the ring.
    for (int i = 0; i < n; i++) {
        const int j = (i + 1) % n;
        batch->AddTriangle(uint16_t(b + 2 * i), uint16_t(b + 2 * i + 1), uint16_t(b + 2 * j));
        batch->AddTriangle(uint16_t(b + 2 * i + 1), uint16_t(b + 2 * j + 1), uint16_t(b + 2 * j));
    }
}

// Works in two passes: the first writes a column down to bottomY for each pair of neighbouring
// points, the second lays a strip fading to alpha 0 along the curve. The strip lies wholly outside
// the curve, starting from the opaque top vertices.
void CommandList::FillAreaBelowCurve(std::span<const float> curve, float bottomY, Color color, bool smooth)
{
    const int n = int(curve.size() / 2);
    if (n == 0)
        return;
    const int floats = int(curve.size());
    PolyBatch* batch = GetPolygonBatch((smooth ? 2 : 1) * floats, (smooth ? 6 : 3) * floats);
    if (!batch)
        return;
    const uint8_t depth = graphics->DepthValue();
    const uint16_t b = batch->NextVertex();
    // The transform needs a point, but x and y are mapped independently, so the x given here does
    // not matter.
    float unused = 0.0f, bottom = bottomY;
    xform->TransformPoint(unused, bottom);
    // Each point owns two consecutive vertices, bottom then top: point 3 has b + 6 and b + 7.
    // Fringe vertices are appended after all of these, so both formulas still hold in the second
    // pass.
    const auto bottomOf = [&](int i) { return uint16_t(b + 2 * i); };
    const auto topOf = [&](int i) { return uint16_t(b + 2 * i + 1); };

    // Keeps its capacity between calls to avoid an allocation per curve, and is per thread so that
    // threads do not share it.
    static thread_local std::vector<PointF> tops;
    tops.clear();
    float sign = 1.0f;
    for (int i = 0; i < n; i++) {
        float x = curve[size_t(2 * i)], y = curve[size_t(2 * i + 1)];
        xform->TransformPoint(x, y);
        batch->AddVertex(x, bottom, color, depth);
        batch->AddVertex(x, y, color, depth);
        // Two points at the same x would give a column of no width, so its triangles are left out;
        // their vertices are still written to keep the index formulas true. The current point is
        // appended further down, so back() is still the previous one.
        if (i > 0 && tops.back().x != x) {
            batch->AddTriangle(bottomOf(i - 1), bottomOf(i), topOf(i - 1));
            batch->AddTriangle(bottomOf(i), topOf(i), topOf(i - 1));
        }
        tops.emplace_back(x, y);
        // A single point past the bottom line flips the fringe to the other side for the whole
        // curve. The small tolerance keeps rounding from doing so when a point lies on the line.
        if (y > bottom + 0.001f)
            sign = -1.0f;
    }
    if (!smooth)
        return;

    const Color fringe = Transparent(color);
    PointF prev = tops[0], dPrev(0.0f, 0.0f);
    bool prevConvex = true;
    // Tells whether the latest indices are a join triangle that refers to a fringe vertex not yet
    // written.
    bool lastAddedJoin = false;
    for (int i = 0; i < n; i++) {
        const PointF p = tops[size_t(i)];
        // The last point has no successor and gets a zero direction, which goes unused because
        // both ends are forced to count as convex.
        const PointF next = i + 1 < n ? tops[size_t(i + 1)] : p;
        const PointF d = Normalized((next.x - p.x) * sign, (next.y - p.y) * sign);
        // The cross product of the two directions is below zero, for a sign of 1, where the curve
        // turns away from the bottom: (1, 0) followed by (0.6, -0.8) gives -0.8, so true. There
        // both segments can share a vertical offset. Where it turns toward the bottom, each
        // segment is offset along its own normal and the gap between them needs a join.
        const bool convex = i == 0 || i == n - 1 || (d.y * dPrev.x - d.x * dPrev.y) * sign < 0.0f;
        // Segments less than one unit wide get no fringe, which also keeps dPrev.x away from zero
        // in the division.
        if (i > 0 && prev.x + 1.0f <= p.x) {
            const float slope = dPrev.y / dPrev.x;
            // The vertical distance that leaves the fringe one unit from the segment, measured at
            // right angles: a slope of 0.75 gives 1.25.
            const float f = std::sqrt(slope * slope + 1.0f);
            const uint16_t a = batch->NextVertex();
            if (prevConvex)
                batch->AddVertex(prev.x, prev.y - f * sign, fringe, depth);
            else
                batch->AddVertex(prev.x + dPrev.y, prev.y - dPrev.x, fringe, depth);
            if (convex)
                batch->AddVertex(p.x, p.y - f * sign, fringe, depth);
            else
                batch->AddVertex(p.x + dPrev.y, p.y - dPrev.x, fringe, depth);
            const auto bv = uint16_t(a + 1);
            batch->AddTriangle(a, bv, topOf(i - 1));
            batch->AddTriangle(bv, topOf(i), topOf(i - 1));
            lastAddedJoin = !convex;
            // Closes the wedge between this segment's fringe and the next one's. Vertex a + 2 is
            // the first that the next fringed segment will add. If the remaining segments are all
            // too narrow it never appears, and the three indices are taken back after the loop.
            if (!convex)
                batch->AddTriangle(bv, topOf(i), uint16_t(a + 2));
        }
        prev = p;
        dPrev = d;
        prevConvex = convex;
    }
    // The last fringe has no next one to join to.
    if (lastAddedJoin)
        batch->idxIdx -= 3;
}

void CommandList::FillTriangleMesh(const std::vector<float>& vertices, const std::vector<Color>&,
                                   const std::vector<uint16_t>& indices, Color tint)
{
    // The request counts floats, twice the number of vertices written, so that count decides
    // whether a mesh still fits in a batch.
    PolyBatch* batch = GetPolygonBatch(int(vertices.size()), int(indices.size()));
    if (!batch)
        return;
    const uint8_t depth = graphics->DepthValue();
    const uint16_t b = batch->NextVertex();
    for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
        float x = vertices[i], y = vertices[i + 1];
        xform->TransformPoint(x, y);
        batch->AddVertex(x, y, tint, depth);
    }
    // The mesh numbers its vertices from 0, so each index is shifted by the batch position: with b
    // = 100, index 3 becomes 103.
    for (uint16_t index : indices)
        batch->AddIndex(uint16_t(b + index));
}

void CommandList::FillClipRegion(Color color)
{
    const Rectangle clip = graphics->CurrentClipRegion();
    float x = float(clip.x), y = float(clip.y);
    // The clip region is in output coordinates while Notify and WriteRectangle take local ones.
    // Under a translation of (50, 20), a clip corner at (50, 20) becomes (0, 0), and
    // WriteRectangle moves it back out.
    xform->ReverseTransformPoint(x, y);
    const float x1 = x + float(clip.width), y1 = y + float(clip.height);
    Notify(int(PrimitiveKind::FillClipRegion), x, y, x1, y1, color);
    // Not FillRectangle, which would report the same fill a second time under another kind.
    WriteRectangle(x, y, x1, y1, color);
}

} // namespace ostra
