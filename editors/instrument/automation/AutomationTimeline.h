#pragma once
// The bar ruler above the automation viewport: the track's instances, the
// time-selection band and the play head. The left button drags the play
// head and seeks, the right button drags a time range or opens a menu.
#include <cstdint>

#include "controls/ClippedControl.h"
#include "controls/capture/CaptureOperation.h"
#include "editors/instrument/automation/AutomationEditor.h"

namespace ostra {

class AutomationEditor::Timeline : public ClippedControl {
public:
    static inline LocalizedString SeekTooltip, TimeSelectionTooltip, MoreOptionsTooltip, SelectAllContext,
        SelectPatternContext;
    static const LocalizedTexts Texts;

    // Song tick under the pointer when a drag of the ruler began.
    static inline int32_t captureTick = 0;

    Timeline(const ControlContext& ctx, AutomationEditor& editor);

    bool IsPositionOverPlayhead(int32_t x) const;
    bool IsDraggingPlayhead(int32_t& tick) const;
    void HandleContextMenu(int32_t x);
    CaptureOperation& DragPlayheadOperation() { return dragPlayhead; }
    CaptureOperation& SelectTimeRangeOperation() { return selectTimeRange; }

    void OnRender(GraphicsBase& g) override;
    void Tick(float delta) override;
    void GetCursor(Point windowPos, CursorHandle& cursor) override;
    void OnTouchClick(PointerEventArgs& e) override;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerDownDelayed(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnCaptureOperationStarting(Point p, CaptureOperation* op) override;

private:
    void DragPlayhead(PointerEventArgs& e, CaptureOperationState state);
    void TimeSelection(PointerEventArgs& e, CaptureOperationState state);
    void CornerRendering(GraphicsBase& g);
    void CornerPointerDown(PointerEventArgs& e);

    AutomationEditor& editor;
    CaptureOperation selectTimeRange;
    CaptureOperation dragPlayhead;
    int32_t playheadThresholdX = 8;
    int32_t playheadDragTick = 0;
};

} // namespace ostra
