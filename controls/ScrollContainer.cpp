/*
 * Turns wheel, thumb, pan, fling and edge input into calls of SetScrollX and SetScrollY, which
 * snap the offset and clamp it between 0 and the maximum. One set of geometry functions serves hit
 * testing, thumb drags and drawing, so they agree on where a thumb is. Events from children arrive
 * as container notifications, and the container's own handlers pass themselves to the same
 * functions. A press takes hold of a thumb or starts a pan, moves apply it and the release ends
 * it. A fling may follow the release and then runs from Tick.
 */
#include "controls/ScrollContainer.h"

#include <algorithm>
#include <cmath>

#include "controls/window/ControlWindow.h"
#include "controls/window/ToolkitApplication.h"
#include "platform/settings/Settings.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

namespace {

// Used for edge scrolling when no application reports its frame time.
constexpr float kDefaultTickRateMs = 1000.0f / 60.0f;

int RoundHalfEven(double v) { return DpiScaling::RoundToInt(v); }
// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundAway(double v) { return int(std::round(v)); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

} // namespace

// The sizes are scaled for the window once, here. An owner that sets one of these fields later
// must supply a value that is already scaled.
ScrollContainer::ScrollContainer(const ControlContext& ctx)
    : PanelContainer(ctx, Color(), false), scrollbarSizeCollapsed(ctx.Dpi->ScaleForWindow(4)),
      scrollbarSizeExpanded(ctx.Dpi->ScaleForWindow(8)), scrollbarExpandDistance(ctx.Dpi->ScaleForWindow(8)),
      scrollbarExpandBias(ctx.Dpi->ScaleForWindow(4)), scrollStepSize(ctx.Dpi->ScaleForWindow(60)),
      minThumbSize(ctx.Dpi->ScaleForWindow(16))
{
    clipRegion = true;
    canFocus = false;
}

void ScrollContainer::SetVirtualSizeX(int value)
{
    SetAndMarkDirty(virtualSizeX, value);
    // Setting the present offset again pulls it back if the area has shrunk. With a width of 200
    // and an offset of 500, a new virtual size of 300 leaves a maximum of 100, so the offset
    // becomes 100.
    SetScrollX(scrollX);
}

void ScrollContainer::SetVirtualSizeY(int value)
{
    SetAndMarkDirty(virtualSizeY, value);
    SetScrollY(scrollY);
}

// The offsets shorten the track and also lengthen the scroll range, because GetMaxScrollX adds
// them to the virtual size.
void ScrollContainer::SetupHorizontalScrollbar(int offsetLeft, int offsetRight)
{
    horizontalScrollBarOffsetLeft = offsetLeft;
    horizontalScrollBarOffsetRight = offsetRight;
    MarkDirty();
}

void ScrollContainer::SetupVerticalScrollbar(int offsetTop, int offsetBottom)
{
    verticalScrollBarOffsetTop = offsetTop;
    verticalScrollBarOffsetBottom = offsetBottom;
    MarkDirty();
}

int ScrollContainer::SnapToRounding(int value, int rounding) const
{
    // Rounds to the nearest multiple, halves upwards: with a rounding of 20, 29 gives 20 and 30
    // gives 40. A rounding of 0 or less leaves the value alone.
    return rounding > 0 ? rounding * ((value + rounding / 2) / rounding) : value;
}

int ScrollContainer::GetMaxScrollX() const
{
    const int m = std::max(0, virtualSizeX + horizontalScrollBarOffsetLeft + horizontalScrollBarOffsetRight - width);
    // The maximum is snapped with the same rounding as the offset, so clamping to it cannot leave
    // the grid. With a rounding of 20, a range of 310 becomes 320.
    return SnapToRounding(m, scrollRoundingX);
}

int ScrollContainer::GetMaxScrollY() const
{
    const int m = std::max(0, virtualSizeY + verticalScrollBarOffsetTop + verticalScrollBarOffsetBottom - height);
    return SnapToRounding(m, scrollRoundingY);
}

bool ScrollContainer::SetScrollX(int newScrollX)
{
    // Snap first, then clamp: both limits are multiples of the rounding, so the result is one too.
    const int value = std::clamp(SnapToRounding(newScrollX, scrollRoundingX), 0, GetMaxScrollX());
    // The result matters to Tick, which stops a fling on this axis when it gets false. Focus is
    // also left alone in that case.
    if (!Container::SetScrollX(value))
        return false;
    if (clearFocusOnScroll)
        ClearKeyboardFocus();
    return true;
}

