// Lines and rectangle outlines. Each segment is a 1-pixel GL line (which can
// be dashed), a solid quad for thicker lines, or an anti-aliased quad whose
// vertices carry the signed distance across the line.
#include <cmath>
#include <stdexcept>

#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/PrimitiveRecorder.h"

namespace ostra {

namespace {

// Odd widths are centred on pixel centres.
constexpr float kOddWidthShift = 0.49f;

// Moves both ends by the same amount on both axes, so length and direction stay as they were.
void Shift(float& x0, float& y0, float& x1, float& y1, float d)
{
    x0 += d;
    y0 += d;
    x1 += d;
    y1 += d;
}

} // namespace

// Packs the dash phase and the direction into one byte: the low two bits are 1 for a vertical line
// and 2 for any other, and the bits above hold the start coordinate within one dash period. With a
// dash size of 4 the mask is 7, so a vertical line from y 13 gives 5 * 4 + 1 = 21. The mask works
// as a modulo only if the dash size is a power of two, and the byte holds sizes up to 32.
uint8_t CommandList::EncodeDashPattern(float x0, float x1, float y0, float) const
{
    const int mask = 2 * graphics->DashSize() - 1;
    if (x0 == x1)
        return uint8_t((int(y0) & mask) * 4 + 1);
    return uint8_t((int(x0) & mask) * 4 + 2);
}

void CommandList::DrawLineInternal(float x0, float y0, float x1, float y1, Color color, bool dash)
{
    LineBatch* batch = GetLineBatch(4);
    if (!batch)
        return;
    // Code 0 marks a solid line; a dashed one can't produce it, since its low bits are 1 or 2.
    // Both vertices carry the same code, taken from the start point.
    const uint8_t code = dash ? EncodeDashPattern(x0, x1, y0, y1) : 0;
    const uint8_t depth = graphics->DepthValue();
    batch->AddVertex(x0, y0, color, code, depth);
    batch->AddVertex(x1, y1, color, code, depth);
}

// Expects transformed ends. The last flag, which WriteSegment fills with dash, is ignored, so a
// thick line is solid.
void CommandList::DrawThickLineInternal(float x0, float y0, float x1, float y1, Color color, int width, bool miter,
                                        bool)
{
    if (width % 2 == 1)
        Shift(x0, y0, x1, y1, kOddWidthShift);
    const float length = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    // A segment without length has no direction to build a quad across.
    if (length == 0.0f)
        return;
    PolyBatch* batch = GetPolygonBatch(4, 6);
    if (!batch)
        return;
    // Dividing by the length makes (t, o) the line's direction scaled to half its width, and (-o,
    // t) the step across it. From (0, 0) to (10, 0) at width 4, t is 2 and o is 0, so the corners
    // lie at y 2 and -2.
    const float h = float(width) * 0.5f / length;
    const float t = (x1 - x0) * h, o = (y1 - y0) * h;
    // Lengthens each end by half the width, so that segments meeting at a right angle fill their
    // shared corner. The example above would then run from x -2 to 12.
    if (miter) {
        x0 -= t;
        y0 -= o;
        x1 += t;
        y1 += o;
    }
    // Has to be read before the vertices are added, because the triangle indices count from it.
    const uint16_t b = batch->NextVertex();
    const uint8_t depth = graphics->DepthValue();
    batch->AddVertex(x0 - o, y0 + t, color, depth);
    batch->AddVertex(x1 - o, y1 + t, color, depth);
    batch->AddVertex(x1 + o, y1 - t, color, depth);
    batch->AddVertex(x0 + o, y0 - t, color, depth);
    batch->AddTriangle(b, uint16_t(b + 1), uint16_t(b + 2));
    batch->AddTriangle(b, uint16_t(b + 2), uint16_t(b + 3));
}

void CommandList::DrawThickSmoothLineInternal(float x0, float y0, float x1, float y1, Color color, int width,
                                              bool miter)
{
    // Width 1 is drawn as width 2, moved by half a pixel. The width is even from here on, so the
    // odd shift below isn't applied as well.
    if (width == 1) {
        width = 2;
        Shift(x0, y0, x1, y1, 0.5f);
    }
    const bool odd = width % 2 == 1;
    if (odd)
        Shift(x0, y0, x1, y1, kOddWidthShift);
    const bool miterHonoured = miter && width >= 4;
    const float length = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    if (length == 0.0f)
        return;
    LineSmoothBatch* batch = GetLineSmoothBatch(4, 6);
    if (!batch)
        return;
    const float h = float(width) * 0.5f / length;
    const float t = (x1 - x0) * h, o = (y1 - y0) * h;
    // An odd width lengthens each end by a tenth of the half width even without a miter: 0.25
    // pixels at width 5.
    const float m = (miterHonoured ? h : 0.0f) + (odd ? 0.1f : 0.0f);
    if (m != 0.0f) {
        x0 -= t * m;
        y0 -= o * m;
        x1 += t * m;
        y1 += o * m;
    }
    const uint16_t b = batch->NextVertex();
    const uint8_t depth = graphics->DepthValue();
    // The two long sides carry -width and +width, which the interpolation across the quad turns
    // into a distance. The signed byte limits the width to 127.
    const auto w = int8_t(width), minus = int8_t(-width);
    const auto wb = uint8_t(width);
    batch->AddVertex(x0 - o, y0 + t, color, minus, wb, depth);
    batch->AddVertex(x1 - o, y1 + t, color, minus, wb, depth);
    batch->AddVertex(x1 + o, y1 - t, color, w, wb, depth);
    batch->AddVertex(x0 + o, y0 - t, color, w, wb, depth);
    batch->AddTriangle(b, uint16_t(b + 1), uint16_t(b + 2));
    batch->AddTriangle(b, uint16_t(b + 2), uint16_t(b + 3));
}

// Takes ends that are already transformed and a width that already includes the bias. Smooth is
// tested first, so a smooth line drops the dash flag, and a width of 1 or less falls through to
// the GL line.
void CommandList::WriteSegment(float x0, float y0, float x1, float y1, Color color, int width, bool smooth,
                               bool miter, bool dash)
{
    if (smooth)
        DrawThickSmoothLineInternal(x0, y0, x1, y1, color, width, miter);
    else if (width > 1)
        DrawThickLineInternal(x0, y0, x1, y1, color, width, miter, dash);
    else
        DrawLineInternal(x0, y0, x1, y1, color, dash);
}

void CommandList::DrawLine(float x0, float y0, float x1, float y1, Color color, int width, bool smooth, bool dash)
{
    // Comes before the transforms because they overwrite the ends, and the recorder is given the
    // caller's coordinates.
    Notify(int(PrimitiveKind::DrawLine), x0, y0, x1, y1, color);
    xform->TransformPoint(x0, y0);
    xform->TransformPoint(x1, y1);
    WriteSegment(x0, y0, x1, y1, color, width + graphics->LineWidthBias(), smooth, false, dash);
}

void CommandList::WritePolyline(std::span<const float> points, Color color, int width, bool smooth, bool miter)
{
    if (points.empty())
        return;
    if (points.size() < 2)
        throw std::out_of_range("a polyline needs whole points");
    float px = points[0], py = points[1];
    xform->TransformPoint(px, py);
    // Each transformed point is kept as the next segment's start, so it is transformed once. A
    // trailing single value is ignored: 5 floats make two points and one segment.
    for (size_t i = 2; i + 1 < points.size(); i += 2) {
        float x = points[i], y = points[i + 1];
        xform->TransformPoint(x, y);
        WriteSegment(px, py, x, y, color, width, smooth, miter, false);
        px = x;
        py = y;
    }
}

void CommandList::DrawLine(std::span<const float> points, Color color, int width, bool smooth, bool miter)
{
    const int w = width + graphics->LineWidthBias();
    WritePolyline(points, color, w, smooth, miter && w != 1);
}

void CommandList::DrawLine(const std::vector<float>& points, Color color, int width, bool smooth, bool miter)
{
    // The miter flag can go through unchanged: at width 1 the GL line takes none, and the smooth
    // line honours it only from 4 up.
    WritePolyline(points, color, width + graphics->LineWidthBias(), smooth, miter);
}

void CommandList::DrawGeometry(std::span<const float> points, Color color, int width, bool smooth, bool close,
                               bool miter)
{
    const size_t n = points.size() / 2;
    if (n == 0)
        throw std::out_of_range("a geometry needs at least one point");
    const int w = width + graphics->LineWidthBias();
    float px = points[0], py = points[1];
    xform->TransformPoint(px, py);
    // When closing, one more step wraps through i % n back to point 0: three points give ends 1,
    // 2, 0 closed and 1, 2 open. A single open point draws nothing.
    const size_t last = close ? n : n - 1;
    for (size_t i = 1; i <= last; i++) {
        float x = points[2 * (i % n)], y = points[2 * (i % n) + 1];
        xform->TransformPoint(x, y);
        WriteSegment(px, py, x, y, color, w, smooth, miter, false);
        px = x;
        py = y;
    }
}

void CommandList::WriteRectangleOutline(float x0, float y0, float x1, float y1, Color color, int width, bool smooth,
                                        bool miter)
{
    xform->TransformPoint(x0, y0);
    xform->TransformPoint(x1, y1);
    const int w = width + graphics->LineWidthBias();
    if (smooth) {
        // The corners are closed here by lengthening the edges, 1.4 pixels at width 4, so the
        // edges themselves are drawn without a miter.
        const float e = miter && w >= 4 ? float(w) * 0.35f : 0.0f;
        DrawThickSmoothLineInternal(x0 - e, y0, x1 + e, y0, color, w, false);
        DrawThickSmoothLineInternal(x1, y0 - e, x1, y1 + e, color, w, false);
        DrawThickSmoothLineInternal(x0 - e, y1, x1 + e, y1, color, w, false);
        DrawThickSmoothLineInternal(x0, y0 - e, x0, y1 + e, color, w, false);
    } else if (w > 1) {
        // Each edge runs half a width past its corners, whatever the miter flag says. From x 10 to
        // 50 at width 4, the top edge covers 8 to 52 and fills both corner squares.
        const float h = float(w) * 0.5f;
        DrawThickLineInternal(x0 - h, y0, x1 + h, y0, color, w, false, false);
        DrawThickLineInternal(x1, y0 - h, x1, y1 + h, color, w, false, false);
        DrawThickLineInternal(x0 - h, y1, x1 + h, y1, color, w, false, false);
        DrawThickLineInternal(x0, y0 - h, x0, y1 + h, color, w, false, false);
    } else {
        // The +1 covers the last pixel a GL line leaves out.
        DrawLineInternal(x0, y0, x1 + 1, y0, color, false);
        DrawLineInternal(x1, y0, x1, y1 + 1, color, false);
        DrawLineInternal(x0, y1, x1 + 1, y1, color, false);
        DrawLineInternal(x0, y0, x0, y1 + 1, color, false);
    }
}

void CommandList::DrawRectangle(float x0, float y0, float x1, float y1, Color color, int width, bool smooth,
                                bool miter)
{
    // The other overloads end here, so a rectangle is reported once, before WriteRectangleOutline
    // transforms its own copies.
    Notify(int(PrimitiveKind::DrawRectangle), x0, y0, x1, y1, color);
    WriteRectangleOutline(x0, y0, x1, y1, color, width, smooth, miter);
}

void CommandList::DrawRectangle(const Rectangle& r, Color color, int width, bool smooth, bool miter)
{
    DrawRectangle(float(r.x), float(r.y), float(r.Right()), float(r.Bottom()), color, width, smooth, miter);
}

void CommandList::DrawRectangle(const RectangleF& r, Color color, int width, bool smooth, bool miter)
{
    DrawRectangle(r.x, r.y, r.Right(), r.Bottom(), color, width, smooth, miter);
}

} // namespace ostra
