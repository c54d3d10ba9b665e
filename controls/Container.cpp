/*
 * Keeps a tree of controls in step as it changes, and walks that tree to tick, draw, resize and
 * hit-test it. Adding or removing a child updates its parent, its window and the tick counts of
 * all ancestors together, and the tick walk relies on those counts to skip idle subtrees. List
 * order is drawing order, so hit testing goes through the list backwards. Scrolling shifts
 * children only when they are drawn, while anchors rewrite their bounds on resize.
 */
#include "controls/Container.h"

#include <algorithm>

#include "controls/window/ControlWindow.h"
#include "render/GraphicsBase.h"

namespace ostra {

// The flag lets the tick and hit-test walks use `static_cast` on children, so it must be true only
// for real containers.
Container::Container(const ControlContext& ctx) : ClippedControl(ctx) { isContainer = true; }

Container::~Container()
{
    // Leave the parent while still a container, so the ancestors' tick
    // counts lose this subtree's share.
    if (container)
        container->RemoveControl(this);
    // Owned children go with the container; the others are only detached.
    while (!controls.empty())
        RemoveControl(controls.back());
    // Derived parts are gone by now, so the removals above reach only this class's own
    // `OnControlRemoved`. Owned controls that had been removed earlier are destroyed here too.
    owned.clear();
}

// Null and a control already in the list are ignored. Without a window yet, the child gets one
// later through `SetParentWindow`.
void Container::AddControl(Control* ctrl)
{
    if (!ctrl || std::find(controls.begin(), controls.end(), ctrl) != controls.end())
        return;
    controls.push_back(ctrl);
    ctrl->SetParentContainer(this);
    if (window)
        ctrl->SetParentWindow(window);
    // The child's whole share: itself plus its descendants. A ticking container with two ticking
    // descendants adds 3 here and to each ancestor.
    int ticking = ctrl->TickEnabled() ? 1 : 0;
    if (auto* inner = dynamic_cast<Container*>(ctrl))
        ticking += inner->numControlsTickEnabled;
    if (ticking)
        IncrementControlTickEnabled(ticking);
    OnControlAdded(ctrl);
    MarkDirty();
}

void Container::RemoveControl(Control* ctrl)
{
    auto it = std::find(controls.begin(), controls.end(), ctrl);
    if (!ctrl || it == controls.end())
        return;
    // Focus is dropped while the control is still attached, so it never stays on a control outside
    // the tree.
    if (ctrl->HasKeyboardFocus())
        StaticClearKeyboardFocus();
    int ticking = ctrl->TickEnabled() ? 1 : 0;
    if (auto* inner = dynamic_cast<Container*>(ctrl))
        ticking += inner->numControlsTickEnabled;
    if (ticking)
        IncrementControlTickEnabled(-ticking);
    ctrl->SetParentContainer(nullptr);
    ctrl->SetParentWindow(nullptr);
    // Searched again because `it` would be invalid if one of the calls above had changed the list.
    controls.erase(std::find(controls.begin(), controls.end(), ctrl));
    OnControlRemoved(ctrl);
    MarkDirty();
}

// Owned children are only detached; they live on in `owned` until the container is destroyed.
void Container::RemoveAllControls()
{
    while (!controls.empty())
        RemoveControl(controls.back());
    ClearFocusIfInWrongContainer();
    MarkDirty();
}

void Container::SetParentWindow(ControlWindow* win)
{
    Control::SetParentWindow(win);
    for (Control* c : controls)
        c->SetParentWindow(win);
}

// A container's count covers its descendants but not itself, which is why callers add the
// container's own tick separately.
void Container::IncrementControlTickEnabled(int delta)
{
    for (Container* c = this; c; c = c->ParentContainer())
        c->numControlsTickEnabled += delta;
}

void Container::TickWithChildren(float delta)
{
    controlsToTick.clear();
    if (TickEnabled())
        controlsToTick.push_back(this);
    GatherChildrenToTick(delta, controlsToTick);
    // Gathered first, so a tick may add or remove controls.
    for (size_t i = 0; i < controlsToTick.size(); i++) {
        // A control removed by an earlier tick has lost its window and is skipped. The list holds
        // plain pointers, so a gathered control must stay alive until the loop ends.
        Control* c = controlsToTick[i];
        if (c->ParentWindow() || (c == this && window))
            c->Tick(delta);
    }
}

// A count of zero ends the walk for the whole subtree, and a hidden control hides its descendants
// from ticking as well. Parents are listed before their children.
void Container::GatherChildrenToTick(float delta, std::vector<Control*>& toTick)
{
    if (numControlsTickEnabled <= 0)
        return;
    for (Control* c : controls) {
        if (!c->Visible())
            continue;
        if (c->TickEnabled())
            toTick.push_back(c);
        if (c->isContainer)
            static_cast<Container*>(c)->GatherChildrenToTick(delta, toTick);
    }
}

namespace {

// With a scroll of 20, a child at 50 is drawn at 30, while one that opts out of scrolling stays at
// 50.
Rectangle ChildDrawRectangle(const Container& parent, const Control& child)
{
    const int x = child.Left() - (child.ApplyContainerScrollX() ? parent.ScrollX() : 0);
    const int y = child.Top() - (child.ApplyContainerScrollY() ? parent.ScrollY() : 0);
    return Rectangle(x, y, child.Width(), child.Height());
}

void RenderChild(GraphicsBase& g, Control& child, Rectangle r)
{
    g.Transform().PushTranslation(float(r.x), float(r.y));
    child.Render(g);
    g.Transform().PopTransform();
}

} // namespace

void Container::RenderChildControlsAndContainers(GraphicsBase& g)
{
    const Rectangle own = ClientRectangle();
    for (Control* c : controls) {
        if (!c->Visible())
            continue;
        const Rectangle r = ChildDrawRectangle(*this, *c);
        if (r.Intersects(own))
            RenderChild(g, *c, r);
    }
}

// Draws just one kind of child, so a caller can draw something between the two passes. Only
// containers are culled; plain controls are drawn even outside the client area.
void Container::RenderChildControls(GraphicsBase& g, bool containers)
{
    const Rectangle own = ClientRectangle();
    for (Control* c : controls) {
        const bool isContainer = dynamic_cast<Container*>(c) != nullptr;
        if (!c->Visible() || isContainer != containers)
            continue;
        const Rectangle r = ChildDrawRectangle(*this, *c);
        if (!isContainer || r.Intersects(own))
            RenderChild(g, *c, r);
    }
}

// `Rendering` handlers draw first and so end up beneath the children.
void Container::OnRender(GraphicsBase& g)
{
    if (!Rendering.Empty())
        Rendering.Raise(g);
    RenderChildControlsAndContainers(g);
}

// Anchored children keep their distances to the edges they follow; sizes
// and pushed-back positions never drop below 1.
void Container::OnResize(ResizeEventArgs&)
{
    const int w = width, h = height;
    for (Control* c : controls) {
        int l = c->Left(), t = c->Top(), cw = c->Width(), ch = c->Height();
        const int a = c->Anchor();
        // Say the parent grows to 300 and a child at 20, 100 wide, has a right distance of 80.
        // Anchored right only, it moves to 120; anchored left and right, it stays at 20 and
        // becomes 200 wide.
        if (a & AnchorRight) {
            if (a & AnchorLeft)
                cw = std::max(1, w - c->RightAnchor() - l);
            else
                l = std::max(1, w - c->RightAnchor() - cw);
        }
        if (a & AnchorBottom) {
            if (a & AnchorTop)
                ch = std::max(1, h - c->BottomAnchor() - t);
            else
                t = std::max(1, h - c->BottomAnchor() - ch);
        }
        c->Move(l, t, cw, ch, true, false, true);
    }
}

// An unchanged value returns false and raises no event, so handlers that set the same offset again
// do not loop.
bool Container::SetScrollX(int value)
{
    if (!SetAndMarkDirty(scrollX, value))
        return false;
    RaiseScrolled();
    return true;
}

bool Container::SetScrollY(int value)
{
    if (!SetAndMarkDirty(scrollY, value))
        return false;
    RaiseScrolled();
    return true;
}

// Always includes the origin: children spanning -10 to 50 give x -10 and width 60, and no visible
// children give an empty rectangle at 0, 0.
Rectangle Container::GetContentRect() const
{
    int right = 0, bottom = 0, x = 0, y = 0;
    for (const Control* c : controls) {
        if (!c->Visible())
            continue;
        x = std::min(x, c->Left());
        y = std::min(y, c->Top());
        right = std::max(right, c->Right());
        bottom = std::max(bottom, c->Bottom());
    }
    return Rectangle(x, y, right - x, bottom - y);
}

// Child containers first (topmost first), then plain controls.
Control* Container::GetControlAt(Point winPos, Point& ctrlPos)
{
    // A child container that is hit ends the search with itself or a descendant, so plain controls
    // beneath it are not reached.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if (!(*it)->isContainer)
            continue;
        auto* inner = static_cast<Container*>(*it);
        if (!inner->Visible() || !inner->HitTest(winPos))
            continue;
        if (Control* found = inner->GetControlAt(winPos, ctrlPos))
            return found;
        ctrlPos = winPos - inner->WindowPosition();
        return inner;
    }
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        Control* c = *it;
        if (c->isContainer || !c->Visible() || !c->HitTest(winPos))
            continue;
        ctrlPos = winPos - c->WindowPosition();
        return c;
    }
    // Falls back to this container without testing its own bounds; the caller does that first.
    ctrlPos = winPos - WindowPosition();
    return this;
}

