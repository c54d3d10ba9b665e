#pragma once
// The arrangement grid right of the track headers and below the ruler:
// pattern instances as blocks, one row per track. A click on an empty cell
// makes a one-bar instance; drags move, copy (linked or not, also from two
// gizmos under the selection) and resize instances or select a rectangle;
// a click opens an instance, a double click deletes it, a right click
// offers a menu and the wheel zooms. Rows, zoom, scroll and selection are
// the sequencer's; every edit is one undo step.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/ClippedControl.h"
#include "controls/capture/CaptureOperation.h"
#include "controls/menu/ContextMenuOption.h"
#include "editors/sequencer/Sequencer.h"

namespace ostra {

class CommandList;
class Pattern;
class Track;

class Sequencer::Viewport : public ClippedControl {
public:
    static constexpr int32_t PatternMinResizeMarginX = 4;
    static constexpr int32_t PatternMaxResizeMarginX = 10;
    // A double click this soon after its first click made the instance
    // keeps (and selects) it instead of deleting it.
    static constexpr double DoubleClickKeepSeconds = 0.5;

    static inline LocalizedString ResizePatternTooltip, MovePatternTooltip, CopyPatternTooltip, InstancePatternTooltip,
        RectangleSelectionTooltip, CreateNewPatternTooltip, ZoomTooltip, PanTooltip, MoreOptionsTooltip,
        DeletePatternContext, DeleteSelectedPatternsContext, MergeIdenticalPatternsContext, MakePatternUniqueContext,
        ClearSelectionContext, GoToPianoRollContext;
    static const LocalizedTexts Texts;

    // Where the running drag started; one drag runs at a time.
    static inline bool captureReceivedLongPress = false;
    static inline int32_t captureTick = 0;
    static inline int32_t captureBar = -1;
    static inline int32_t captureRowIndex = -1;
    static inline int32_t captureChannelIndex = -1;
    static inline int32_t captureTrackIndex = -1;
    static inline int32_t capturePatternInstanceIndex = -1;
    static inline uint64_t captureTrackInstanceId = ~uint64_t(0);

    // What lies under a point of the grid: the row, its track (none for a
    // channel without tracks), the bar and the key of the instance there
    // (index half -1 when the cell is empty).
    struct PatternHit {
        Track* track = nullptr;
        int32_t row = -1;
        int32_t bar = -1;
        uint64_t key = ~uint64_t(0);
        bool HasInstance() const { return track && InstanceKeyIndex(key) >= 0; }
    };

    Viewport(const ControlContext& ctx, Sequencer& sequencer);

    int32_t PixelXToTick(int32_t x, bool withScroll, bool clamp) const;
    int32_t TickToPixelX(int32_t tick, bool withScroll) const;
    int32_t PixelYToRow(int32_t y, bool withScroll, bool clamp) const;
    int32_t RowToPixelY(int32_t row, bool withScroll, bool centre = false) const;
    void GetVisibleArea(int32_t& firstRow, int32_t& lastRow, int32_t& firstBar, int32_t& lastBar) const;
    bool GetTrackAndPatternForPosition(Point p, PatternHit& hit, bool allowEmpty = false) const;
    // Zooms about the pointer; the ruler passes its wheel events here too.
    void HandleMouseWheel(PointerEventArgs& e);
    // Pixel column of the start of a bar, and the end column of a run of bars.
    int32_t BarStartColumn(int32_t bar) const;
    // Width in pixels of one bar at the current zoom.
    int32_t BarWidth(int32_t bar) const;

    // The width of an instance's resize zones: 4 px up to 20 px wide, 10 from 40.
    static int32_t ResizeMarginForWidth(int32_t width);
    CaptureOperation* GetCaptureOperationForPosition(Point p);
    bool SelectSinglePatternIfNotInSelection(uint64_t key);
    bool IsMovingPatterns() const;
    void CreateSinglePatternAndInstance(Track& track, int32_t bar);
    // The entries of the menu a right click at the point opens; an empty
    // list opens none.
    std::vector<ContextMenuOption> BuildContextMenu(Point p);
    void HandleContextMenu(Point p);
    // The rectangles of a running move or copy: on the grid, or with
    // forRuler the selected bars' shades on the ruler.
    void RenderDragPatterns(GraphicsBase& g, bool forRuler);

