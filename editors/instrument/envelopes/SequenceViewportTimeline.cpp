// The time ruler's share of the sequence viewport: the markers move with
// the left button, a right drag selects frames and a right click offers the
// selection menu.
#include <vector>

#include "controls/menu/ContextMenuOption.h"
#include "controls/window/ToolkitApplication.h"
#include "editors/instrument/envelopes/SequenceViewport.h"

namespace ostra {

using V = SequenceEnvelopeEditor::SequenceViewport;

namespace {

constexpr CaptureOperationFlags RulerDragFlags =
    CaptureUpdateOnPointerMove | CaptureEndOnPointerUp | CaptureScrollNearEdgesX;

} // namespace

// Does nothing for an editor that has no ruler. Call it once: the subscription ids are not kept,
// so a second call would make each ruler event run its handler twice.
void V::AttachTimeline()
{
    Timeline* timeline = Editor().GetTimeline();
    if (!timeline)
        return;
    // The callback reads selectTimeline when it runs, by which time the assignment is done. The
    // ruler is later given raw pointers to both operations, so they must outlive a running drag.
    selectTimeline = std::make_unique<CaptureOperation>(
        *timeline, [this](PointerEventArgs& e, CaptureOperationState s, float) { Select(e, s, *selectTimeline); },
        RulerDragFlags | CaptureThresholdSmallMobileOnly | CaptureSupportsAbortStateMobileOnly, std::string(),
        "SelectTimeline");
    moveLoopRelease = std::make_unique<CaptureOperation>(
        *timeline, [this](PointerEventArgs& e, CaptureOperationState s, float) { MoveLoopRelease(e, s); },
        RulerDragFlags, std::string(), "MoveLoopRelease");
    timeline->PointerDown.Subscribe([this](Control*, PointerEventArgs& e) { Timeline_PointerDown(e); });
    timeline->PointerDownDelayed.Subscribe([this](Control*, PointerEventArgs& e) { Timeline_PointerDownDelayed(e); });
    timeline->PointerUp.Subscribe([this](Control*, PointerEventArgs& e) { Timeline_PointerUp(e); });
    timeline->GetCursorEvent.Subscribe([this](Point, CursorHandle& cursor) { Timeline_GetCursor(cursor); });
    timeline->CaptureOperationStarting.Subscribe(
        [this](Point p, CaptureOperation* op) { OnCaptureOperationStarting(p, op); });
}

void V::Timeline_PointerDown(PointerEventArgs& e)
{
    if (e.Handled() || !SeqEnv())
        return;
    if (e.Left()) {
        // The ruler also spans the scale on its left while markers are looked up in viewport
        // pixels: with a scale of 30, a press at 130 looks at 100.
        const int marker = Editor().GetLoopOrReleaseAtPosition(e.X() - Editor().ScaleSizeX());
        if (marker < 0)
            return;
        // Set before the capture starts, so that the marker is known when the operation's
        // callbacks run.
        SetCaptureLoopRelease(marker);
        Editor().GetTimeline()->StartCaptureOperation(e, moveLoopRelease.get());
    } else if (e.Right()) {
        // Whether a right press is a drag or a click is not known yet. Timeline_PointerDownDelayed
        // starts the selection drag, and a release without a drag opens the menu.
        e.DelayRightClick();
    }
}

void V::Timeline_PointerDownDelayed(PointerEventArgs& e)
{
    if (e.Handled() || !e.Right() || !SeqEnv())
        return;
    Editor().GetTimeline()->StartCaptureOperation(e, selectTimeline.get());
}

void V::Timeline_PointerUp(PointerEventArgs& e)
{
    if (e.Handled() || !e.Right() || !SeqEnv())
        return;
    // A release during a capture belongs to that drag and must not open a menu.
    if (!Editor().GetTimeline()->HasCaptureOperation())
        HandleContextMenu(e.Position(), true, true);
}

void V::Timeline_GetCursor(CursorHandle& cursor) const
{
    // The resize cursor also stays during a marker drag, when the pointer may have left the
    // marker. Otherwise the cursor passed in is left as it is.
    const bool moving = moveLoopRelease && Editor().GetTimeline()->IsCaptureOperationActive(moveLoopRelease.get());
    if (HoverLoopRelease() >= 0 || moving)
        cursor = Cursors::SizeWE;
}

// The position is not used. With no selection and no offer to select all the list stays empty and
// no menu opens; from the ruler, selecting all is on offer, so there is a menu.
void V::HandleContextMenu(Point, bool offerSelectAll, bool fromTimeline)
{
    std::vector<ContextMenuOption> options;
    if (offerSelectAll)
        options.emplace_back("MenuSelectAll", SelectAllContext.Value(), [this] { seqEditor.SelectAll(); });
    if (seqEditor.AnyFramesSelected())
        options.emplace_back("MenuClearSelection", ClearSelectionContext.Value(),
                             [this] { seqEditor.ClearSelection(); });
    if (options.empty())
        return;
    if (ToolkitApplication* app = App())
        app->ShowContextMenuAsync(std::move(options), fromTimeline ? ContextMenuNone : ContextMenuNoVibration,
                                  Color());
}

} // namespace ostra
