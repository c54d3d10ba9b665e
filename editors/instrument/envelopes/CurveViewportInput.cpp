/*
 * Routes mouse, touch and ruler input to the curve edits. A press is hit-tested to choose a
 * capture operation: a vertex or curvature handle under it is dragged, otherwise paint mode paints
 * and plain mode creates a vertex. BeginDragAt repeats the test as the operation starts and stores
 * what the drag handlers work from, and EndDrag lets go of the vertex. Hover, cursor, tooltip and
 * double click use the same hit test, so they agree on what lies under the pointer.
 */
#include "editors/instrument/envelopes/CurveViewport.h"

#include "controls/events/PointerEventArgs.h"
#include "model/envelopes/Curve.h"
#include "render/Cursors.h"

namespace ostra {

// Runs when the viewport is added to a window. The flag keeps the handlers from being subscribed
// twice, and it stays unset while there is no timeline, so a later call can still attach.
void CurveViewport::AttachTimeline()
{
    EnvelopeEditor::Timeline* timeline = Editor().GetTimeline();
    if (!timeline || timelineAttached)
        return;
    timelineAttached = true;
    timeline->PointerDown.Subscribe([this](Control*, PointerEventArgs& e) { TimelinePointerDown(e); });
    timeline->GetCursorEvent.Subscribe([this](Point windowPos, CursorHandle& cursor) {
        const EnvelopeEditor::Timeline* ruler = Editor().GetTimeline();
        // An active drag keeps the resize cursor even after the pointer has slipped off the
        // marker.
        const bool moving = ruler->IsCaptureOperationActive(&moveLoopRelease);
        // Ruler columns are offset from curve columns by ScaleSizeX: if that is 40, ruler column
        // 150 is curve column 110.
        const int x = ruler->WindowToControl(windowPos).x - Editor().ScaleSizeX();
        if (moving || (!adsr && Editor().GetLoopOrReleaseAtPosition(x) >= 0))
            cursor = Cursors::SizeWE;
    });
}

void CurveViewport::OnAddedToWindow()
{
    Viewport::OnAddedToWindow();
    AttachTimeline();
}

void CurveViewport::TimelinePointerDown(PointerEventArgs& e)
{
    if (!e.Left() || e.Handled() || adsr)
        return;
    const int marker = Editor().GetLoopOrReleaseAtPosition(e.X() - Editor().ScaleSizeX());
    if (marker < 0)
        return;
    // Stored before the operation starts because MoveLoopRelease reads it to tell the loop marker
    // (0) from the release marker.
    SetCaptureLoopRelease(marker);
    Editor().GetTimeline()->StartCaptureOperation(e, &moveLoopRelease);
}

void CurveViewport::BeginDragAt(Point press)
{
    bool isPow = false;
    // For a handle the index is that of its segment, which is also the index of its power. A
    // non-negative index implies a curve, so GetCurve() is not null below.
    captureVertexIndex = GetVertexOrPowVertexAtPosition(PointF(float(press.x), float(press.y)), true, isPow);
    captureVertexIsPow = captureVertexIndex >= 0 && isPow;
    captureVertexCapturePow =
        captureVertexIsPow ? GetCurve()->Powers()[size_t(captureVertexIndex)] : 0.0f;
    captureStartY = press.y;
    lastPaintPosition = press;
}

void CurveViewport::EndDrag() { captureVertexIndex = -1; }

void CurveViewport::OnCaptureOperationStarting(Point p, CaptureOperation* op)
{
    // A pinch edits no vertex, so just its centre is kept, as the base for the first scroll step
    // in MobileZoom.
    if (op == &mobileZoom) {
        lastZoomCenter = p;
        return;
    }
    BeginDragAt(p);
}

void CurveViewport::OnCaptureOperationEnding(Point, CaptureOperation*) { EndDrag(); }

void CurveViewport::OnPointerDown(PointerEventArgs& e)
{
    if (!e.Left() || e.Handled() || !GetCurve())
        return;
    bool isPow = false;
    // Handles win over painting, so a painted curve can still be shaped.
    if (GetVertexOrPowVertexAtPosition(PointF(float(e.X()), float(e.Y())), true, isPow) >= 0) {
        StartCaptureOperation(e, isPow ? &dragPowVertex : &dragVertex);
        return;
    }
    if (adsr)
        return;
    if (paintMode) {
        if (GetPaintSectionAtPosition(e.X()) >= 0)
            StartCaptureOperation(e, &paint);
        return;
    }
    StartCaptureOperation(e, &createVertex);
}

void CurveViewport::OnPointerUp(PointerEventArgs& e)
{
    if (!e.Right() || e.Handled() || !GetCurve())
        return;
    bool isPow = false;
    // Curvature handles are left out, so the result is a vertex index, as EnterVertexValue
    // expects.
    const int vertex = GetVertexOrPowVertexAtPosition(PointF(float(e.X()), float(e.Y())), false, isPow);
    if (vertex >= 0)
        HandleVertexContextMenu(vertex);
}

void CurveViewport::UpdateHover(Point p)
{
    bool isPow = false;
    const int index = GetCurve() ? GetVertexOrPowVertexAtPosition(PointF(float(p.x), float(p.y)), true, isPow) : -1;
    // Vertex 2 and the handle of segment 2 share an index, so the kind is compared too. Repainting
    // waits for a real change.
    if (index != hoverVertexIndex || isPow != hoverVertexIsPow) {
        hoverVertexIndex = index;
        hoverVertexIsPow = isPow;
        MarkDirty();
    }
    if (paintMode && !adsr) {
        const int section = GetPaintSectionAtPosition(p.x);
        if (section != paintHoverSectionX) {
            paintHoverSectionX = section;
            MarkDirty();
        }
    }
}

void CurveViewport::OnPointerMove(PointerEventArgs& e)
{
    if (!e.Handled() && !HasCaptureOperation())
        UpdateHover(e.Position());
    SetToolTip(TooltipAt(e.Position()));
}

std::string CurveViewport::TooltipAt(Point p) const
{
    std::string first;
    bool isPow = false;
    const Curve* curve = GetCurve();
    const int index = curve ? GetVertexOrPowVertexAtPosition(PointF(float(p.x), float(p.y)), true, isPow) : -1;
    if (index < 0) {
        if (paintMode && !adsr)
            first = "<MouseLeft><Drag> " + PaintTooltip.Value();
        else if (!adsr)
            first = "<MouseLeft><Drag> " + CreateVertexTooltip.Value();
    } else if (isPow) {
        first = "<MouseLeft><Drag> " + MovePowTooltip.Value() + " - <MouseLeft><MouseLeft> " + ResetPowTooltip.Value();
    } else {
        first = "<MouseLeft><Drag> " + MoveVertexTooltip.Value();
        // The end vertices cannot be deleted: of 4 vertices, 1 and 2 qualify.
        // OnDoubleClickInternal applies the same test, and the two must agree.
        if (!adsr && index > 0 && index < int(curve->Vertices().size()) - 1)
            first += " - <MouseLeft><MouseLeft> " + DeleteVertexTooltip.Value();
    }
    if (!first.empty())
        first += "\n";
    return first + "<MouseWheel> " + ZoomTooltip.Value() + " - <MouseWheel><Drag> " + PanTooltip.Value();
}

void CurveViewport::OnDoubleClickInternal(PointerEventArgs& e)
{
    const Curve* curve = GetCurve();
    if (paintMode || !curve)
        return;
    bool isPow = false;
    const int index = GetVertexOrPowVertexAtPosition(PointF(float(e.X()), float(e.Y())), true, isPow);
    if (index < 0)
        return;
    if (isPow)
        ResetSinglePow(index);
    else if (!adsr && index > 0 && index < int(curve->Vertices().size()) - 1)
        DeleteSingleVertex(index);
}

void CurveViewport::OnMouseDoubleClick(PointerEventArgs& e)
{
    if (e.Left() && !e.Handled())
        OnDoubleClickInternal(e);
}

void CurveViewport::OnTouchDoubleClick(PointerEventArgs& e)
{
    if (!e.Handled())
        OnDoubleClickInternal(e);
}

void CurveViewport::OnTouchClick(PointerEventArgs& e)
{
    if (e.Handled() || paintMode || adsr || !GetCurve())
        return;
    bool isPow = false;
    if (GetVertexOrPowVertexAtPosition(PointF(float(e.X()), float(e.Y())), true, isPow) < 0)
        CreateSingleVertex(e.Position());
}

void CurveViewport::OnTouchScaleBegin(PointerEventArgs& e)
{
    // In compact mode no zoom starts, yet the event is still marked handled.
    if (!compact)
        StartCaptureOperation(e, &mobileZoom);
    e.MarkHandled();
}

void CurveViewport::MobileZoom(PointerEventArgs& e, CaptureOperationState state)
{
    if (state != CaptureOperationState::Updating)
        return;
    // Zoom comes first, then the scroll follows the fingers' centre: if that went from 100 to 110,
    // the scroll falls by 10 and the content moves along. Reading the scroll after zooming keeps
    // any change the zoom made to it.
    Editor().ZoomXAtLocation(e.X(), e.TouchScaleX());
    Editor().ZoomYAtLocation(e.Y(), e.TouchScaleY());
    Editor().SetScrollX(Editor().ScrollX() - (e.X() - lastZoomCenter.x));
    Editor().SetScrollY(Editor().ScrollY() - (e.Y() - lastZoomCenter.y));
    lastZoomCenter = e.Position();
}

void CurveViewport::GetCursor(Point windowPos, CursorHandle& cursor)
{
    // A running drag decides the cursor before the hit test, since a clamped or snapped vertex may
    // not lie under the pointer.
    if (IsCaptureOperationActive(&createVertex) || IsCaptureOperationActive(&dragVertex)) {
        cursor = Cursors::Move;
        return;
    }
    if (IsCaptureOperationActive(&dragPowVertex)) {
        cursor = Cursors::SizeNS;
        return;
    }
    bool isPow = false;
    const Point p = WindowToControl(windowPos);
    if (GetCurve() && GetVertexOrPowVertexAtPosition(PointF(float(p.x), float(p.y)), true, isPow) >= 0) {
        cursor = isPow ? Cursors::SizeNS : Cursors::Move;
        return;
    }
    Viewport::GetCursor(windowPos, cursor);
}

} // namespace ostra
