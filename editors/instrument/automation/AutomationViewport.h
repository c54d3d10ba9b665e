#pragma once
// The editing area of the automation editor: every pattern instance's
// vertices as one curve over a filled area. A press places or drags
// vertices, a right drag selects a rectangle, a double click deletes.
#include <cstdint>
#include <vector>

#include "controls/ClippedControl.h"
#include "controls/capture/CaptureOperation.h"
#include "editors/frame/ParameterValueRows.h"
#include "editors/instrument/automation/AutomationEditor.h"

namespace ostra {

class AutomationEditor::Viewport : public ClippedControl {
public:
    static inline LocalizedString CreateVertexTooltip, MoveVertexTooltip, DeleteVertexTooltp, ZoomTooltip,
        PanTooltip, MoreOptionsTooltip, EnterValueContext, DeleteVertexContext, DeleteSelectedVerticesContext,
        ClearSelectionContext;
    static const LocalizedTexts Texts;

    // State of the running drag, read by its callbacks: one drag runs at a time.
    static inline int32_t captureTick = 0;
    static inline float captureParamValue = 0.0f;

    Viewport(const ControlContext& ctx, AutomationEditor& editor);

    // Coordinates (pixels relative to the viewport).
    int32_t PixelXToTick(int32_t x, bool addScroll, bool clamp, SnapMode mode) const;
    float TickToPixelX(int32_t tick, bool subtractScroll) const;
    float PixelYToParameterValue(int32_t y, bool clamp, bool snap) const;
    float ParameterValueToPixelY(float value) const;

    // The value-to-row mapping with the parameter's grid range read once.
    ParameterValueRows Axis() const;
    bool FindVertexAtPosition(Point p, VertexKey& key) const;
    void GetVisibleArea(int32_t& firstBar, int32_t& lastBar) const;
    int32_t VertexPickRadius() const { return vertexPickRadius; }

    CaptureOperation& CreateVertexOperation() { return createVertex; }
    CaptureOperation& SelectRectangleOperation() { return selectRectangle; }
    CaptureOperation& MoveVerticesOperation() { return moveVertices; }
    CaptureOperation& MobileZoomOperation() { return mobileZoom; }
    VertexKey CaptureVertex() const { return captureVertex; }

    // The area polyline of the last drawing (x, y pairs), filled down to the minimum's row.
    const std::vector<float>& AreaPoints() const { return scratchArea; }

    void HandleContextMenu(VertexKey key);
    void HandleWheel(PointerEventArgs& e);
    std::string BuildTooltip(Point p) const;

    void OnRender(GraphicsBase& g) override;
    void GetCursor(Point windowPos, CursorHandle& cursor) override;

    // Reached from the touch input of the window, which this platform does not send.
    void OnTouchClick(PointerEventArgs& e) override;
    void OnTouchDoubleClick(PointerEventArgs& e) override;
    void OnTouchScaleBegin(PointerEventArgs& e) override;
    // Notes what lies under the press of a drag about to start.
    void OnCaptureOperationStarting(Point p, CaptureOperation* op) override;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerDownDelayed(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnMouseDoubleClick(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnPointerLeave() override;
    void OnMouseWheel(PointerEventArgs& e) override { HandleWheel(e); }

private:
    void CreateVertex(PointerEventArgs& e, CaptureOperationState state);
    // One step of a vertex creation: the vertex of the step before goes first.
    void PlaceVertex(PointerEventArgs& e, bool replacePrevious, bool final);
    void MoveVertices(PointerEventArgs& e, CaptureOperationState state);
    void SelectRectangle(PointerEventArgs& e, CaptureOperationState state);
    void MobileZoom(PointerEventArgs& e, CaptureOperationState state);
    void UpdateHover(Point p);
    void DeleteVertexAt(Point p);

    void RenderSelectionRect(GraphicsBase& g);
    void RenderPatterns(GraphicsBase& g, int32_t firstBar, int32_t lastBar);
    void AddAreaPoint(float x, float y);
    void AddCurvePoint(float x, float y, Color color);

    AutomationEditor& editor;
    TextureAtlasRef imgVertex;
    int32_t vertexPickRadius = 12;
    VertexKey captureVertex = NoVertex;
    VertexSelection captureSelectedVertices;
    Point previousZoomCenter;
    std::vector<float> scratchCurveVerts;
    std::vector<Color> scratchCurveColors;
    std::vector<float> scratchArea;
    CaptureOperation createVertex;
    CaptureOperation selectRectangle;
    CaptureOperation moveVertices;
    CaptureOperation mobileZoom;
};

} // namespace ostra