bool ScrollContainer::SetScrollY(int newScrollY)
{
    const int value = std::clamp(SnapToRounding(newScrollY, scrollRoundingY), 0, GetMaxScrollY());
    if (!Container::SetScrollY(value))
        return false;
    if (clearFocusOnScroll)
        ClearKeyboardFocus();
    return true;
}

void ScrollContainer::OnResize(ResizeEventArgs& e)
{
    Container::OnResize(e);
    // A new size changes the maximum offsets, so both present offsets are clamped again.
    SetScrollX(scrollX);
    SetScrollY(scrollY);
}

void ScrollContainer::EnsureControlVisible(Control* ctrl)
{
    const Rectangle own = WindowRectangle();
    const Rectangle r = ctrl->WindowRectangle();
    const Point centre = r.Center();
    const bool shorter = ctrl->Height() < height;
    // A control shorter than the view must lie fully inside it. A taller one can never fit, so it
    // counts as visible once its centre is inside; otherwise each call would scroll again.
    if (shorter ? (own.Contains(r.x, r.y) && r.Bottom() <= own.Bottom() && r.Right() <= own.Right())
                : own.Contains(centre))
        return;
    // Both centres are in window coordinates, so their difference is the distance to scroll. With
    // an offset of 100, a control centred at 700 and a view centred at 300, the new offset is 500.
    SetScrollY(scrollY + centre.y - own.Center().y);
}

bool ScrollContainer::ScrollIfNearEdge(Point p, bool vertical, int min, int max, int marginMin, int marginMax,
                                       bool allowMin, bool allowMax)
{
    ToolkitApplication* app = App();
    // Half a pixel for each millisecond of a tick, which keeps the pace steady whatever the frame
    // rate. A tick of 16.67 ms gives at most about 8.3 pixels.
    const float speed = 0.5f * (app ? app->AverageTickRateMs() : kDefaultTickRateMs);
    const float c = float(vertical ? p.y : p.x);
    int dMin = 0, dMax = 0;
    // The step grows from 0 at the inner end of the margin to full speed at the edge and beyond
    // it. Halfway into the margin, a speed of 8.3 gives 4 pixels after truncation. A margin of 0
    // is ruled out first because it is the divisor.
    if (allowMin && marginMin > 0)
        dMin = -int((1.0f - Clamp01((c - float(min)) / float(marginMin))) * speed);
    if (allowMax && marginMax > 0)
        dMax = int((1.0f - Clamp01((float(max) - c) / float(marginMax))) * speed);
    return vertical ? SetScrollY(scrollY + dMin + dMax) : SetScrollX(scrollX + dMin + dMax);
}

namespace {

// With a track shorter than the shortest thumb, or a maximum of 0, the
// thumb stands at the start instead of dividing by zero or a negative span.
void ThumbGeometry(int barPos, int track, int maxScroll, int scroll, int minThumb, int& thumbPos, int& thumbSize)
{
    const double t = track;
    // The thumb takes the share of the track that the visible part has of the whole. A track of
    // 200 with a maximum of 300 gives 200 * 200 / 500 = 80, leaving 120 to travel, so a scroll of
    // 150 puts the thumb 60 along. Callers pass a track above 0, which keeps the division defined.
    const double thumb = std::max(RoundAway(t * std::min(1.0, t / (double(maxScroll) + t))), minThumb);
    thumbSize = int(thumb);
    int offset = 0;
    if (maxScroll > 0 && t - thumb > 0)
        offset = RoundHalfEven((t - thumb) * (double(scroll) / double(maxScroll)));
    thumbPos = offset <= 0 ? barPos : barPos + offset;
}

} // namespace

// When there is no bar, or the offsets leave no track, the four outputs are set to 0 and the
// result is false. Callers test the result before using them.
bool ScrollContainer::GetHorizontalScrollBarParams(int& barPosX, int& barSizeX, int& thumbPosX, int& thumbSizeX) const
{
    const int t = HorizontalScrollBarSizeX();
    if (!HasHorizontalScrollBar() || t <= 0) {
        barPosX = barSizeX = thumbPosX = thumbSizeX = 0;
        return false;
    }
    barPosX = horizontalScrollBarOffsetLeft;
    barSizeX = t;
    ThumbGeometry(barPosX, t, GetMaxScrollX(), scrollX, minThumbSize, thumbPosX, thumbSizeX);
    return true;
}

