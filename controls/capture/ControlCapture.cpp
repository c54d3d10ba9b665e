// The capture operations of Control: starting a drag, feeding it pointer,
// key and tick updates past its threshold, edge scrolling, ending it, and
// the gizmos drawn for operations that have one.
#include <cmath>
#include <cstdlib>

#include "controls/Container.h"
#include "controls/ScrollContainer.h"
#include "controls/capture/CaptureOperation.h"
#include "controls/window/ControlWindow.h"
#include "render/CommandList.h"

namespace ostra {

// Static, so there is one capture at a time for all controls. The operation and its control are
// set and cleared together.
CaptureOperation* Control::captureOperation = nullptr;
Control* Control::captureControl = nullptr;
int Control::captureThreshold = 0;
bool Control::captureThresholdMet = false;
// The press position, from which the threshold is measured; captureLastPointerPos moves on with
// each delivered update.
Point Control::capturePointerPos;
Point Control::captureLastPointerPos;
// The offsets from the pointer to the gizmo at the press, so that a drag can keep the grabbed spot
// under the pointer instead of jumping to the centre.
Point Control::captureToGizmoVirtualPos;
Point Control::captureToGizmoDisplayPos;
Point Control::gizmoVirtualToDisplayPos;

void Control::RegisterCaptureOperation(CaptureOperation* op) { captureOperations.push_back(op); }

bool Control::HasAnyCaptureOperationRequiringTick() const
{
    for (const CaptureOperation* op : captureOperations)
        if (op->RealTimeUpdate() || op->ScrollsNearEdges())
            return true;
    return false;
}

// Also true for a container when a control inside it holds the capture, so a parent can ask about
// its whole subtree.
bool Control::HasCaptureOperation() const
{
    if (!captureOperation || !captureControl)
        return false;
    if (captureControl == this)
        return true;
    auto* self = dynamic_cast<const Container*>(this);
    return self && captureControl->IsInContainer(self);
}

// Stricter than HasCaptureOperation: a press still within its threshold doesn't count.
bool Control::StaticHasCaptureOperation() { return captureOperation && captureThresholdMet; }

bool Control::IsCaptureOperationActive(const CaptureOperation* op) const
{
    return HasCaptureOperation() && captureOperation == op;
}

bool Control::IsCaptureOperationActive(const CaptureOperation* op, bool& thresholdMet) const
{
    const bool active = IsCaptureOperationActive(op);
    // Written in both cases, so the caller never reads a stale value when the operation is
    // inactive.
    thresholdMet = active && captureThresholdMet;
    return active;
}

bool Control::StartCaptureOperation(PointerEventArgs& e, CaptureOperation* op)
{
    // Ends a capture held by this control or its content first, so its callback gets its final
    // state before the shared fields are overwritten.
    EndCaptureOperation(e);
    captureThreshold = op->Has(CaptureThreshold) ? 4 : op->Has(CaptureThresholdSmall) ? 2 : 0;
    captureControl = this;
    capturePointerPos = captureLastPointerPos = e.pos;
    CapturePointer();
    captureOperation = op;
    // A threshold of 0 counts as met at once, and the callback gets Starting in this same call.
    captureThresholdMet = captureThreshold == 0;
    if (CaptureGizmo* g = op->Gizmo()) {
        captureToGizmoVirtualPos = g->VirtualPosition - e.pos;
        captureToGizmoDisplayPos = g->DisplayPosition - e.pos;
        gizmoVirtualToDisplayPos = g->DisplayPosition - g->VirtualPosition;
    } else {
        captureToGizmoVirtualPos = captureToGizmoDisplayPos = gizmoVirtualToDisplayPos = Point();
    }
    // Both notifications come before the callback, and also for a press that never becomes a drag.
    OnCaptureOperationStarting(e.pos, op);
    if (!CaptureOperationStarting.Empty())
        CaptureOperationStarting.Raise(e.pos, op);
    // False means the operation is armed but waits for movement, not that it failed.
    if (!captureThresholdMet)
        return false;
    op->Delegate()(e, CaptureOperationState::Starting, 0.0f);
    return true;
}

namespace {

// The control itself scrolls with the content when it or anything between it
// and the scroll container applies container scroll.
bool ScrollsWithContent(const Control& c, const ScrollContainer& scroll)
{
    // Stops short of the scroll container. If the control is that container, the loop does nothing
    // and the caller uses the control's own rectangle, which is the same one.
    for (const Control* p = &c; p && p != &scroll; p = p->ParentContainer())
        if (p->ApplyContainerScrollX() || p->ApplyContainerScrollY())
            return true;
    return false;
}

bool ScrollAxis(ScrollContainer& scroll, Point pointer, bool vertical, int rectMin, int rectMax, int windowSize,
                int m)
{
    // The limit moves out by m where the window has room and stays on the edge where it hasn't.
    // With m = 10, a rectMin of 50 gives 40 but 4 stays 4; in a window of 800, a rectMax of 700
    // gives 710 but 795 stays 795.
    const int min = rectMin < m ? rectMin : rectMin - m;
    const int max = windowSize - rectMax < m ? rectMax : rectMax + m;
    return scroll.ScrollIfNearEdge(pointer, vertical, min, max, m, m, true, true);
}

} // namespace

bool Control::UpdateCaptureOperation(PointerEventArgs& e, float delta)
{
    if (!HasCaptureOperation())
        return false;
    CaptureOperation* op = captureOperation;
    CaptureOperationState state = CaptureOperationState::Updating;
    // Either axis alone is enough, and the distance counts from the press. With a threshold of 4,
    // a move of (3, 3) does not start the drag but (4, 0) does.
    if (!captureThresholdMet &&
        (std::abs(e.pos.x - capturePointerPos.x) >= captureThreshold ||
         std::abs(e.pos.y - capturePointerPos.y) >= captureThreshold)) {
        captureThresholdMet = true;
        state = CaptureOperationState::Starting;
    }
    if (!captureThresholdMet)
        return false;
    const bool tick = delta > 0.0f;
    // The control may tick for the sake of another of its operations, so ticks the active one has
    // no use for are dropped here.
    if (tick && !op->RealTimeUpdate() && !op->ScrollsNearEdges())
        return false;
    bool scrolled = false;
    if (tick && op->ScrollsNearEdges() && window) {
        auto* scroll = dynamic_cast<ScrollContainer*>(this);
        if (!scroll)
            scroll = FindContainerOfType<ScrollContainer>();
        if (scroll) {
            // A control that scrolls with the content moves away as it scrolls, so its edges are
            // no fixed reference; the viewport of the scroll container is used instead.
            const Rectangle rect = ScrollsWithContent(*this, *scroll) ? scroll->WindowRectangle() : WindowRectangle();
            const Point pointer = ControlToWindow(e.pos);
            const Point size = window->Size();
            const int m = scrollNearEdgeMargin;
            if (op->Has(CaptureScrollNearEdgesX))
                scrolled |= ScrollAxis(*scroll, pointer, false, rect.Left(), rect.Right(), size.x, m);
            if (op->Has(CaptureScrollNearEdgesY))
                scrolled |= ScrollAxis(*scroll, pointer, true, rect.Top(), rect.Bottom(), size.y, m);
        }
    }
    // A tick that scrolled must reach the callback even without real-time updates, because the
    // content moved under a resting pointer. A tick that scrolled nothing is passed on for
    // real-time operations alone.
    if (scrolled || op->RealTimeUpdate() || !tick)
        op->Delegate()(e, state, delta);
    captureLastPointerPos = e.pos;
    return true;
}

bool Control::EndCaptureOperation(PointerEventArgs& e)
{
    if (!HasCaptureOperation())
        return false;
    CaptureOperation* op = captureOperation;
    Control* owner = captureControl;
    const bool met = captureThresholdMet;
    if (met) {
        if (window)
            window->ReleasePointer(owner);
        // The shared fields are still set during this call, so the callback can still find its
        // operation active; they are cleared below.
        op->Delegate()(e, CaptureOperationState::Ending, 0.0f);
        owner->CallCaptureOperationEnding(e.pos, op);
    } else if (op->Has(CaptureSupportsAbortState)) {
        // The threshold was never met, so the press ends as an abort, and just for operations that
        // ask for it.
        op->Delegate()(e, CaptureOperationState::Aborting, 0.0f);
    }
    captureControl = nullptr;
    captureOperation = nullptr;
    MarkDirty();
    // Tells the caller whether a real drag ended or just a press.
    return met;
}

std::unique_ptr<CaptureGizmo> Control::CreateGizmo(CaptureOperation* op, float scale, TextureAtlasRef img)
{
    return std::make_unique<CaptureGizmo>(op, scale, img);
}

void Control::RenderGizmos(CommandList& c)
{
    ForEachGizmo([&](CaptureGizmo& g) { RenderGizmo(c, g); }, true);
}

void Control::RenderGizmo(CommandList& c, CaptureGizmo& g)
{
    const Color fill = g.Highlighted ? g.GizmoColor.Lighten(15) : g.GizmoColor;
    c.FillCircle(float(g.DisplayPosition.x), float(g.DisplayPosition.y), float(g.Radius), fill);
    if (g.Image) {
        const Rectangle b = g.DisplayBounds();
        c.DrawTextureAtlasCentered(g.Image, float(b.x), float(b.y), float(b.width), float(b.height), 1.0f,
                                   Color(0, 0, 0));
    }
}

// The buttons argument splits the gizmos in two groups, and a search sees one group. Where handles
// overlap, the nearest centre wins; at equal distance the one registered first stays.
CaptureGizmo* Control::FindGizmoAtPosition(Point p, bool buttons) const
{
    CaptureGizmo* best = nullptr;
    float bestDistance = 0.0f;
    ForEachGizmo(
        [&](CaptureGizmo& g) {
            if (!g.DisplayBounds().Contains(p) || g.Operation->Has(CaptureGizmoMobileButtonNoCaptureOp) != buttons)
                return;
            const float d = Point::Distance(g.DisplayPosition, p);
            if (!best || d < bestDistance) {
                best = &g;
                bestDistance = d;
            }
        },
        true);
    return best;
}

void Control::UpdateGizmoPositionsAndActive()
{
    if (captureOperations.empty() || !window)
        return;
    struct Before {
        bool active;
        Point position;
    };
    std::vector<Before> before;
    // A snapshot is taken because UpdateGizmos changes the gizmos in place, and the repaint should
    // happen just when something visible changed.
    ForEachGizmo([&](CaptureGizmo& g) { before.push_back({g.Active, g.DisplayPosition}); }, false);
    if (before.empty())
        return;
    UpdateGizmos();
    size_t i = 0;
    bool changed = false;
    ForEachGizmo(
        [&](CaptureGizmo& g) {
            // The entries are matched by position in the walk, so UpdateGizmos must not add or
            // remove operations or gizmos.
            changed |= before[i].active != g.Active || !(before[i].position == g.DisplayPosition);
            i++;
        },
        false);
    if (changed)
        MarkDirty();
}

void Control::UpdateHighlightedGizmo()
{
    if (captureOperations.empty() || !window)
        return;
    CaptureGizmo* highlighted = nullptr;
    // During a drag its own gizmo stays highlighted wherever the pointer is. An operation without
    // a gizmo gives null, which clears the highlights of the active gizmos.
    if (HasCaptureOperation())
        highlighted = captureOperation->Gizmo();
    else
        highlighted = FindGizmoAtPosition(WindowToControl(window->LastPointerPosition()), false);
    bool changed = false;
    ForEachGizmo(
        [&](CaptureGizmo& g) {
            const bool h = &g == highlighted;
            changed |= g.Highlighted != h;
            g.Highlighted = h;
        },
        true);
    if (changed)
        MarkDirty();
}

} // namespace ostra
