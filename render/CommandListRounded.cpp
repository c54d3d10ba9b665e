// Rounded rectangles and circles, filled, outlined or both, placed from the
// unit shapes of the shape caches.
#include <algorithm>
#include <cmath>

#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/PrimitiveRecorder.h"
#include "render/shapes/ShapeCaches.h"

namespace ostra {

namespace {

// Turns cached shapes, made of unit vectors grouped by corner, into rounded rectangles and circles
// of a given size. The writers transform the corner points or the centre first, fetch a shape for
// the radius, and then place each vertex at an arc centre plus its vector times the radius with a
// small bias. Filled shapes go to polygon batches, where soft rims come from alpha; outlines go to
// smooth line batches, where they come from a signed distance. The Write methods don't notify the
// recorder, so combined operations can report once and call several of them. A batch request that
// returns null drops that part of the shape.
struct Placement {
    float x0, y0, x1, y1;
    float r;

    // The arc centre of cached corner c under the cache's rotation.
    PointF Centre(int c, const RotationMatrix& m) const
    {
        // The corner's sign picks the side. For x from 0 to 100 and a radius of 10, a sign of -1
        // gives -40 + 50 = 10 and a sign of 1 gives 90, each one radius in from its edge.
        const PointF s = ShapeCaches::CornerSigns(c).Rotate(m);
        return PointF((x1 - x0 - 2 * r) * 0.5f * s.x + (x0 + x1) * 0.5f, (y1 - y0 - 2 * r) * 0.5f * s.y + (y0 + y1) * 0.5f);
    }
};

// Replaces the top byte and leaves the three colour bytes alone. The alpha has to be within 0 to
// 255.
Color WithAlpha(Color c, int alpha) { return Color((c.ToAbgr() & 0x00FFFFFFu) | uint32_t(alpha) << 24); }

// Multiplies two alphas on the 0 to 255 scale, rounding down: 128 with 128 gives 64, and 255 keeps
// the colour's own alpha.
int ScaledAlpha(int cached, Color c) { return std::min(255, cached * c.A() / 255); }

// Which real corners (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right)
// a side selection leaves square.
bool IsSquare(RoundedRectangleSides sides, int corner)
{
    switch (sides) {
    case RoundedRectangleSides::TopOnly:
        return corner >= 2;
    case RoundedRectangleSides::BottomOnly:
        return corner <= 1;
    case RoundedRectangleSides::LeftOnly:
        return corner == 1 || corner == 3;
    case RoundedRectangleSides::RightOnly:
        return corner == 0 || corner == 2;
    // AllSides ends up here, so no corner is square.
    default:
        return false;
    }
}

} // namespace

void CommandList::WriteRoundedRectangle(float x0, float y0, float x1, float y1, int radius, Color color,
                                        RoundedRectangleSides sides, bool smooth)
{
    // A fully transparent fill returns before it takes any batch room.
    if (color.A() == 0)
        return;
    xform->TransformPoint(x0, y0);
    xform->TransformPoint(x1, y1);
    const RoundedRectVertices& shape =
        ShapeCaches::FilledRoundedRectangle(GraphicsBase::GetSubdivisionsForRadius(radius), sides, smooth);
    const int numVertices = int(shape.Vertices.size()), numIndices = int(shape.Indices.size());
    PolyBatch* batch = GetPolygonBatch(numVertices, numIndices);
    if (!batch)
        return;
    // The room for the whole shape is claimed at once and then filled through pointers, so the
    // loops below have to write every index and vertex that was claimed.
    const PolyRoom room = ClaimPolyRoom(*batch, numVertices, numIndices);
    // Cached indices count from the shape's own first vertex. With a base of 100, cached index 5
    // becomes 105.
    for (int i = 0; i < numIndices; i++)
        room.indices[i] = uint16_t(room.base + shape.Indices[size_t(i)]);
    const Placement place{x0, y0, x1, y1, float(radius)};
    // The four centres are worked out once, since many vertices share each of them.
    PointF centres[4];
    for (int c = 0; c < 4; c++)
        centres[c] = place.Centre(c, shape.Rotation);
    // The cached alphas are 255 or 0.
    const Color opaque = WithAlpha(color, ScaledAlpha(255, color)), clear = WithAlpha(color, 0);
    const uint8_t depth = graphics->DepthValue();
    for (int i = 0; i < numVertices; i++) {
        const PointF centre = centres[shape.Corners[size_t(i)]];
        // The bias is in pixels and is added after the radius, so a soft rim keeps its thickness
        // at any size. With a radius of 10 and a bias of 0.5, a unit vector reaches 10.5.
        const float reach = place.r + shape.RadiusBiases[size_t(i)];
        const PointF v = shape.Vertices[size_t(i)];
        room.vertices[2 * i] = centre.x + reach * v.x;
        room.vertices[2 * i + 1] = centre.y + reach * v.y;
        // Despite its name, opaque carries the colour's own alpha, so a half transparent fill
        // stays half transparent.
        room.colors[i] = shape.Alphas[size_t(i)] == 255 ? opaque : clear;
        room.depths[i] = depth;
    }
}

void CommandList::FillRoundedRectangle(float x0, float y0, float x1, float y1, int radius, Color color,
                                       RoundedRectangleSides sides, bool smooth)
{
    Notify(int(PrimitiveKind::FillRoundedRectangle), x0, y0, x1, y1, color);
    WriteRoundedRectangle(x0, y0, x1, y1, radius, color, sides, smooth);
}

void CommandList::FillRoundedRectangle(const Rectangle& r, int radius, Color color, RoundedRectangleSides sides,
                                       bool smooth)
{
    FillRoundedRectangle(float(r.x), float(r.y), float(r.Right()), float(r.Bottom()), radius, color, sides, smooth);
}

void CommandList::FillRoundedRectangle(const RectangleF& r, int radius, Color color, RoundedRectangleSides sides,
                                       bool smooth)
{
    FillRoundedRectangle(r.x, r.y, r.Right(), r.Bottom(), radius, color, sides, smooth);
}

// A radius of zero or less falls back to a plain rectangle; otherwise all four corners are
// rounded, with soft edges.
void CommandList::ConditionalFillRoundedRectangle(float x0, float y0, float x1, float y1, int radius, Color color)
{
    if (radius > 0)
        FillRoundedRectangle(x0, y0, x1, y1, radius, color, RoundedRectangleSides::AllSides, true);
    else
        FillRectangle(x0, y0, x1, y1, color);
}

void CommandList::ConditionalFillRoundedRectangle(const Rectangle& r, int radius, Color color)
{
    ConditionalFillRoundedRectangle(float(r.x), float(r.y), float(r.Right()), float(r.Bottom()), radius, color);
}

void CommandList::FillRoundedRectangleCap(float x0, float y0, float x1, float y1, int radius, int clip, Color color,
                                          RoundedRectangleSides sides)
{
    // Only a horizontal bar's round ends have a cap.
    if (sides != RoundedRectangleSides::LeftOnly && sides != RoundedRectangleSides::RightOnly)
        return;
    PolyBatch* batch = GetPolygonBatch(8, 18);
    // Besides having nothing to draw, a radius of zero would make the clip division below divide
    // by zero.
    if (!batch || radius <= 0)
        return;
    xform->TransformPoint(x0, y0);
    xform->TransformPoint(x1, y1);
    const bool left = sides == RoundedRectangleSides::LeftOnly;
    const float r = float(radius);
    // xc is the x of the arc centre and xe the outer edge. The columns below run from near xc out
    // to xe, so one loop serves both ends of the bar.
    const float xc = left ? x0 + r : x1 - r, xe = left ? x0 : x1;
    const uint8_t depth = graphics->DepthValue();
    const uint16_t b = batch->NextVertex();
    for (int i = 0; i <= 3; i++) {
        // The square root gives 0, 0.58, 0.82 and 1, which crowds the columns towards the tip,
        // where the arc is steepest.
        const float s = std::sqrt(float(i) / 3.0f);
        // Starts the cap clip pixels away from the arc centre instead of at it. With a radius of 9
        // and a clip of 3, t begins at 1/3 and still ends at 1.
        const float t = s + (1.0f - s) * float(clip) / r;
        const float x = xe * t + xc * (1.0f - t);
        // The half height of the circle at this column, by Pythagoras: about 8.49 for t 1/3 and
        // radius 9, and 0 at the tip. The max keeps the root valid when a clip beyond the radius
        // pushes t above 1.
        const float h = std::sqrt(std::max(0.0f, 1.0f - t * t)) * r;
        batch->AddVertex(x, y0 + r - h, color, depth);
        batch->AddVertex(x, y1 - r + h, color, depth);
    }
    for (int i = 0; i < 3; i++) {
        // Vertices come in pairs, upper then lower, so a is the upper vertex of column i and a + 2
        // that of the next. Each gap between columns takes two triangles, which makes the 18
        // indices requested.
        const auto a = uint16_t(b + 2 * i);
        batch->AddTriangle(a, uint16_t(a + 2), uint16_t(a + 3));
        batch->AddTriangle(a, uint16_t(a + 3), uint16_t(a + 1));
    }
}

void CommandList::FillRoundedRectangleCap(const Rectangle& r, int radius, int clip, Color color,
                                          RoundedRectangleSides sides)
{
    FillRoundedRectangleCap(float(r.x), float(r.y), float(r.Right()), float(r.Bottom()), radius, clip, color, sides);
}

void CommandList::AntiAliasRoundedRectangleCorners(float x0, float y0, float x1, float y1, int radius,
                                                   const RoundedCornerColors& colors, RoundedRectangleSides sides,
                                                   bool flipAlpha)
{
    xform->TransformPoint(x0, y0);
    xform->TransformPoint(x1, y1);
    const RoundedRectLineVertices& shape =
        ShapeCaches::RoundedOutline(GraphicsBase::GetSubdivisionsForRadius(radius), sides);
    PolyBatch* batch = GetPolygonBatch(int(shape.Vertices.size()), int(shape.Indices.size()));
    if (!batch)
        return;
    const uint16_t b = batch->NextVertex();
    for (uint16_t index : shape.Indices)
        batch->AddIndex(uint16_t(b + index));
    // Colours are given per real corner, while the shape's corners are counted in the cache's own
    // order, so this table translates between them.
    const std::span<const int> realCorners = ShapeCaches::RoundedRectangleCornerIndices(sides);
    const uint8_t depth = graphics->DepthValue();
    const Placement place{x0, y0, x1, y1, float(radius)};
    const int ring = shape.Subdivision + 1;
    for (size_t i = 0; i < shape.Vertices.size(); i++) {
        // Vertices are stored corner by corner, the inner ring before the outer one. With 10
        // vertices per corner and a subdivision of 4, vertex 13 is corner 1, position 3, and so on
        // the inner ring.
        const int corner = int(i) / shape.VerticesPerCorner;
        const bool inner = int(i) % shape.VerticesPerCorner < ring;
        const PointF centre = place.Centre(corner, shape.Rotation);
        const float reach = place.r + (inner ? -0.5f : 0.5f);
        // The alpha fades across the one pixel between the rings, from solid inside to clear
        // outside, or the other way round with flipAlpha. It replaces the alpha of the corner's
        // colour.
        const int alpha = inner != flipAlpha ? 255 : 0;
        const PointF v = shape.Vertices[i];
        batch->AddVertex(centre.x + reach * v.x, centre.y + reach * v.y,
                         WithAlpha(colors[realCorners[size_t(corner)]], alpha), depth);
    }
}

void CommandList::WriteRoundedOutline(float x0, float y0, float x1, float y1, int radius, int width, Color color,
                                      RoundedRectangleSides sides)
{
    if (color.A() == 0)
        return;
    xform->TransformPoint(x0, y0);
    xform->TransformPoint(x1, y1);
    const int solid = width + graphics->LineWidthBias();
    // The arcs are one pixel wider than the solid line, which leaves half a pixel on each side for
    // the soft rim. At width 1 and radius 10, with no bias, the rings lie at 9 and 11.
    const int w = solid + 1;
    const RoundedRectLineVertices& shape =
        ShapeCaches::RoundedOutline(GraphicsBase::GetSubdivisionsForRadius(radius), sides);
    // Only the arcs depend on this batch. If there is none, the straight edges below are still
    // drawn.
    if (LineSmoothBatch* batch = GetLineSmoothBatch(int(shape.Vertices.size()), int(shape.Indices.size()))) {
        const uint16_t b = batch->NextVertex();
        for (uint16_t index : shape.Indices)
            batch->AddIndex(uint16_t(b + index));
        const uint8_t depth = graphics->DepthValue();
        const Placement place{x0, y0, x1, y1, float(radius)};
        const int ring = shape.Subdivision + 1;
        for (size_t i = 0; i < shape.Vertices.size(); i++) {
            const int corner = int(i) / shape.VerticesPerCorner;
            const bool inner = int(i) % shape.VerticesPerCorner < ring;
            const PointF centre = place.Centre(corner, shape.Rotation);
            const float reach = place.r + (inner ? -0.5f : 0.5f) * float(w);
            const PointF v = shape.Vertices[i];
            // The sign tells the inner side from the outer one, and the signed byte limits w to
            // 127.
            batch->AddVertex(centre.x + reach * v.x + 0.49f, centre.y + reach * v.y + 0.49f, color,
                             int8_t(inner ? -w : w), uint8_t(w), depth);
        }
    }

    // The halving is done on integers, so h is 0 for a width of 1 and 1 for a width of 3.
    const float r = float(radius), h = float(solid / 2);
    const auto edge = [&](float ax, float ay, float bx, float by) {
        if (solid == 1)
            DrawLineInternal(ax, ay, bx, by, color, false);
        else
            DrawThickLineInternal(ax, ay, bx, by, color, solid, false, false);
    };
    // A straight edge starts one radius in from a rounded corner, where the arc ends, but runs h
    // past a square one so that the two edges meet. With TopOnly, a radius of 10 and y0 at 20, the
    // left edge starts at 30 and ends at y1 + h.
    const auto from = [&](float start, int corner) { return IsSquare(sides, corner) ? start - h : start + r; };
    const auto to = [&](float end, int corner) { return IsSquare(sides, corner) ? end + h : end - r; };
    edge(x0, from(y0, 0), x0, to(y1, 2));
    edge(x1, from(y0, 1), x1, to(y1, 3));
    edge(from(x0, 0), y0, to(x1, 1), y0);
    edge(from(x0, 2), y1, to(x1, 3), y1);
}

void CommandList::DrawRoundedRectangle(float x0, float y0, float x1, float y1, int radius, int width, Color color,
                                       RoundedRectangleSides sides)
{
    WriteRoundedOutline(x0, y0, x1, y1, radius, width, color, sides);
}

void CommandList::DrawRoundedRectangle(const Rectangle& r, int radius, int width, Color color,
                                       RoundedRectangleSides sides)
{
    DrawRoundedRectangle(float(r.x), float(r.y), float(r.Right()), float(r.Bottom()), radius, width, color, sides);
}

void CommandList::ConditionalDrawRoundedRectangle(float x0, float y0, float x1, float y1, int radius, int width,
                                                  Color color)
{
    if (radius > 0)
        DrawRoundedRectangle(x0, y0, x1, y1, radius, width, color, RoundedRectangleSides::AllSides);
    else
        DrawRectangle(x0, y0, x1, y1, color, width, false, false);
}

void CommandList::ConditionalDrawRoundedRectangle(const Rectangle& r, int radius, int width, Color color)
{
    ConditionalDrawRoundedRectangle(float(r.x), float(r.y), float(r.Right()), float(r.Bottom()), radius, width,
                                    color);
}

void CommandList::FillAndDrawRoundedRectangle(float x0, float y0, float x1, float y1, int radius, Color fillColor,
                                              Color lineColor, RoundedRectangleSides sides)
{
    // Reports one combined operation, with the fill colour only; the two writers called next
    // report nothing.
    Notify(int(PrimitiveKind::FillAndDrawRoundedRectangle), x0, y0, x1, y1, fillColor);
    // The larger radius pulls the fill's arc in from the corner so that it stays under the line.
    // Halfway round, a radius of 8 lies about 2.3 pixels in on each axis and the fill's 10 about
    // 2.9. The fill can therefore do without a soft rim of its own.
    WriteRoundedRectangle(x0, y0, x1 + 1, y1 + 1, radius + 2, fillColor, sides, false);
    WriteRoundedOutline(x0, y0, x1, y1, radius, 1, lineColor, sides);
}

void CommandList::FillAndDrawRoundedRectangle(const Rectangle& r, int radius, Color fillColor, Color lineColor,
                                              RoundedRectangleSides sides)
{
    FillAndDrawRoundedRectangle(float(r.x), float(r.y), float(r.Right()), float(r.Bottom()), radius, fillColor,
                                lineColor, sides);
}

void CommandList::ConditionalFillAndDrawRoundedRectangle(float x0, float y0, float x1, float y1, int radius,
                                                         Color fillColor, Color lineColor,
                                                         RoundedRectangleSides sides)
{
    if (radius > 0) {
        FillAndDrawRoundedRectangle(x0, y0, x1, y1, radius, fillColor, lineColor, sides);
    } else {
        // The outline runs along x1 and y1 themselves, so the fill goes one further to reach under
        // its right and bottom sides.
        FillRectangle(x0, y0, x1 + 1, y1 + 1, fillColor);
        DrawRectangle(x0, y0, x1, y1, lineColor, 1);
    }
}

void CommandList::ConditionalFillAndDrawRoundedRectangle(const Rectangle& r, int radius, Color fillColor,
                                                         Color lineColor, RoundedRectangleSides sides)
{
    ConditionalFillAndDrawRoundedRectangle(float(r.x), float(r.y), float(r.Right()), float(r.Bottom()), radius,
                                           fillColor, lineColor, sides);
}

void CommandList::WriteCircle(float x, float y, int radius, Color color, bool smooth)
{
    xform->TransformPoint(x, y);
    const CircleVertices& circle = ShapeCaches::FilledCircle(GraphicsBase::GetSubdivisionsForRadius(radius), smooth);
    PolyBatch* batch = GetPolygonBatch(int(circle.Vertices.size()), int(circle.Indices.size()));
    if (!batch)
        return;
    const uint16_t b = batch->NextVertex();
    for (uint16_t index : circle.Indices)
        batch->AddIndex(uint16_t(b + index));
    const uint8_t depth = graphics->DepthValue();
    const int P = circle.NumPerimeterVertices;
    for (size_t i = 0; i < circle.Vertices.size(); i++) {
        // With smoothing, the first NumPerimeterVertices + 1 vertices move in by half a pixel and
        // the rest move out by as much, so a radius of 10 fades between 9.5 and 10.5.
        const float bias = !smooth ? 0.0f : int(i) <= P ? -0.5f : 0.5f;
        const float reach = float(radius) + bias;
        // The cached alphas are read only for a smooth circle; a plain one uses the colour's alpha
        // throughout.
        const int alpha = ScaledAlpha(smooth ? circle.Alphas[i] : 255, color);
        const PointF v = circle.Vertices[i];
        batch->AddVertex(x + reach * v.x, y + reach * v.y, WithAlpha(color, alpha), depth);
    }
}

void CommandList::FillCircle(float x, float y, int radius, Color color, bool smooth)
{
    const float r = float(radius);
    // Reports the bounding box, in coordinates that haven't been transformed yet.
    Notify(int(PrimitiveKind::FillCircle), x - r, y - r, x + r, y + r, color);
    WriteCircle(x, y, radius, color, smooth);
}

void CommandList::DrawCircle(float x, float y, int radius, int width, Color color)
{
    xform->TransformPoint(x, y);
    // One pixel is added for the soft rim, as in WriteRoundedOutline, and the sum decides whether
    // the centre shifts. With no bias, width 1 gives 2 and no shift, while width 2 gives 3 and a
    // shift.
    const int w = width + graphics->LineWidthBias() + 1;
    if (w % 2 == 1) {
        x += 0.49f;
        y += 0.49f;
    }
    const CircleLineVertices& circle =
        ShapeCaches::CircleOutline(GraphicsBase::GetSubdivisionsForRadius(2 * radius));
    LineSmoothBatch* batch = GetLineSmoothBatch(int(circle.Vertices.size()), int(circle.Indices.size()));
    if (!batch)
        return;
    const uint16_t b = batch->NextVertex();
    for (uint16_t index : circle.Indices)
        batch->AddIndex(uint16_t(b + index));
    const uint8_t depth = graphics->DepthValue();
    const int P = circle.NumPerimeterVertices;
    for (size_t i = 0; i < circle.Vertices.size(); i++) {
        // Here the inner ring is exactly the first P vertices, one fewer than the count
        // WriteCircle moves inwards.
        const bool inner = int(i) < P;
        const float reach = float(radius) + (inner ? -0.5f : 0.5f) * float(w);
        const PointF v = circle.Vertices[i];
        batch->AddVertex(x + reach * v.x, y + reach * v.y, color, int8_t(inner ? -w : w), uint8_t(w), depth);
    }
}

void CommandList::FillAndDrawCircle(float x, float y, int radius, int lineWidth, Color fillColor, Color lineColor)
{
    // The fill is drawn without smoothing because the outline covers its rim. Both calls transform
    // the centre themselves, so they are given the untransformed one.
    FillCircle(x, y, radius, fillColor, false);
    DrawCircle(x, y, radius, lineWidth, lineColor);
}

} // namespace ostra