bool ScrollContainer::GetVerticalScrollBarParams(int& barPosY, int& barSizeY, int& thumbPosY, int& thumbSizeY) const
{
    const int t = VerticalScrollBarSizeY();
    if (!HasVerticalScrollBar() || t <= 0) {
        barPosY = barSizeY = thumbPosY = thumbSizeY = 0;
        return false;
    }
    barPosY = verticalScrollBarOffsetTop;
    barSizeY = t;
    ThumbGeometry(barPosY, t, GetMaxScrollY(), scrollY, minThumbSize, thumbPosY, thumbSizeY);
    return true;
}

// A track no longer than its thumb has nothing to drag along: the offset stays.
void ScrollContainer::UpdateCaptureScrollBarX(int x)
{
    int barPos, barSize, thumbPos, thumbSize;
    if (!GetHorizontalScrollBarParams(barPos, barSize, thumbPos, thumbSize) || barSize - thumbSize <= 0)
        return;
    // The offset is worked out from the press point and the offset at that time, not from the last
    // move, so rounding does not add up during a drag. With 120 pixels of travel and a maximum of
    // 300, dragging 30 pixels adds 75.
    SetScrollX(RoundAway(double(x - captureCoord.x) / double(barSize - thumbSize) * GetMaxScrollX() + captureScroll));
}

void ScrollContainer::UpdateCaptureScrollBarY(int y)
{
    int barPos, barSize, thumbPos, thumbSize;
    if (!GetVerticalScrollBarParams(barPos, barSize, thumbPos, thumbSize) || barSize - thumbSize <= 0)
        return;
    SetScrollY(RoundAway(double(y - captureCoord.y) / double(barSize - thumbSize) * GetMaxScrollY() + captureScroll));
}

// The cookie comes from the capture taken when the pan began. Once it no longer holds, the pan is
// dropped and the velocity cleared, so later moves do not scroll.
bool ScrollContainer::CheckPanningCaptureCookie()
{
    if (CheckPointerCaptureCookie(scrollCaptureCookie))
        return true;
    panning = false;
    flingVel = PointF();
    return false;
}

// The tick request is not dropped here. The next Tick finds no velocity and gives it up.
void ScrollContainer::CancelFling()
{
    SetAndMarkDirty(panning, false);
    if (flingVel.x != 0.0f || flingVel.y != 0.0f) {
        flingVel = PointF();
        MarkDirty();
    }
}

void ScrollContainer::ClearScrollbarExpand()
{
    SetAndMarkDirty(verticalScrollExpandRatio, 0.0f);
    SetAndMarkDirty(horizontalScrollExpandRatio, 0.0f);
}

void ScrollContainer::OnPointerLeave() { ClearScrollbarExpand(); }

void ScrollContainer::OnContainerMouseLeaveNotify(Control*) { ClearScrollbarExpand(); }

void ScrollContainer::UpdateExpandRatios(Point p, PointerEventArgs& e)
{
    // Bars widen only for a hovering mouse. A press, a touch, a running capture operation or an
    // event someone has handled makes them thin again.
    if (e.Handled() || e.Buttons() != 0 || captureOperation || e.IsTouchEvent()) {
        ClearScrollbarExpand();
        return;
    }
    int barPos, barSize, thumbPos, thumbSize;
    float h = 0.0f, v = 0.0f;
    if (GetHorizontalScrollBarParams(barPos, barSize, thumbPos, thumbSize) && barPos <= p.x &&
        p.x <= barPos + barSize)
        h = 1.0f - Clamp01(float(height - scrollbarSizeExpanded - p.y - scrollbarExpandBias) /
                           float(scrollbarExpandDistance));
    if (GetVerticalScrollBarParams(barPos, barSize, thumbPos, thumbSize) && barPos <= p.y && p.y <= barPos + barSize)
        v = 1.0f - Clamp01(float(width - scrollbarSizeExpanded - p.x - scrollbarExpandBias) /
                           float(scrollbarExpandDistance));
    SetAndMarkDirty(horizontalScrollExpandRatio, h);
    SetAndMarkDirty(verticalScrollExpandRatio, v);
}

