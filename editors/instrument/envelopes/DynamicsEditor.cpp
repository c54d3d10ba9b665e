/*
 * Draws a small curve graph and lets the pointer drag its points. Values are read through GetValue
 * for drawing and hit testing, converted to pixels by PointToPixel, and travel back through
 * PixelToPoint, SnapValue and ValueChanged. A press on a point stores its index in
 * captureVertexIndex and starts the capture operation, whose callback MoveVertex does the writing.
 * Hover and capture indices are the state shared between input and drawing, with -1 for no point.
 */
#include "editors/instrument/envelopes/DynamicsEditor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Utils.h"
#include "render/CommandList.h"
#include "render/Cursors.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Font.h"
#include "render/text/Fonts.h"

namespace ostra {

namespace {

// Pixel positions round half away from zero, grid steps half to even.
float RoundHalfToEven(float x) { return std::nearbyint(x); }

// Gives 0 at low and 1 at high without clamping: 32 in the range 0 to 128 gives 0.25. The two
// bounds must differ, since their difference is the divisor.
float Fraction(float value, float low, float high) { return (value - low) / (high - low); }

} // namespace

// Both subdivision counts must be nonzero, because SnapValue and GridLine divide by them. The
// capture callback holds this object's address and drops the float it is passed.
DynamicsEditor::DynamicsEditor(const ControlContext& ctx, std::string label, int numVertices, float minX,
                               float maxX, int subdivX, float minY, float maxY, int subdivY)
    : Control(ctx),
      graphMargin(ctx.Dpi->ScaleForWindow(8)),
      min(minX, minY),
      max(maxX, maxY),
      subdivX(subdivX),
      subdivY(subdivY),
      numVertices(numVertices),
      vertexPickRadius(ctx.Dpi->ScaleForWindow(12)),
      label(std::move(label)),
      bmpVertex(ctx.Graphics->GetTextureAtlasRef("NoteParamVertex")),
      moveVertex(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { MoveVertex(e, s); },
          CaptureCursorMove | CaptureUpdateOnPointerMove | CaptureEndOnPointerUp, {}, "MoveVertex")
{
}

Point DynamicsEditor::PointToPixel(PointF point) const
{
    const float m = float(graphMargin);
    const float tx = Fraction(point.x, min.x, max.x);
    // Pixel rows grow downwards while values grow upwards, so the fraction is flipped and the
    // maximum lands at the top margin.
    const float a = 1.0f - Fraction(point.y, min.y, max.y);
    // With a margin of 8 and a width of 116, a fraction of 0.25 gives 8 × 0.75 + 108 × 0.25 =
    // column 33.
    const float px = m * (1.0f - tx) + (float(Width()) - m) * tx;
    const float py = m * (1.0f - a) + (float(Height()) - m) * a;
    return Point(Utils::RoundToInt(px), Utils::RoundToInt(py));
}

// Inverse of PointToPixel apart from its rounding. Without clamp, a pixel in the margin or outside
// the control gives a value beyond min or max.
PointF DynamicsEditor::PixelToPoint(Point pixel, bool clamp) const
{
    const float m = float(graphMargin);
    const PointF t((float(pixel.x) - m) / (float(Width()) - 2.0f * m),
                   1.0f - (float(pixel.y) - m) / (float(Height()) - 2.0f * m));
    const PointF p = PointF::Lerp(min, max, t);
    if (!clamp)
        return p;
    return PointF(std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y));
}

// Rounds to the nearest grid step on each axis. With four steps over 0 to 1, 0.375 is step 1.5 and
// 0.625 is step 2.5; both ties go to the even step 2, so both give 0.5.
PointF DynamicsEditor::SnapValue(PointF point) const
{
    const float ix = RoundHalfToEven(Fraction(point.x, min.x, max.x) * float(subdivX));
    const float iy = RoundHalfToEven(Fraction(point.y, min.y, max.y) * float(subdivY));
    return PointF::Lerp(min, max, PointF(ix / float(subdivX), iy / float(subdivY)));
}

// The lowest index within the radius wins, even when a later point is nearer. A distance equal to
// the radius is a miss.
int DynamicsEditor::FindVertexAtPosition(Point pixel) const
{
    for (int i = 0; i < numVertices; i++) {
        const PointF p(PointToPixel(GetValueInternal(i)));
        if (PointF::Distance(p, PointF(pixel)) < float(vertexPickRadius))
            return i;
    }
    return -1;
}

PointF DynamicsEditor::GetValueInternal(int index) const
{
    return GetValue ? GetValue(*this, index) : PointF();
}

void DynamicsEditor::SetValueInternal(int index, PointF point)
{
    if (ValueChanged)
        ValueChanged(*this, index, point);
}

void DynamicsEditor::OnPointerMove(PointerEventArgs& e)
{
    SetAndMarkDirty(hoverVertexIndex, FindVertexAtPosition(e.Position()));
}

void DynamicsEditor::OnPointerDown(PointerEventArgs& e)
{
    // Events already handled elsewhere and other buttons never start a drag.
    if (e.Handled() || !e.Left())
        return;
    const int index = FindVertexAtPosition(e.Position());
    if (index < 0)
        return;
    // Set before the operation starts, because MoveVertex ignores calls while the index is
    // negative.
    captureVertexIndex = index;
    StartCaptureOperation(e, &moveVertex);
}

