#pragma once
// What every bar ruler above an editor does with the play head: the left
// button drags it (the song seeks once, when the drag ends), the right
// button held or moved drags a time range, the pointer turns to a resize
// cursor near the head, and the corner panel beside the ruler starts the
// same drag near the head. Where the head stands, what a column means and
// what a time range selects belong to each editor.
#include <cstdint>
#include <optional>

#include "controls/ClippedControl.h"
#include "controls/capture/CaptureOperation.h"

namespace ostra {

class OstraStudio;
class Panel;

class PlayheadRuler : public ClippedControl {
public:
    bool IsPositionOverPlayhead(int32_t x) const;
    bool IsPlayheadDragActive() const { return IsCaptureOperationActive(&dragPlayhead); }
    // The tick the dragged head is drawn at.
    int32_t PlayheadDragTick() const { return playheadDragTick; }
    int32_t PlayheadThresholdX() const { return playheadThresholdX; }
    CaptureOperation& DragPlayheadOperation() { return dragPlayhead; }
    CaptureOperation& SelectTimeRangeOperation() { return selectTimeRange; }

    void GetCursor(Point windowPos, CursorHandle& cursor) override;

protected:
    // Whether a press that starts a drag is marked handled, so that nothing
    // behind the ruler takes it too.
    enum class PressClaim { Leave, MarkHandled };

    PlayheadRuler(const ControlContext& ctx, Panel& corner, PressClaim claim);

    // Whether presses start drags at all.
    virtual bool TakesPresses() const = 0;
    // The application whose song the head shows and seeks.
    virtual OstraStudio* PlayheadStudio() const = 0;
    // The ruler column of a tick.
    virtual int32_t PlayheadColumn(int32_t tick) const = 0;
    // Where the head goes for the pointer at column x; none stops the drag's update.
    virtual std::optional<int32_t> PlayheadTickAt(int32_t x) const = 0;
    virtual void SelectTimeRange(PointerEventArgs& e, CaptureOperationState state) = 0;

    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerDownDelayed(PointerEventArgs& e) override;
    // A corner event moved into the ruler's own coordinates.
    PointerEventArgs FromCorner(PointerEventArgs& e) const;

    Panel& corner;

private:
    void DragPlayhead(PointerEventArgs& e, CaptureOperationState state);
    void CornerPointerDown(PointerEventArgs& e);

    PressClaim pressClaim;
    CaptureOperation selectTimeRange;
    CaptureOperation dragPlayhead;
    int32_t playheadThresholdX = 8;
    int32_t playheadDragTick = 0;
};

} // namespace ostra