void ScrollContainer::OnContainerPointerMoveNotify(Control* control, PointerEventArgs& e)
{
    // The position is relative to the child that got the event, so it goes through window
    // coordinates to reach this container's own.
    const Point p = WindowToControl(control->ControlToWindow(e.pos));
    if (panning) {
        if (CheckPanningCaptureCookie()) {
            // The content follows the pointer: moving it 10 to the right lowers the offset by 10.
            SetScrollX(scrollX + lastPanCoord.x - p.x);
            SetScrollY(scrollY + lastPanCoord.y - p.y);
            e.MarkHandled();
        }
        // This follows the pointer even when the offset is stuck at a limit, so turning back
        // scrolls at once.
        lastPanCoord = p;
    }
    UpdateExpandRatios(p, e);
}

bool ScrollContainer::PressOnScrollBars(Point p, PointerEventArgs& e)
{
    int barPos, barSize, thumbPos, thumbSize;
    // The strip that reacts is as deep as the widened bar plus its bias, the same place where the
    // expand ratio reaches 1. The horizontal bar is tested first and so wins where the two strips
    // overlap.
    if (GetHorizontalScrollBarParams(barPos, barSize, thumbPos, thumbSize) &&
        p.y >= height - scrollbarSizeExpanded - scrollbarExpandBias && barPos < p.x && p.x < barPos + barSize) {
        if (p.x < thumbPos) {
            // A press beside the thumb pages by the length of the track, towards the pointer.
            SetScrollX(scrollX - barSize);
        } else if (p.x > thumbPos + thumbSize) {
            SetScrollX(scrollX + barSize);
        } else {
            // The press point and offset must be stored before the update, which measures from
            // them. At the press itself the distance is 0.
            captureCoord = p;
            captureScroll = scrollX;
            captureScrollBar = 0;
            UpdateCaptureScrollBarX(p.x);
            scrollCaptureCookie = CapturePointer();
        }
        e.MarkHandled();
        return true;
    }
    if (GetVerticalScrollBarParams(barPos, barSize, thumbPos, thumbSize) &&
        p.x >= width - scrollbarSizeExpanded - scrollbarExpandBias && barPos < p.y && p.y < barPos + barSize) {
        if (p.y < thumbPos) {
            SetScrollY(scrollY - barSize);
        } else if (p.y > thumbPos + thumbSize) {
            SetScrollY(scrollY + barSize);
        } else {
            captureCoord = p;
            captureScroll = scrollY;
            captureScrollBar = 1;
            UpdateCaptureScrollBarY(p.y);
            scrollCaptureCookie = CapturePointer();
        }
        e.MarkHandled();
        return true;
    }
    return false;
}

void ScrollContainer::OnContainerPointerDownNotify(Control* control, PointerEventArgs& e, bool before)
{
    // This comes before the Handled test, so a press stops a running fling even if something else
    // has handled it.
    flingVel = PointF();
    if (e.Handled())
        return;
    const Point p = WindowToControl(control->ControlToWindow(e.pos));
    if (before) {
        // The bars lie over the children, so a mouse press on them is taken in the before pass.
        // Touch does not take hold of the bars here.
        if (!e.IsTouchEvent())
            PressOnScrollBars(p, e);
        return;
    }
    // Starting a pan waits for the after pass, so a child that handles the press keeps it.
    if (!allowPanning || e.ContainerHandled())
        return;
    const bool middle = !e.IsTouchEvent() && e.Middle();
    const bool finger = e.IsTouchEvent() && e.TouchCount() == 1 && !captureOperation;
    if (!middle && !finger)
        return;
    panning = true;
    canFling = false;
    captureCoord = lastPanCoord = p;
    // The pressed control takes the capture, and its moves come back here as notifications.
    scrollCaptureCookie = control->CapturePointer();
    // Notifications run from the inside out, so this mark lets the innermost container that can
    // pan do so and keeps the outer ones still.
    e.MarkContainerHandled();
}

// Only a release that ends a pan permits a fling, and other releases withdraw that permission. The
// fling notification therefore has to arrive after the release.
void ScrollContainer::OnContainerPointerUpNotify(Control*, PointerEventArgs& e)
{
    const bool panButton = e.IsTouchEvent() || e.Middle();
    if (panning && panButton) {
        panning = false;
        canFling = true;
    } else {
        canFling = false;
    }
}

