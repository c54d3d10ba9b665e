#pragma once
// The editing area of the curve and ADSR envelope editors: the envelope's
// breakpoint curve over a value grid and a time grid, a handle on every
// vertex and a curvature handle in the middle of every segment that can
// bend. Vertices are created, moved and deleted, segments bent, whole grid
// sections painted with a shape, and the loop and release markers dragged
// on the editor's time ruler.
//
// Bound to an ADSR envelope the viewport keeps to the ADSR rules: no
// creation, deletion, painting or markers, times never snapped, vertex 2
// not picked while the hold is 0, a wider zoom range and a seconds grid.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "controls/capture/CaptureOperation.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"
#include "editors/instrument/envelopes/EnvelopeEditor.h"
#include "render/TextureAtlasRef.h"

namespace ostra {

class AdsrEnvelope;
class CommandList;
class Curve;
class CurveEnvelope;
class CurveEnvelopeBase;
struct CurveViewportPixelMapping;
class Font;
class GraphicsBase;
class ValueInputDialog;

class CurveViewport : public EnvelopeEditor::Viewport {
public:
    // Pixels of vertical drag per unit of power at zoom Y 1 over a segment
    // spanning the whole value range.
    static constexpr float PowDragSpeed = 200.0f;
    static constexpr float CurveZoomMin = 0.5f;
    static constexpr float AdsrZoomMin = 0.0625f;
    static constexpr float ZoomMax = 4.0f;
    // Floats of flattened curve per vertex.
    static constexpr int FloatsPerVertex = 48;

    static LocalizedString CreateVertexTooltip, MoveVertexTooltip, DeleteVertexTooltip, MovePowTooltip,
        ResetPowTooltip, PaintTooltip, ZoomTooltip, PanTooltip;
    static const LocalizedTexts Texts;

    CurveViewport(const ControlContext& ctx, EnvelopeEditor& editor, bool compact);
    ~CurveViewport() override;

    bool EnableSnapX() const { return snapX; }
    void SetEnableSnapX(bool on) { snapX = on; }
    bool EnableSnapY() const { return snapY; }
    void SetEnableSnapY(bool on) { snapY = on; }
    int PaintShape() const { return paintShape; }
    void SetPaintShape(int shape) { paintShape = shape; }
    float PaintBaseValue() const { return paintBaseValue; }
    // Stored within the parameter's value range.
    void SetPaintBaseValue(float value);
    bool PaintMode() const { return paintMode; }
    void SetPaintMode(bool on);
    bool IsAdsr() const { return adsr; }
    bool IsCompact() const { return compact; }
    bool IsIntegerParam() const { return false; }
    // The edited envelope's curve, when it is a curve or ADSR envelope.
    Curve* GetCurve() const;
    CurveEnvelopeBase* CurveEnvBase() const;
    CurveEnvelope* GetCurveEnvelope() const;
    AdsrEnvelope* GetAdsrEnvelope() const;

    int HoverVertexIndex() const { return hoverVertexIndex; }
    bool HoverVertexIsPow() const { return hoverVertexIsPow; }
    int CaptureVertexIndex() const { return captureVertexIndex; }
    bool CaptureVertexIsPow() const { return captureVertexIsPow; }
    int PaintHoverSectionX() const { return paintHoverSectionX; }
    int VertexPickRadius() const { return vertexPickRadius; }

    float GetBaseEnvelopeSizeX() const override { return GetEnvelopeDuration(); }
    float ClampZoomX(float zoom) const override;
    float ClampZoomY(float zoom) const override;
    float GetBestFitZoomX() const override;
    float GetBestFitZoomY() const override { return 1.0f; }
    void NotifyGridChanged() override;
    void StartEditEnvelope(Envelope* edited) override;

    // The time of the last vertex (1 with no curve).
    float GetEnvelopeDuration() const;

    // The vertex, or with `includePow` the segment whose curvature handle,
    // lies nearest to a viewport pixel within the pick radius; -1 for none.
    // Equal distances pick the higher index; a handle must be strictly
    // nearer than the best vertex.
    int GetVertexOrPowVertexAtPosition(PointF p, bool includePow, bool& isPow) const;
    // The grid section under a viewport column, or -1 outside 0..1.
    int GetPaintSectionAtPosition(int x) const;

    float SnapX(float time, bool& snapped) const;
    float SnapY(float value, bool& snapped) const;
    PointF SnapVertex(PointF p) const;
    // The vertex whose column is nearest to x; among equals the lowest index.
    int FindVertexToSnapX(int x) const;