void DynamicsEditor::MoveVertex(PointerEventArgs& e, CaptureOperationState state)
{
    if (captureVertexIndex < 0)
        return;
    // The owner opens its transaction before the first write below, so that write belongs to the
    // same undo step.
    if (state == CaptureOperationState::Starting && TransactionStart)
        TransactionStart(*this);
    SetValueInternal(captureVertexIndex, SnapValue(PixelToPoint(e.Position(), true)));
    // Clamping and snapping can leave the point away from the pointer; this keeps it highlighted
    // during the drag.
    hoverVertexIndex = captureVertexIndex;
    MarkDirty();
    // The last position has been written above, so it falls inside the transaction being closed.
    // The index is cleared only after the owner's handler has run.
    if (state == CaptureOperationState::Ending) {
        if (TransactionEnd)
            TransactionEnd(*this);
        captureVertexIndex = -1;
    }
}

void DynamicsEditor::GetCursor(Point windowPos, CursorHandle& cursor)
{
    // The running drag is tested first, so the move cursor stays when the pointer gets ahead of
    // the snapped point.
    if (IsCaptureOperationActive(&moveVertex) || FindVertexAtPosition(WindowToControl(windowPos)) >= 0) {
        cursor = Cursors::Move;
        return;
    }
    Control::GetCursor(windowPos, cursor);
}

// For margin 8, size 117 and the middle line, the sum is 58.5 and rounds to 58, while PointToPixel
// rounds the same position to 59.
float DynamicsEditor::GridLine(int i, int n, int size) const
{
    const float t = float(i) / float(n);
    return RoundHalfToEven(float(graphMargin) * (1.0f - t) + t * float(size - graphMargin));
}

void DynamicsEditor::RenderGrid(CommandList& c) const
{
    const float w = float(Width()), h = float(Height());
    for (int i = 0; i <= subdivX; i++) {
        const float x = GridLine(i, subdivX, Width());
        c.DrawLine(x, 0.0f, x, h, i == subdivX / 2 ? Theme::DarkGreyColor4 : Theme::DarkGreyColor3);
    }
    for (int i = 0; i <= subdivY; i++) {
        const float y = GridLine(i, subdivY, Height());
        c.DrawLine(0.0f, y, w, y, i == subdivY / 2 ? Theme::DarkGreyColor4 : Theme::DarkGreyColor3);
    }
}

void DynamicsEditor::RenderCaption(CommandList& c)
{
    // The label gives way to the formatted value of the dragged point, and returns when the drag
    // ends or if no formatter is set.
    std::string text = label;
    if (captureVertexIndex >= 0 && IsCaptureOperationActive(&moveVertex) && FormatValue)
        text = FormatValue(*this, GetValueInternal(captureVertexIndex));
    const Fonts& fonts = GetFonts();
    const int t = Dpi().ScaleForFont(3);
    const int lineHeight = fonts.FontVerySmall ? fonts.FontVerySmall->LineHeight() : 0;
    c.DrawText(text, fonts.FontSmall, 0.0f, float(Height() - t - lineHeight), Theme::LightGreyColor1,
               TextRight | TextDropShadow, float(Width() - 2 * t));
}

void DynamicsEditor::RenderCurve(CommandList& c)
{
    std::vector<Point> pixels;
    for (int i = 0; i < numVertices; i++)
        pixels.push_back(PointToPixel(GetValueInternal(i)));
    // The front and back points are read below, which an empty list does not have.
    if (pixels.empty())
        return;
    // The ramp runs flat from the left edge to the first point and from the
    // last point to the right edge.
    std::vector<float> line{0.0f, float(pixels.front().y)};
    // Points at (20, 50) and (80, 10) in a width of 100 give 0,50, 20,50, 80,10, 100,10.
    for (Point p : pixels) {
        line.push_back(float(p.x));
        line.push_back(float(p.y));
    }
    line.push_back(float(Width()));
    line.push_back(float(pixels.back().y));
    for (int i = 0; i < numVertices; i++)
        c.DrawTextureAtlasCentered(bmpVertex, float(pixels[size_t(i)].x), float(pixels[size_t(i)].y), 1.0f,
                                   i == hoverVertexIndex ? Theme::WhiteColor : Theme::LightGreyColor1);
    c.FillAreaBelowCurve(line, float(Height()), Color::FromArgb(0x40, Theme::MediumGreyColor1));
    c.DrawLine(line, Theme::LightGreyColor1, 3, true);
}

void DynamicsEditor::OnRender(GraphicsBase& g)
{
    // The clip keeps drawing within the rounded corners and must be popped once the drawing is
    // done.
    g.PushClipRegion(0.0f, 0.0f, float(Width()), float(Height()), 1.0f, GetTheme().CornerRadius);
    CommandList& background = g.BackgroundCommandList();
    background.FillRectangle(0.0f, 0.0f, float(Width()), float(Height()), Theme::DarkGreyColor1);
    RenderGrid(background);
    CommandList& c = g.DefaultCommandList();
    RenderCaption(c);
    RenderCurve(c);
    g.PopClipRegion();
}

} // namespace ostra
