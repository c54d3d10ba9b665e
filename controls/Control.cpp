/*
 * Keeps a control's geometry, state and focus consistent with the tree it sits in. Most questions
 * are answered by walking the container chain upward, so position, visibility and enabling follow
 * from the ancestors instead of being copied into children. Geometry setters store the values
 * first, then refresh the anchor distances, then run the resize hook and event. Redraws, pointer
 * capture and cursor positions are delegated to the window, which has to be set before the
 * position queries are used.
 */
#include "controls/Control.h"

#include <algorithm>
#include <typeinfo>

#include "controls/Container.h"
#include "controls/ScrollContainer.h"
#include "controls/capture/CaptureOperation.h"
#include "controls/dialogs/Dialog.h"
#include "controls/window/ControlWindow.h"
#include "controls/window/TopContainer.h"
#include "render/DpiScaling.h"

namespace ostra {

Control::Control(const ControlContext& ctx)
    : context(&ctx), scrollNearEdgeMargin(ctx.Dpi ? ctx.Dpi->ScaleForWindow(60.0f) : 60)
{
}

// The derived part is already destroyed here, so virtual calls would reach only Control's own
// versions. The focus pointer is therefore reset directly, without a lost-focus callback.
Control::~Control()
{
    if (container)
        container->RemoveControl(this);
    if (Container::focusedControl == this)
        Container::focusedControl = nullptr;
    // Both statics are cleared together, so no later drag step can reach the destroyed control or
    // an operation started on it.
    if (captureControl == this) {
        captureControl = nullptr;
        captureOperation = nullptr;
    }
    if (window)
        window->ForgetControl(this);
}

ToolkitApplication* Control::App() const { return window ? window->App() : nullptr; }

TopContainer* Control::ParentTopContainer() const
{
    const Control* top = this;
    while (top->container)
        top = top->container;
    // A subtree that is not attached to the window's root gives null, even if its window pointer
    // is set.
    if (!window || window->Root() != top)
        return nullptr;
    return window->Root();
}

Dialog* Control::ParentDialog() const
{
    // The search starts at the parent, so a dialog asking for its own ParentDialog gets an
    // enclosing one or null, not itself.
    for (Container* c = container; c; c = c->ParentContainer())
        if (auto* d = dynamic_cast<Dialog*>(c))
            return d;
    return nullptr;
}

Container* Control::ParentMajorControl() const
{
    // Unlike ParentDialog, this walk starts at the control itself, so a main editor returns
    // itself.
    for (const Control* c = this; c; c = c->container)
        if (auto* cont = dynamic_cast<const Container*>(c); cont && cont->IsMainEditor())
            return const_cast<Container*>(cont);
    return nullptr;
}

Container* Control::ParentKeyboardFocusControl() const
{
    for (const Control* c = this; c; c = c->container)
        if (auto* cont = dynamic_cast<const Container*>(c); cont && cont->ManagesKeyboardFocus())
            return const_cast<Container*>(cont);
    return nullptr;
}

// A container does not count as being inside itself.
bool Control::IsInContainer(const Container* cont) const
{
    for (Container* c = container; c; c = c->ParentContainer())
        if (c == cont)
            return true;
    return false;
}

void Control::SetParentContainer(Container* c)
{
    container = c;
    UpdateAnchors();
}

bool Control::IsInScrollingContainerThatCanScrollVertically() const
{
    for (Container* c = container; c; c = c->ParentContainer())
        if (auto* s = dynamic_cast<ScrollContainer*>(c); s && s->Height() < s->VirtualSizeY())
            return true;
    return false;
}

Point Control::MouseCursorPosition() const { return window->ScreenToWindow(window->GetCursorPosition()); }
Point Control::LastPointerPosition() const { return window->LastPointerPosition(); }
ModifierKeys Control::GetModifierKeys() const { return window->GetModifierKeys(); }

Point Control::TopContainerPosition() const
{
    const Control* top = this;
    while (top->container)
        top = top->container;
    // Going through window coordinates lets each level's scroll offset count on the way up; the
    // topmost control then takes its own position back out.
    return top->WindowToControl(WindowPosition());
}

Point Control::ParentWindowSize() const { return window->Size(); }

void Control::SetAnchor(AnchorStyles value)
{
    anchor = value;
    UpdateAnchors();
}

void Control::Move(int x, int y, bool fireResizeEvent, bool force)
{
    bool changed = SetAndMarkDirty(left, x);
    // The |= matters: with || a changed x would short-circuit the call and y would not be stored.
    changed |= SetAndMarkDirty(top, y);
    UpdateAnchors();
    if (fireResizeEvent && (changed || force)) {
        // A pure move also raises the resize event, with the current size as both the old and the
        // new size.
        ResizeEventArgs e(width, height, width, height, false);
        OnResize(e);
        RaiseResized(e);
    }
}

void Control::Move(int x, int y, int w, int h, bool fireResizeEvent, bool force, bool autoResize)
{
    const int oldWidth = width, oldHeight = height;
    bool changed = SetAndMarkDirty(left, x);
    changed |= SetAndMarkDirty(top, y);
    // Sizes are clamped to at least 1, so a request for 0 by -5 gives 1 by 1.
    changed |= SetAndMarkDirty(width, std::max(1, w));
    changed |= SetAndMarkDirty(height, std::max(1, h));
    // An automatic resize keeps the stored right and bottom distances, so rounding or clamping in
    // one layout pass does not become the basis of the next.
    if (!autoResize)
        UpdateAnchors();
    // force raises the event even if nothing changed, but fireResizeEvent set to false suppresses
    // it in either case.
    if (fireResizeEvent && (changed || force)) {
        ResizeEventArgs e(oldWidth, oldHeight, width, height, autoResize);
        OnResize(e);
        RaiseResized(e);
    }
}

void Control::Resize(int w, int h, bool fireResizeEvent, bool force)
{
    const int oldWidth = width, oldHeight = height;
    bool changed = SetAndMarkDirty(width, std::max(1, w));
    changed |= SetAndMarkDirty(height, std::max(1, h));
    UpdateAnchors();
    if (fireResizeEvent && (changed || force)) {
        ResizeEventArgs e(oldWidth, oldHeight, width, height, false);
        OnResize(e);
        RaiseResized(e);
    }
}

void Control::Resize(Point s, bool fireResizeEvent)
{
    Resize(s.x, s.y, fireResizeEvent, false);
    UpdateAnchors();
}

void Control::SendResize(ResizeEventArgs& e)
{
    OnResize(e);
    RaiseResized(e);
}

void Control::UpdateAnchors()
{
    if (!container || freezeAnchors)
        return;
    // In a container 800 wide, a control at left 100 with width 400 gets a right distance of 300.
    rightAnchor = container->Width() - left - width;
    bottomAnchor = container->Height() - top - height;
}

void Control::CenterToWindow()
{
    const Point size = window->Size();
    // A 400 by 400 control in a 1000 by 700 window is moved to 300, 150.
    Move((size.x - width) / 2, (size.y - height) / 2, width, height, true, false, false);
}

// Each level applies the scroll offset its child's flags ask for, then hands
// its own flags to the next level up.
Point Control::ControlToWindow(Point p) const
{
    int x = p.x + left, y = p.y + top;
    bool sx = applyScrollX, sy = applyScrollY;
    // A control at left 10 in a parent at left 100 scrolled by 30 maps its x of 0 to 10 + 100 - 30
    // = 80. With applyScrollX off, it would stay at 110.
    for (const Container* c = container; c; c = c->ParentContainer()) {
        x += c->Left() - (sx ? c->ScrollX() : 0);
        y += c->Top() - (sy ? c->ScrollY() : 0);
        sx = c->ApplyContainerScrollX();
        sy = c->ApplyContainerScrollY();
    }
    return Point(x, y);
}

// Exact inverse of ControlToWindow, so a change to one has to be mirrored in the other. In the
// example there, 80 - 10 - (100 - 30) gives 0 again.
Point Control::WindowToControl(Point p) const
{
    int x = p.x - left, y = p.y - top;
    bool sx = applyScrollX, sy = applyScrollY;
    for (const Container* c = container; c; c = c->ParentContainer()) {
        x -= c->Left() - (sx ? c->ScrollX() : 0);
        y -= c->Top() - (sy ? c->ScrollY() : 0);
        sx = c->ApplyContainerScrollX();
        sy = c->ApplyContainerScrollY();
    }
    return Point(x, y);
}

Point Control::ScreenToControl(Point p) const { return WindowToControl(window->ScreenToWindow(p)); }
Point Control::ControlToScreen(Point p) const { return window->WindowToScreen(ControlToWindow(p)); }

void Control::SetVisible(bool value)
{
    if (visible == value)
        return;
    visible = value;
    OnVisibleChanged();
    // Has to follow the assignment above, because it tests the visible flag.
    ClearFocusIfInvisibleOrDisabled();
    RaiseControl(VisibilityChanged);
    MarkDirty();
}

bool Control::VisibleAndParents() const
{
    for (const Control* c = this; c; c = c->container)
        if (!c->visible)
            return false;
    return true;
}

// Children keep their own flag when an ancestor is disabled, so enabling the ancestor again brings
// back each child's earlier state.
bool Control::Enabled() const
{
    if (!enabled)
        return false;
    return container ? container->Enabled() : true;
}

void Control::SetEnabled(bool value)
{
    SetAndMarkDirty(enabled, value);
    ClearFocusIfInvisibleOrDisabled();
}

bool Control::CanFocus() const { return canFocus && VisibleAndParents() && Enabled(); }

void Control::ClearFocusIfInvisibleOrDisabled()
{
    if (HasKeyboardFocus() && (!visible || !enabled))
        ClearKeyboardFocus();
}

void Control::MarkDirty() const
{
    if (window)
        window->MarkDirty();
}

bool Control::SetAndMarkDirtyString(std::string& target, const std::string& current)
{
    if (target == current)
        return false;
    target = current;
    MarkDirty();
    return true;
}

void Control::RequestTickEnabled(bool enable)
{
    // The parent hears only of crossings between zero and positive: going from 0 to 1 reports +1,
    // from 1 to 2 reports nothing. Each enable needs a matching disable, or the count never
    // returns to zero.
    const bool before = tickEnabledCount > 0;
    tickEnabledCount += enable ? 1 : -1;
    const bool after = tickEnabledCount > 0;
    if (before != after && container)
        container->IncrementControlTickEnabled(after ? 1 : -1);
}

void Control::Tick(float delta)
{
    UpdateGizmoPositionsAndActive();
    UpdateHighlightedGizmo();
    if (!Ticking.Empty())
        Ticking.Raise(this, delta);
}

void Control::Render(GraphicsBase& g) { OnRender(g); }

void Control::OnRender(GraphicsBase& g)
{
    if (!Rendering.Empty())
        Rendering.Raise(g);
}

void Control::GrabKeyboardFocus()
{
    // Nothing happens when no container in the chain manages focus, or when CanFocus is false.
    if (Container* c = ParentKeyboardFocusControl())
        c->SetFocusedControl(this, false);
}

void Control::ClearKeyboardFocus()
{
    if (Container* c = ParentKeyboardFocusControl())
        c->SetFocusedControl(nullptr, false);
}

bool Control::HasKeyboardFocus() const { return Container::focusedControl == this; }

bool Control::IsKeyboardFocusEditor() const
{
    return window && static_cast<const Control*>(window->KeyboardFocusContainer()) == this;
}

int Control::CapturePointer() { return window ? window->CapturePointer(this) : 0; }

void Control::ReleasePointer()
{
    // Only the current holder may release, so a control that has already lost the capture cannot
    // end another control's.
    if (window && window->CaptureControl() == this)
        window->ReleasePointer(this);
}

bool Control::CheckPointerCaptureCookie(int cookie) const { return window && window->CheckCaptureCookie(cookie); }

void Control::InvalidateCaptureCookie()
{
    if (window)
        window->InvalidateCaptureCookie();
}

void Control::GetCursor(Point windowPos, CursorHandle& cursor)
{
    // The parent asks its own ancestors first, so the walk stays linear.
    if (container)
        container->GetCursor(windowPos, cursor);
    // Runs after the ancestors on the same handle, so the innermost handler can override their
    // choice.
    if (!GetCursorEvent.Empty())
        GetCursorEvent.Raise(windowPos, cursor);
}

bool Control::HitTest(Point winPos) const { return WindowRectangle().Contains(winPos); }

void Control::SetParentWindow(ControlWindow* win)
{
    if (win == window)
        return;
    if (window) {
        // The hook runs while window still points to the old window, so overrides can use it for
        // cleanup. OnAddedToWindow runs once the new one is set.
        OnRemovingFromWindow();
        window->ForgetControl(this);
    }
    window = win;
    if (window)
        OnAddedToWindow();
}

bool Control::HideTouchSelectIndicator()
{
    MarkDirty();
    return false;
}

std::string Control::ToString() const
{
    return std::string(typeid(*this).name()) + " WinPos:" + WindowPosition().ToString() + " Size:" + Size().ToString();
}

} // namespace ostra