// Takes on the layout size without a resize event, so children can be placed against it. Pair it
// with `EndLayout`.
void Container::BeginLayout(int layoutWidth, int layoutHeight)
{
    preLayoutWidth = width;
    preLayoutHeight = height;
    width = std::max(1, layoutWidth);
    height = std::max(1, layoutHeight);
    UpdateAnchors();
}

// With `restore`, the earlier size comes back and `OnResize` fits the children to it as if the
// container had been resized from the layout size. Without it, the layout size stays and no event
// is raised.
void Container::EndLayout(bool restore)
{
    if (restore) {
        const int layoutWidth = width, layoutHeight = height;
        width = std::max(1, preLayoutWidth);
        height = std::max(1, preLayoutHeight);
        UpdateAnchors();
        ResizeEventArgs e(layoutWidth, layoutHeight, width, height, false);
        OnResize(e);
        RaiseResized(e);
    }
    preLayoutWidth = preLayoutHeight = -1;
}

void Container::ResizeToContent(int margin, bool adjustWidth, bool adjustHeight, bool fireResizeEvent)
{
    const Rectangle r = GetContentRect();
    // This is the right edge, not the content width: x -10, width 60 and margin 8 give 58.
    const int w = adjustWidth ? r.x + r.width + margin : width;
    const int h = adjustHeight ? r.y + r.height + margin : height;
    if (w != width || h != height)
        Resize(w, h, fireResizeEvent, false);
}

// A container without a parent is placed directly in the window, so its own position is the whole
// offset.
Point Container::ControlToWindow(Point p) const
{
    return container ? Control::ControlToWindow(p) : Point(p.x + left, p.y + top);
}

Point Container::WindowToControl(Point p) const
{
    return container ? Control::WindowToControl(p) : Point(p.x - left, p.y - top);
}

// Compares pointers, not contents, and searches each child's subtree before its next sibling.
Control* Container::FindControlByUserData(const void* o, bool recurse) const
{
    for (Control* c : controls) {
        if (c->UserData() == o)
            return c;
        if (recurse)
            if (auto* inner = dynamic_cast<Container*>(c))
                if (Control* found = inner->FindControlByUserData(o, true))
                    return found;
    }
    return nullptr;
}

} // namespace ostra