    CaptureOperation& ResizePatternOperation() { return resizePattern; }
    CaptureOperation& ResizePatternStartOperation() { return resizePatternStart; }
    CaptureOperation& MovePatternOperation() { return movePattern; }
    CaptureOperation& CopyPatternOperation() { return copyPattern; }
    CaptureOperation& InstancePatternOperation() { return instancePattern; }
    CaptureOperation& SelectRectangleOperation() { return selectRectangle; }

    void OnRender(GraphicsBase& g) override;
    void GetCursor(Point windowPos, CursorHandle& cursor) override;
    std::unique_ptr<CaptureGizmo> CreateGizmo(CaptureOperation* op, float scale, TextureAtlasRef img) override;
    void UpdateGizmos() override;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerDownDelayed(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnMouseDoubleClick(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnMouseWheel(PointerEventArgs& e) override { HandleMouseWheel(e); }
    void OnTouchClick(PointerEventArgs& e) override;
    void OnTouchDoubleClick(PointerEventArgs& e) override;
    void OnTouchScaleBegin(PointerEventArgs& e) override;
    void OnCaptureOperationStarting(Point p, CaptureOperation* op) override;

private:
    // The three forms of a move drag, from the operation and the keys held.
    enum class MoveMode { Move, LinkedCopy, IndependentCopy };
    // Offsets shared by every rectangle of a move or copy preview.
    struct DragPreview {
        MoveMode mode = MoveMode::Move;
        int32_t rowDelta = 0;
        int32_t barDelta = 0;
        int32_t pointerBar = 0;
        float x = 0.0f; // sx + dx + k: where the pointer's bar is drawn
    };

    void MovePattern(PointerEventArgs& e, CaptureOperationState state);
    void ResizePatternInternal(PointerEventArgs& e, CaptureOperationState state, bool fromStart);
    // Moves the end (or start) edge of every selected instance by whole
    // bars; false when no instance changed.
    bool ResizeSelection(int32_t delta, bool fromStart);
    void RememberResizeStart();
    void RestoreResizeStart();
    void SelectPattern(PointerEventArgs& e, CaptureOperationState state);
    void MobileZoom(PointerEventArgs& e);
    MoveMode ModeForOperation(const CaptureOperation* op) const;
    Point DragPosition(Point pointer, const CaptureOperation* op) const;
    bool ComputeDragPreview(DragPreview& preview) const;
    // Signed pixels from the start of one bar to the start of another,
    // summing the widths of the bars in between.
    int32_t BarDistance(int32_t fromBar, int32_t toBar) const;
    void RenderDragBarsForRuler(CommandList& list, const DragPreview& preview);
    void RenderDragInstancesForGrid(CommandList& list, const DragPreview& preview);
    void UpdateTooltip(Point p);

    void RenderSelectionRect(GraphicsBase& g);
    void RenderPatterns(GraphicsBase& g, int32_t firstRow, int32_t lastRow, int32_t firstBar, int32_t lastBar);
    // The notes or the curve of an instance's pattern, inside its block.
    void RenderThumbnail(CommandList& list, Track& track, Pattern& pattern, int32_t lengthInTicks, int32_t w,
                         int32_t h);

    Sequencer& sequencer;
    float imageScale = 1.0f;
    TextureAtlasRef bmpInstantiate;
    TextureAtlasRef bmpDuplicate;
    TextureAtlasRef bmpDuplicateMove;
    TextureAtlasRef bmpIncompatible;
    // The selected instances' bars and lengths when the resize drag began.
    struct InstanceExtent {
        uint64_t key;
        int32_t bar, len;
    };
    std::vector<InstanceExtent> resizeStart;
    double lastCreatedPatternTime = -1000.0;
    int32_t lastCreatedTrackId = -1;
    int32_t lastCreatedBar = -1;
    CaptureOperation resizePattern;
    CaptureOperation resizePatternStart;
    CaptureOperation movePattern;
    CaptureOperation copyPattern;
    CaptureOperation instancePattern;
    CaptureOperation selectRectangle;
    CaptureOperation mobileZoom;
};

} // namespace ostra
