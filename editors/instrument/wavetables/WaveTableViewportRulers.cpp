// The rulers' share of the wave-table viewport: the markers move in the
// frame ruler with the left button, a right drag there selects frames, a
// right click offers the selection menu; the wheel over the value ruler
// zooms values.
#include "editors/instrument/wavetables/WaveTableViewport.h"
#include "model/samples/WaveTable.h"
#include "platform/settings/Settings.h"
#include "render/Cursors.h"

namespace ostra {

using V = WaveTableEditor::Viewport;

namespace {

// Selecting frames and moving a marker both build on these flags, so the two drags follow the
// pointer, end on release and scroll at the edges in the same way.
constexpr CaptureOperationFlags RulerDragFlags =
    CaptureUpdateOnPointerMove | CaptureEndOnPointerUp | CaptureScrollNearEdgesX;

// Only the sign of the scroll counts, not its size, and zero takes the upward branch. The two
// results are reciprocals: with a step of 1.25, up gives 1.25 and down gives 0.8, so their product
// is 1.
float WheelFactor(const PointerEventArgs& e)
{
    const float step = Settings::MouseWheelSpeedFactorLog2();
    return e.ScrollY() < 0 ? 1.0f / step : step;
}

} // namespace

// The handlers hold this viewport by plain pointer and are valid only while it lives. The
// selection callback reads selectTimeline when it runs, by which time the assignment is done.
void V::AttachRulers()
{
    Timeline& timeline = editor.GetTimeline();
    selectTimeline = std::make_unique<CaptureOperation>(
        timeline, [this](PointerEventArgs& e, CaptureOperationState s, float) { Select(e, s, *selectTimeline); },
        RulerDragFlags | CaptureThresholdSmallMobileOnly | CaptureSupportsAbortStateMobileOnly, std::string(),
        "SelectTimeline");
    moveLoopRelease = std::make_unique<CaptureOperation>(
        timeline, [this](PointerEventArgs& e, CaptureOperationState s, float) { MoveLoopRelease(e, s); },
        RulerDragFlags, std::string(), "MoveLoopRelease");
    timeline.Rendering.Subscribe([this](GraphicsBase& g) { Timeline_Rendering(g); });
    timeline.PointerDown.Subscribe([this](Control*, PointerEventArgs& e) { Timeline_PointerDown(e); });
    timeline.PointerDownDelayed.Subscribe([this](Control*, PointerEventArgs& e) { Timeline_PointerDownDelayed(e); });
    timeline.PointerUp.Subscribe([this](Control*, PointerEventArgs& e) { Timeline_PointerUp(e); });
    timeline.PointerMove.Subscribe([this](Control*, PointerEventArgs& e) { Timeline_PointerMove(e); });
    timeline.PointerLeave.Subscribe([this](Control*) { SetHoverLoopRelease(-1); });
    // An event another handler has consumed is left alone, and marking it afterwards keeps one
    // notch from being used twice.
    timeline.MouseWheel.Subscribe([this](Control*, PointerEventArgs& e) {
        if (e.Handled())
            return;
        editor.ZoomXAtLocation(e.X(), WheelFactor(e));
        e.MarkHandled();
    });
    // The capture test keeps the resize cursor during a drag that has left the marker, when the
    // hover index is already -1.
    timeline.GetCursorEvent.Subscribe([this](Point, CursorHandle& cursor) {
        if (hoverLoopRelease >= 0 || editor.GetTimeline().IsCaptureOperationActive(moveLoopRelease.get()))
            cursor = Cursors::SizeWE;
    });
    timeline.CaptureOperationStarting.Subscribe(
        [this](Point p, CaptureOperation* op) { OnCaptureOperationStarting(p, op); });

    Scale& scale = editor.GetScale();
    scale.Rendering.Subscribe([this](GraphicsBase& g) { Scale_Rendering(g); });
    scale.MouseWheel.Subscribe([this](Control*, PointerEventArgs& e) {
        if (e.Handled())
            return;
        editor.ZoomYAtLocation(e.Y(), WheelFactor(e));
        e.MarkHandled();
    });
    scale.SetToolTip("<MouseWheel> " + Scale::VerticalZoomTooltip.Value() + " - <MouseWheel><Drag> " +
                     Scale::PanTooltip.Value());
}

// A marker of -1 means none. The early return matters because each pointer move ends up here, and
// a change repaints both the viewport and the ruler.
void V::SetHoverLoopRelease(int32_t marker)
{
    if (marker == hoverLoopRelease)
        return;
    hoverLoopRelease = marker;
    MarkDirty();
    editor.GetTimeline().MarkDirty();
}

void V::Timeline_PointerDown(PointerEventArgs& e)
{
    if (e.Handled() || !editor.Table())
        return;
    if (e.Left()) {
        // The lookup takes x less the value ruler's width: 130 with a 50 pixel ruler becomes 80.
        // Timeline_PointerMove subtracts the same amount, so the marker that lights up is the one
        // that gets grabbed.
        const int32_t marker = GetLoopOrReleaseAtPosition(e.X() - editor.GetScale().Width());
        if (marker < 0)
            return;
        // Stored before the capture starts, so the marker is known as soon as MoveLoopRelease is
        // called.
        captureLoopRelease = marker;
        editor.GetTimeline().StartCaptureOperation(e, moveLoopRelease.get());
    } else if (e.Right()) {
        // A right press can still become a drag or a click: the delayed event starts the
        // selection, and a release without a capture opens the menu.
        e.DelayRightClick();
    }
}

void V::Timeline_PointerDownDelayed(PointerEventArgs& e)
{
    if (e.Handled() || !e.Right() || !editor.Table())
        return;
    editor.GetTimeline().StartCaptureOperation(e, selectTimeline.get());
}

void V::Timeline_PointerUp(PointerEventArgs& e)
{
    if (e.Handled() || !e.Right() || !editor.Table())
        return;
    // A running capture means the press became a drag, so no menu opens.
    if (!editor.GetTimeline().HasCaptureOperation())
        HandleContextMenu(e.Position(), true, true);
}

void V::Timeline_PointerMove(PointerEventArgs& e)
{
    if (e.Handled())
        return;
    // The hover index is updated first because the tooltip text below depends on it.
    SetHoverLoopRelease(GetLoopOrReleaseAtPosition(e.X() - editor.GetScale().Width()));
    editor.GetTimeline().UpdateCaptureOperation(e, 0.0f);
    editor.GetTimeline().SetToolTip(TimelineTooltip());
}

std::string V::TimelineTooltip() const
{
    std::string text;
    if (hoverLoopRelease >= 0)
        text = "<MouseLeft><Drag> " + MouseLoopReleaseTooltip.Value() + " - ";
    return text + "<MouseRight><Drag> " + SelectRangeTooltip.Value();
}

} // namespace ostra
