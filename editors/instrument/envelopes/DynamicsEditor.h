#pragma once
// A small graph that edits one dynamics curve: two points mapping velocity,
// key or after-touch to an envelope scale or rate. It stores no values: it
// reads and writes its points through its owner's handlers, and tells the
// owner where a drag starts and ends so that the drag can be one undo step.
#include <functional>
#include <string>

#include "controls/Control.h"
#include "controls/capture/CaptureOperation.h"
#include "render/TextureAtlasRef.h"
#include "render/types/Point.h"
#include "render/types/PointF.h"

namespace ostra {

class DynamicsEditor : public Control {
public:
    using ValueGetter = std::function<PointF(const DynamicsEditor& sender, int index)>;
    using ValueSetter = std::function<void(DynamicsEditor& sender, int index, PointF value)>;
    using TransactionHandler = std::function<void(DynamicsEditor& sender)>;
    using ValueFormatter = std::function<std::string(DynamicsEditor& sender, PointF value)>;

    DynamicsEditor(const ControlContext& ctx, std::string label, int numVertices, float minX, float maxX,
                   int subdivX, float minY, float maxY, int subdivY);

    ValueGetter GetValue;
    ValueSetter ValueChanged;
    TransactionHandler TransactionStart;
    TransactionHandler TransactionEnd;
    ValueFormatter FormatValue;

    Point PointToPixel(PointF point) const;
    PointF PixelToPoint(Point pixel, bool clamp) const;
    PointF SnapValue(PointF point) const;
    int FindVertexAtPosition(Point pixel) const;
    PointF GetValueInternal(int index) const;
    void SetValueInternal(int index, PointF point);

    int HoverVertexIndex() const { return hoverVertexIndex; }
    int CaptureVertexIndex() const { return captureVertexIndex; }
    int GraphMargin() const { return graphMargin; }
    const std::string& Label() const { return label; }

    void OnRender(GraphicsBase& g) override;
    void GetCursor(Point windowPos, CursorHandle& cursor) override;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;

private:
    void MoveVertex(PointerEventArgs& e, CaptureOperationState state);
    void RenderGrid(CommandList& c) const;
    void RenderCaption(CommandList& c);
    void RenderCurve(CommandList& c);
    // Grid line i of n between the margins, as a pixel column or row.
    float GridLine(int i, int n, int size) const;

    int graphMargin;
    PointF min;
    PointF max;
    int subdivX;
    int subdivY;
    int numVertices;
    int vertexPickRadius;
    int hoverVertexIndex = -1;
    int captureVertexIndex = -1;
    std::string label;
    TextureAtlasRef bmpVertex;
    CaptureOperation moveVertex;
};

} // namespace ostra
