/*
 * Turns presses on the ruler and its corner panel into two capture operations. A left press
 * anywhere on the ruler starts the play head drag; one on the corner must first be converted to
 * ruler coordinates and lie near the head. A right press is delayed, and the time range selection
 * starts from the delayed event. During a drag the head has its own tick, apart from the song's
 * position.
 */
#include "editors/frame/PlayheadRuler.h"

#include <cstdlib>

#include "app/OstraStudio.h"
#include "controls/Panel.h"
#include "render/Cursors.h"
#include "render/DpiScaling.h"

namespace ostra {

PlayheadRuler::PlayheadRuler(const ControlContext& ctx, Panel& cornerPanel, PressClaim claim)
    : ClippedControl(ctx),
      corner(cornerPanel),
      pressClaim(claim),
      selectTimeRange(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { SelectTimeRange(e, s); },
          CaptureThresholdMobileOnly | CaptureSupportsAbortStateMobileOnly | CaptureUpdateOnPointerMove |
              CaptureEndOnPointerUp | CaptureScrollNearEdgesX,
          {}, "SelectTimeRange"),
      dragPlayhead(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { DragPlayhead(e, s); },
          CaptureUpdateOnPointerMove | CaptureEndOnPointerUp | CaptureScrollNearEdgesX, {}, "DragPlayhead")
{
    SetClipRegionEnabled(true);
    SetApplyContainerScrollX(false);
    SetApplyContainerScrollY(false);
    playheadThresholdX = Dpi().ScaleForWindow(8);
    corner.PointerDown.Subscribe([this](Control*, PointerEventArgs& e) { CornerPointerDown(e); });
    corner.GetCursorEvent.Subscribe([this](Point p, CursorHandle& cursor) { GetCursor(p, cursor); });
    RequestTickEnabled(true);
}

bool PlayheadRuler::IsPositionOverPlayhead(int32_t x) const
{
    const OstraStudio* app = PlayheadStudio();
    const int32_t tick = app ? app->SongPlayerDisplayPositionTick() : 0;
    // The comparison is strict: with a threshold of 8, a pointer 7 columns away is over the head
    // and one 8 away is not.
    return std::abs(x - PlayheadColumn(tick)) < playheadThresholdX;
}

void PlayheadRuler::OnPointerDown(PointerEventArgs& e)
{
    if (e.Handled() || !TakesPresses())
        return;
    if (e.Left()) {
        StartCaptureOperation(e, &dragPlayhead);
        if (pressClaim == PressClaim::MarkHandled)
            e.MarkHandled();
    } else if (e.Right()) {
        e.DelayRightClick();
    }
}

void PlayheadRuler::OnPointerDownDelayed(PointerEventArgs& e)
{
    if (e.Right() && !e.Handled() && TakesPresses())
        StartCaptureOperation(e, &selectTimeRange);
}

void PlayheadRuler::DragPlayhead(PointerEventArgs& e, CaptureOperationState state)
{
    // Without a tick the drag tick keeps its last value, and an ending update does not seek.
    const std::optional<int32_t> tick = PlayheadTickAt(e.X());
    if (!tick)
        return;
    playheadDragTick = *tick;
    // The song moves once, at the end; until then only the drawn play head does.
    if (state == CaptureOperationState::Ending)
        if (OstraStudio* app = PlayheadStudio())
            app->SeekSong(playheadDragTick);
    MarkDirty();
}

PointerEventArgs PlayheadRuler::FromCorner(PointerEventArgs& e) const
{
    return e.CloneWithNewPosition(WindowToControl(corner.ControlToWindow(e.Position())));
}

void PlayheadRuler::CornerPointerDown(PointerEventArgs& e)
{
    if (e.Handled() || !e.Left() || !TakesPresses())
        return;
    PointerEventArgs moved = FromCorner(e);
    // The head's top reaches over the corner; elsewhere the corner takes no press.
    if (!IsPositionOverPlayhead(moved.X()))
        return;
    StartCaptureOperation(moved, &dragPlayhead);
    // The drag got a copy with ruler coordinates, so the claim is put on the event the corner
    // raised.
    if (pressClaim == PressClaim::MarkHandled)
        e.MarkHandled();
}

void PlayheadRuler::GetCursor(Point windowPos, CursorHandle& cursor)
{
    // Window coordinates let the corner's cursor event share this method. The active drag is asked
    // about too, because the song's position stays behind while the pointer moves away from it.
    if (IsPositionOverPlayhead(WindowToControl(windowPos).x) || IsPlayheadDragActive()) {
        cursor = Cursors::SizeWE;
        return;
    }
    ClippedControl::GetCursor(windowPos, cursor);
}

} // namespace ostra