    // Inserts a vertex at a viewport pixel inside an open undo step; returns
    // its index or -1. The preset becomes custom even when nothing results.
    int CreateVertexInternal(Point p);
    // Each of these is one complete undo step.
    void CreateSingleVertex(Point p);
    void DeleteSingleVertex(int index);
    void ResetSinglePow(int segment);
    void EnterVertexValue(int index);
    void HandleVertexContextMenu(int index);

    // The steps of the viewport's drags, with the pointer in viewport pixels
    // (for the marker drag, in time-ruler pixels). A drag begins by taking
    // what lies under its press (`BeginDragAt`).
    void BeginDragAt(Point press);
    void EndDrag();
    void CreateVertex(Point pointer, CaptureOperationState state);
    void DragVertex(Point pointer, CaptureOperationState state);
    void DragPowVertex(Point pointer, CaptureOperationState state);
    void Paint(Point pointer, CaptureOperationState state);
    void MoveLoopRelease(Point timelinePointer, CaptureOperationState state);

    // The time grid; the ruler passes its own height, the scale's width as
    // offset and both flags set.
    void RenderVerticalGrid(CommandList& c, int height, int offsetX, bool labels, bool inRuler) const override;
    // The base background, then the grid section under the paint tool.
    void RenderBackground(GraphicsBase& g) override;
    void RenderCurve(GraphicsBase& g);
    // The text of the label of grid step `step` in curve mode.
    std::string GridLabel(int step) const;
    // The flattened curve of the last drawing: (time, 0..1 value) pairs of
    // the visible segments and one neighbour each side.
    std::span<const float> FlattenedCurve() const { return {curvePoints.data(), size_t(curvePointFloats)}; }
    // The segments of the last drawing, first and one past the last.
    int FirstDrawnSegment() const { return firstDrawnSegment; }
    int EndDrawnSegment() const { return endDrawnSegment; }
    std::string TooltipAt(Point p) const;

    CaptureOperation& CreateVertexOperation() { return createVertex; }
    CaptureOperation& DragVertexOperation() { return dragVertex; }
    CaptureOperation& DragPowVertexOperation() { return dragPowVertex; }
    CaptureOperation& PaintOperation() { return paint; }

protected:
    void OnRender(GraphicsBase& g) override;
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnMouseDoubleClick(PointerEventArgs& e) override;
    void OnTouchDoubleClick(PointerEventArgs& e) override;
    void OnTouchClick(PointerEventArgs& e) override;
    void OnTouchScaleBegin(PointerEventArgs& e) override;
    void OnCaptureOperationStarting(Point p, CaptureOperation* op) override;
    void OnCaptureOperationEnding(Point p, CaptureOperation* op) override;
    void GetCursor(Point windowPos, CursorHandle& cursor) override;
    void OnAddedToWindow() override;

private:
    void RenderVertices(CommandList& c);
    void RenderPreviewValues(CommandList& c);
    void FlattenVisibleSegments();
    void OnDoubleClickInternal(PointerEventArgs& e);
    void UpdateHover(Point p);
    void AttachTimeline();
    void TimelinePointerDown(PointerEventArgs& e);
    // One complete undo step around `change`.
    void SingleStep(const std::function<void()>& change);
    int GetTimelineWidth() const;
    void MarkEdited();
    void MobileZoom(PointerEventArgs& e, CaptureOperationState state);

    bool compact;
    bool adsr = false;
    bool snapX = false;
    bool snapY = false;
    bool paintMode = false;
    int paintShape = 2;
    float paintBaseValue = 0.0f;
    int paintHoverSectionX = -1;
    int hoverVertexIndex = -1;
    bool hoverVertexIsPow = false;
    int captureVertexIndex = -1;
    bool captureVertexIsPow = false;
    float captureVertexCapturePow = 0.0f;
    int captureStartY = 0;
    Point lastPaintPosition;
    Point lastZoomCenter;
    int snapDistance;
    int vertexPickRadius;
    int secondLabelSizeX = 0;
    int millisecondLabelSizeX = 0;
    int scaleLabelSizeY = 0;
    TextureAtlasRef imgVertex;
    TextureAtlasRef imgPowVertex;
    // Reused by every drawing, so that a redraw allocates only when the
    // visible part of the curve grows.
    std::vector<float> curvePoints;
    int curvePointFloats = 0;
    int firstDrawnSegment = 0;
    int endDrawnSegment = 0;
    bool timelineAttached = false;
    std::unique_ptr<ValueInputDialog> valueDialog;
    // The bound envelope as a curve or ADSR envelope, kept with the binding.
    CurveEnvelopeBase* curveBase = nullptr;

    CaptureOperation createVertex;
    CaptureOperation dragVertex;
    CaptureOperation dragPowVertex;
    CaptureOperation paint;
    CaptureOperation moveLoopRelease;
    CaptureOperation mobileZoom;
};

} // namespace ostra
