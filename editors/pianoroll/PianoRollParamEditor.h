#pragma once
// The lane under the note grid for one per-note parameter: each visible
// note's value (or curve) of it, painted across notes with the pointer,
// raised, lowered or made equal for a selection with two handles, typed
// into a dialog, or, for one selected note, edited vertex by vertex.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "controls/ScrollContainer.h"
#include "controls/capture/CaptureOperation.h"
#include "editors/frame/ParameterValueRows.h"
#include "editors/pianoroll/PianoRoll.h"
#include "model/song/PatternNoteIndex.h"
#include "render/TextureAtlasRef.h"

namespace ostra {

class CommandList;
class NoteParameterCurve;
class ValueInputDialog;

class PianoRoll::ParamEditor : public ScrollContainer {
public:
    static constexpr int32_t NoVertex = std::numeric_limits<int32_t>::min();
    static constexpr int32_t StartHandle = -1;
    static constexpr float ZoomMinY = 1.0f;
    static constexpr float ZoomMaxY = 4.0f;

    static inline LocalizedString CurveEditModeLabel, MoveVertexTooltip, DeleteVertexTooltip, CreateVertexTooltip,
        PaintValuesTooltip, ZoomTooltip, PanTooltip, EnterValueContext;
    static const LocalizedTexts Texts;

    ParamEditor(const ControlContext& ctx, PianoRoll& editor, ParamEditorScale& scale);
    ~ParamEditor() override;

    // The value axis.
    float PixelYToParameterValue(float y, bool clamp) const;
    float ParameterValueToPixelY(float value) const;
    Point TickAndValueToPixel(int32_t tick, float value) const;
    float SnapParameterValue(float value) const;
    int32_t TopDownMargins() const { return topDownMargins; }
    int32_t VirtualSizeYWithoutTopDownMargins() const { return std::max(0, VirtualSizeY() - topDownMargins); }
    float ZoomY() const { return zoomY; }
    void SetZoomY(float z);
    void ZoomYAtLocation(int32_t y, float factor);

    // Curve mode: the vertex under a point of the one selected note's curve.
    int32_t FindCurveVertexAtPosition(Point p, bool& isLast) const;
    void DeleteSingleCurveVertex(Point p);
    int32_t HoverCurveVertexIndex() const { return hoverCurveVertexIndex; }

    void HandleContextMenu(Point p);
    void EnterValue();
    // Stores the value (clamped to the range) in every selected note, as one step.
    void ApplyEnteredValue(float value);
    void UpdateTooltip(Point p);

    CaptureOperation& PaintValuesOperation() { return paintValues; }
    CaptureOperation& MoveSelectionValuesOperation() { return moveSelectionValues; }
    CaptureOperation& SetSelectionValuesOperation() { return setSelectionValues; }

    std::unique_ptr<CaptureGizmo> CreateGizmo(CaptureOperation* op, float scale, TextureAtlasRef img) override;
    void UpdateGizmos() override;
    void OnRender(GraphicsBase& g) override;
    void GetCursor(Point windowPos, CursorHandle& cursor) override;
    void RenderScale(GraphicsBase& g);
    void HandleScaleWheel(PointerEventArgs& e);

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnMouseDoubleClick(PointerEventArgs& e) override;
    void OnMouseWheel(PointerEventArgs& e) override;
    void OnContainerPointerMoveNotify(Control* control, PointerEventArgs& e) override;
    void OnResize(ResizeEventArgs& e) override;

private:
    // The edited note of curve mode and the start tick of its instance.
    Note* EditedNote(PatternNoteIndex& location, int32_t& instanceStart) const;
    bool InCurveMode() const;
    void UpdateVirtualSize();

    void PaintValues(PointerEventArgs& e, CaptureOperationState state);
    // The nearest eligible notes at or after (right) and before (left) the tick.
    void FindNearestNotes(int32_t tick, bool filtered, int32_t& distanceRight, int32_t& distanceLeft);
    void PaintBetween(Point a, int32_t tickA, Point b, int32_t tickB, int32_t minTick, int32_t maxTick,
                      bool filtered);
    bool IsEligible(PatternNoteIndex location, bool filtered) const;

    void CreateVertex(PointerEventArgs& e, CaptureOperationState state);
    void MoveVertex(PointerEventArgs& e, CaptureOperationState state);
    void VertexRoutine(Point p, bool move, CaptureOperationState state);
    // Inserts or replaces at the offset; the index used, or -1 when nothing changed.
    int32_t PlaceCurveVertex(NoteParameterCurve& curve, int32_t offset, float value, int32_t duration);

    void MoveSelectionValues(PointerEventArgs& e, CaptureOperationState state);
    void SetSelectionValues(PointerEventArgs& e, CaptureOperationState state);
    bool BeginSelectionStep();
    void StampTrack();

    // The value axis's mapping, taken once per frame for the many rows drawn.
    ParameterValueRows CurrentValueRows() const;
    void RenderValues(GraphicsBase& g, int32_t firstBar, int32_t lastBar);
    void DrawValue(CommandList& c, int32_t instanceStart, Note& note, bool selected, bool hovered, bool curveMode,
                   bool edited, Color color, float channelDefault);

    PianoRoll& pianoRoll;
    ParamEditorScale& scale;
    float zoomY = 1.0f;
    int32_t topDownMargins = 0;
    int32_t vertexPickRadius = 0;
    int32_t hoverCurveVertexIndex = NoVertex;
    int32_t captureCurveVertexIndex = NoVertex;
    TextureAtlasRef bmpVertex;
    TextureAtlasRef bmpVertexHover;
    CaptureOperation paintValues;
    CaptureOperation createVertex;
    CaptureOperation moveVertex;
    CaptureOperation moveSelectionValues;
    CaptureOperation setSelectionValues;
    std::vector<Note*> tmpNotesR;
    std::vector<Note*> tmpNotesL;
    Point lastPaintPos;
    std::optional<Point> panPosition;
    ParameterValueRows valueRows;
    bool vertexStepChanged = false;
    std::unique_ptr<ValueInputDialog> valueDialog;
};

} // namespace ostra