void ScrollContainer::OnPointerDown(PointerEventArgs& e)
{
    // A press on the container itself goes through both passes, as one on a child would. If a bar
    // takes it in the first pass, the second sees it as handled and starts no pan.
    OnContainerPointerDownNotify(this, e, true);
    OnContainerPointerDownNotify(this, e, false);
}

void ScrollContainer::OnPointerUp(PointerEventArgs& e)
{
    if (captureScrollBar < 0) {
        OnContainerPointerUpNotify(this, e);
        return;
    }
    // The thumb is moved to the release position before captureScrollBar is cleared, since that
    // field says which axis is being dragged.
    if (captureScrollBar == 0)
        UpdateCaptureScrollBarX(e.pos.x);
    else
        UpdateCaptureScrollBarY(e.pos.y);
    MarkDirty();
    ReleasePointer();
    e.MarkHandled();
    captureScrollBar = -1;
}

void ScrollContainer::OnPointerMove(PointerEventArgs& e)
{
    if (captureScrollBar < 0) {
        OnContainerPointerMoveNotify(this, e);
        return;
    }
    if (captureScrollBar == 0)
        UpdateCaptureScrollBarX(e.pos.x);
    else
        UpdateCaptureScrollBarY(e.pos.y);
    e.MarkHandled();
}

void ScrollContainer::OnContainerTouchFlingNotify(Control*, PointerEventArgs& e)
{
    if (!canFling)
        return;
    panning = false;
    flingVel = e.FlingVelocity();
    // The flag keeps a second fling from asking for ticks again while the first request stands, so
    // each request is matched by one release in Tick.
    if (!flingTickEnabled) {
        flingTickEnabled = true;
        RequestTickEnabled(true);
    }
}

void ScrollContainer::OnTouchFling(PointerEventArgs& e) { OnContainerTouchFlingNotify(this, e); }

// The velocity decays by e^-4.5 per second; an axis stops once its step
// rounds to nothing or the offset meets a limit.
void ScrollContainer::Tick(float delta)
{
    PanelContainer::Tick(delta);
    if (std::max(std::abs(flingVel.x), std::abs(flingVel.y)) >= 0.0001f) {
        // At a velocity of 600 and a tick of 1/60 second the step is 10 pixels, and the velocity
        // then falls to about 557.
        const int dx = RoundHalfEven(double(delta * flingVel.x));
        const int dy = RoundHalfEven(double(delta * flingVel.y));
        const float decay = std::exp(-4.5f * delta);
        flingVel.x = dx != 0 && SetScrollX(scrollX - dx) ? flingVel.x * decay : 0.0f;
        flingVel.y = dy != 0 && SetScrollY(scrollY - dy) ? flingVel.y * decay : 0.0f;
        MarkDirty();
    } else if (flingTickEnabled) {
        // Reached on the first tick after both axes have stopped, so an idle container asks for no
        // further ticks.
        flingTickEnabled = false;
        RequestTickEnabled(false);
    }
}

void ScrollContainer::OnMouseWheelInternal(PointerEventArgs& e)
{
    // The track pad setting makes the wheel scroll vertically even where the owner has turned that
    // off.
    if (!mouseWheelScrollsVertically && !Settings::TrackPadControls)
        return;
    const float amount = scrollInSteps ? (e.ScrollY() < 0 ? -float(scrollStepSize) : float(scrollStepSize)) : e.ScrollY();
    // Fractions round away from zero, so a small track pad movement still scrolls: 0.3 gives 1 and
    // -0.3 gives -1.
    const int step = amount > 0 ? int(std::ceil(amount)) : int(std::floor(amount));
    SetScrollY(scrollY - step);
    // Marked even when the offset is already at its limit, so an outer scroll container does not
    // take over.
    e.MarkHandled();
}

void ScrollContainer::OnMouseHorizontalWheelInternal(PointerEventArgs& e)
{
    if (!mouseWheelScrollsHorizontally)
        return;
    const float amount = scrollInSteps ? (e.ScrollX() < 0 ? -float(scrollStepSize) : float(scrollStepSize)) : e.ScrollX();
    const int step = amount > 0 ? int(std::ceil(amount)) : int(std::floor(amount));
    SetScrollX(scrollX - step);
}

void ScrollContainer::OnMouseWheel(PointerEventArgs& e) { OnMouseWheelInternal(e); }
void ScrollContainer::OnMouseHorizontalWheel(PointerEventArgs& e) { OnMouseHorizontalWheelInternal(e); }

void ScrollContainer::OnContainerMouseWheelNotify(Control*, PointerEventArgs& e, bool before)
{
    if (e.Handled() || e.IsTouchEvent() || !scrollOnMouseWheelNotify)
        return;
    const bool control = window && HasModifier(window->GetModifierKeys(), ModifierKeys::Control);
    // With track pad controls and no Control key the container scrolls ahead of the child. In
    // other cases it waits for the after pass and takes only what the child left. A wheel used in
    // the first pass is marked, so the Handled test above keeps it from scrolling twice.
    if (before ? (Settings::TrackPadControls && !control) : true)
        OnMouseWheelInternal(e);
}

void ScrollContainer::OnContainerHorizontalMouseWheelNotify(Control*, PointerEventArgs& e)
{
    if (e.Handled() || e.IsTouchEvent() || !scrollOnMouseWheelNotify)
        return;
    OnMouseHorizontalWheelInternal(e);
}

void ScrollContainer::GetCursor(Point windowPos, CursorHandle& cursor)
{
    if (verticalScrollExpandRatio >= 1.0f || horizontalScrollExpandRatio >= 1.0f || captureScrollBar >= 0)
        cursor = Cursors::Default;
    Control::GetCursor(windowPos, cursor);
}

void ScrollContainer::RenderThumb(GraphicsBase& g, bool clipMode, Rectangle r, float opacity, int thickness)
{
    CommandList& list = g.GetCommandList(scrollRenderlayer);
    const Color grey = Theme::LightGreyColor1;
    // Here the opacity goes to the clip region and the fill is plain grey. Without clip regions it
    // has to go into the colour's alpha instead, where 0.75 becomes 191.
    if (clipMode) {
        list.PushClipRegion(float(r.x), float(r.y), float(r.width), float(r.height), opacity, thickness / 2,
                            RoundedClipRegionOption::AntiAliasOuter, grey, RoundedRectangleSides::AllSides, -1);
        list.FillClipRegion(grey);
        list.PopClipRegion();
        return;
    }
    Color c = grey;
    c.SetA(uint8_t(std::clamp(RoundAway(opacity * 255.0), 0, 255)));
    list.FillRoundedRectangle(float(r.x), float(r.y), float(r.Right()), float(r.Bottom()), thickness / 2, c);
}

void ScrollContainer::OnRender(GraphicsBase& g)
{
    // The base class draws first so that the bars come after the content.
    PanelContainer::OnRender(g);
    if (!showScrollBars)
        return;
    const bool clipMode = scrollRenderUsingClipRegions && !g.HasDitheredParentClipRegion();
    int barPos, barSize, thumbPos, thumbSize;
    auto thicknessOf = [&](float ratio) {
        // Blends the two sizes by the ratio: 4 and 8 at a ratio of 0.5 give 6.
        return RoundAway(scrollbarSizeCollapsed * (1.0f - ratio) + scrollbarSizeExpanded * ratio);
    };
    if (GetHorizontalScrollBarParams(barPos, barSize, thumbPos, thumbSize)) {
        // A held thumb is drawn at full width even if the pointer has left and the stored ratio
        // was cleared.
        const float ratio = captureScrollBar == 0 ? 1.0f : horizontalScrollExpandRatio;
        const int thickness = thicknessOf(ratio);
        RenderThumb(g, clipMode,
                    Rectangle(thumbPos + 1, height - thickness - scrollSideSpacing, thumbSize - 1, thickness),
                    0.75f * ratio + 0.35f * (1.0f - ratio), thickness);
    }
    if (GetVerticalScrollBarParams(barPos, barSize, thumbPos, thumbSize)) {
        const float ratio = captureScrollBar == 1 ? 1.0f : verticalScrollExpandRatio;
        const int thickness = thicknessOf(ratio);
        RenderThumb(g, clipMode,
                    Rectangle(width - thickness - scrollSideSpacing, thumbPos + 1, thickness, thumbSize - 1),
                    0.75f * ratio + 0.35f * (1.0f - ratio), thickness);
    }
}

} // namespace ostra
