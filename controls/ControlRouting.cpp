// The Send entry points: before pass, own handler, public event, after pass.
// Handlers mark events instead of stopping the routing.
#include "controls/Container.h"
#include "controls/Control.h"
#include "controls/capture/CaptureOperation.h"
#include "controls/dialogs/Dialog.h"
#include "controls/window/ControlWindow.h"

namespace ostra {

// Walks outwards from the direct container and hands each one to f. A Dialog is still notified
// itself, but the walk ends there, so containers around a dialog hear nothing from controls inside
// it. A return inside f skips only that one container. The parent is read after f has run, so f
// must leave the container it was given alive.
template <typename F>
void Control::ForEachNotifiedAncestor(F f) const
{
    for (Container* c = container; c; c = c->ParentContainer()) {
        f(*c);
        if (dynamic_cast<Dialog*>(c))
            break;
    }
}

namespace {

// captureOperation is static and shared by the controls, so the control's own HasCaptureOperation
// test has to come first. It also keeps the pointer from being followed when there is no
// operation.
bool HoldsOperationWith(const Control& c, CaptureOperationFlags flag)
{
    return c.HasCaptureOperation() && Control::captureOperation->Has(flag);
}

} // namespace

// Both passes call the virtual handler, but the public event is raised in the after pass only, so
// a subscriber hears each press once. For a disabled control, a container that does not want such
// presses is passed over and the walk goes on to the next one.
void Control::SendContainerPointerDownNotify(PointerEventArgs& e, bool before, bool disabled)
{
    ForEachNotifiedAncestor([&](Container& c) {
        if (disabled && !c.WantsDisabledPointerDownNotifies())
            return;
        c.OnContainerPointerDownNotify(this, e, before);
        if (!before && !c.ContainerPointerDownNotify.Empty())
            c.ContainerPointerDownNotify.Raise(this, e);
    });
}

void Control::SendContainerPointerUpNotify(PointerEventArgs& e, bool disabled)
{
    ForEachNotifiedAncestor([&](Container& c) {
        if (disabled && !c.WantsDisabledPointerUpNotifies())
            return;
        c.OnContainerPointerUpNotify(this, e);
        if (!c.ContainerPointerUpNotify.Empty())
            c.ContainerPointerUpNotify.Raise(this, e);
    });
}

void Control::SendContainerPointerMoveNotify(PointerEventArgs& e, bool disabled)
{
    ForEachNotifiedAncestor([&](Container& c) {
        if (disabled && !c.WantsDisabledPointerMoveNotifies())
            return;
        c.OnContainerPointerMoveNotify(this, e);
        if (!c.ContainerPointerMoveNotify.Empty())
            c.ContainerPointerMoveNotify.Raise(this, e);
    });
}

// The pass is handed on unchanged so that a container can choose when to act. ScrollContainer
// scrolls in the before pass for track pad use and otherwise waits for the after pass.
void Control::SendContainerMouseWheelNotify(PointerEventArgs& e, bool before)
{
    ForEachNotifiedAncestor([&](Container& c) { c.OnContainerMouseWheelNotify(this, e, before); });
}

void Control::SendContainerHorizontalMouseWheelNotify(PointerEventArgs& e)
{
    ForEachNotifiedAncestor([&](Container& c) { c.OnContainerHorizontalMouseWheelNotify(this, e); });
}

void Control::SendContainerDoubleClickNotify(PointerEventArgs& e)
{
    ForEachNotifiedAncestor([&](Container& c) {
        c.OnContainerDoubleClickNotify(this, e);
        if (!c.ContainerDoubleClickNotify.Empty())
            c.ContainerDoubleClickNotify.Raise(this, e);
    });
}

void Control::SendContainerTouchClickNotify(PointerEventArgs& e)
{
    ForEachNotifiedAncestor([&](Container& c) {
        c.OnContainerTouchClickNotify(this, e);
        if (!c.ContainerTouchClickNotify.Empty())
            c.ContainerTouchClickNotify.Raise(this, e);
    });
}

void Control::SendContainerTouchDoubleClickNotify(PointerEventArgs& e)
{
    ForEachNotifiedAncestor([&](Container& c) { c.OnContainerTouchDoubleClickNotify(this, e); });
}

void Control::SendContainerTouchFlingNotify(PointerEventArgs& e)
{
    ForEachNotifiedAncestor([&](Container& c) {
        c.OnContainerTouchFlingNotify(this, e);
        if (!c.ContainerTouchFlingNotify.Empty())
            c.ContainerTouchFlingNotify.Raise(this, e);
    });
}

void Control::SendContainerMouseEnterNotify()
{
    ForEachNotifiedAncestor([&](Container& c) {
        c.OnContainerMouseEnterNotify(this);
        if (!c.ContainerMouseEnterNotify.Empty())
            c.ContainerMouseEnterNotify.Raise(this);
    });
}

void Control::SendContainerMouseLeaveNotify()
{
    ForEachNotifiedAncestor([&](Container& c) {
        c.OnContainerMouseLeaveNotify(this);
        if (!c.ContainerMouseLeaveNotify.Empty())
            c.ContainerMouseLeaveNotify.Raise(this);
    });
}

// A disabled control runs neither its own handler nor its event, yet both container passes still
// go out to the containers that ask for them. For an enabled control, a container that marks the
// event in the before pass does not stop OnPointerDown from being called, so later handlers must
// test Handled themselves.
void Control::SendPointerDown(PointerEventArgs& e)
{
    if (!Enabled()) {
        SendContainerPointerDownNotify(e, true, true);
        SendContainerPointerDownNotify(e, false, true);
        return;
    }
    SendContainerPointerDownNotify(e, true, false);
    OnPointerDown(e);
    RaisePointer(PointerDown, e);
    SendContainerPointerDownNotify(e, false, false);
}

void Control::SendPointerUp(PointerEventArgs& e)
{
    if (!Enabled()) {
        SendContainerPointerUpNotify(e, true);
        return;
    }
    // Remember the operation that was live when the release arrived, because the handlers below
    // may end it or start another one.
    CaptureOperation* held = HasCaptureOperation() ? captureOperation : nullptr;
    OnPointerUp(e);
    RaisePointer(PointerUp, e);
    SendContainerPointerUpNotify(e, false);
    // Only the remembered operation is ended here. The comparison comes before held is followed,
    // so an operation that ended in a handler is not touched, and one that a handler has just
    // started carries on.
    if (held && HasCaptureOperation() && captureOperation == held && held->Has(CaptureEndOnPointerUp))
        EndCaptureOperation(e);
}

void Control::SendPointerMove(PointerEventArgs& e)
{
    if (!Enabled()) {
        SendContainerPointerMoveNotify(e, true);
        return;
    }
    // The drag moves first, so the handler, the event and the containers run against the updated
    // operation.
    if (HoldsOperationWith(*this, CaptureUpdateOnPointerMove))
        UpdateCaptureOperation(e, 0.0f);
    OnPointerMove(e);
    RaisePointer(PointerMove, e);
    SendContainerPointerMoveNotify(e, false);
}

void Control::SendPointerEnter()
{
    // Without a top container the control gets no enter at all, and its containers are not told
    // either.
    if (!Enabled() || !ParentTopContainer())
        return;
    OnPointerEnter();
    RaiseControl(PointerEnter);
    SendContainerMouseEnterNotify();
}

void Control::SendPointerLeave()
{
    if (!Enabled() || !ParentTopContainer())
        return;
    OnPointerLeave();
    RaiseControl(PointerLeave);
    SendContainerMouseLeaveNotify();
}

void Control::SendMouseWheel(PointerEventArgs& e)
{
    if (!Enabled())
        return;
    SendContainerMouseWheelNotify(e, true);
    OnMouseWheel(e);
    RaisePointer(MouseWheel, e);
    SendContainerMouseWheelNotify(e, false);
}

// The containers hear the horizontal wheel in a single pass ahead of the control's own handler,
// and no public event follows.
void Control::SendMouseHorizontalWheel(PointerEventArgs& e)
{
    if (!Enabled())
        return;
    SendContainerHorizontalMouseWheelNotify(e);
    OnMouseHorizontalWheel(e);
}

namespace {

// A key changes what a drag means (a modifier), at the last pointer position.
void UpdateDragForKey(Control& c)
{
    if (!c.HasCaptureOperation() || !Control::captureOperation->Has(CaptureUpdateOnKeyPress) || !c.ParentWindow())
        return;
    // The position is converted for captureControl, whose operation is being updated. The window
    // test above must come first because the last pointer position is read from the window.
    PointerEventArgs pe(Control::captureControl->WindowToControl(c.ParentWindow()->LastPointerPosition()), 1.0f,
                        1.0f, 1.0f);
    c.UpdateCaptureOperation(pe, 0.0f);
}

} // namespace

void Control::SendKeyDown(KeyEventArgs& e)
{
    if (!Enabled())
        return;
    // The drag is brought up to date before the key handler runs, so OnKeyDown sees the operation
    // with the new modifier already applied.
    UpdateDragForKey(*this);
    MarkDirty();
    OnKeyDown(e);
}

void Control::SendKeyUp(KeyEventArgs& e)
{
    if (!Enabled())
        return;
    UpdateDragForKey(*this);
    MarkDirty();
    OnKeyUp(e);
}

void Control::SendChar(CharEventArgs& e)
{
    if (Enabled())
        OnChar(e);
}

void Control::SendLostKeyboardFocus(bool tab)
{
    if (Enabled())
        OnLostKeyboardFocus(tab);
}

void Control::SendAcquiredKeyboardFocus(bool tab)
{
    if (Enabled())
        OnAcquiredKeyboardFocus(tab);
}

void Control::SendMouseDoubleClick(PointerEventArgs& e)
{
    if (!Enabled())
        return;
    // A control without double click support gets the second click as a plain press and release,
    // so fast clicking still counts each click. They go straight to the two handlers, not through
    // SendPointerDown and SendPointerUp.
    if (!supportsDoubleClick) {
        OnPointerDown(e);
        OnPointerUp(e);
        return;
    }
    OnMouseDoubleClick(e);
    RaisePointer(DoubleClick, e);
    SendContainerDoubleClickNotify(e);
}

void Control::SendPointerDownDelayed(PointerEventArgs& e)
{
    if (!Enabled())
        return;
    OnPointerDownDelayed(e);
    RaisePointer(PointerDownDelayed, e);
}

void Control::SendTouchClick(PointerEventArgs& e)
{
    if (!Enabled())
        return;
    OnTouchClick(e);
    RaisePointer(TouchClick, e);
    SendContainerTouchClickNotify(e);
}

void Control::SendTouchDoubleClick(PointerEventArgs& e)
{
    if (!Enabled())
        return;
    OnTouchDoubleClick(e);
    RaisePointer(TouchDoubleClick, e);
    SendContainerTouchDoubleClickNotify(e);
}

void Control::SendTouchFling(PointerEventArgs& e)
{
    if (!Enabled())
        return;
    OnTouchFling(e);
    RaisePointer(TouchFling, e);
    SendContainerTouchFlingNotify(e);
}

void Control::SendTouchLongPress(PointerEventArgs& e)
{
    if (!Enabled())
        return;
    if (supportsLongPress) {
        OnTouchLongPress(e);
        return;
    }
    // A long press the control does not handle itself becomes a right click with full routing,
    // press before release. The buttons are changed in the caller's own event object and stay
    // changed afterwards.
    e.buttons = PointerEventArgs::ButtonRight;
    SendPointerDown(e);
    SendPointerUp(e);
}

void Control::SendTouchScaleBegin(PointerEventArgs& e)
{
    if (Enabled())
        OnTouchScaleBegin(e);
}

void Control::SendTouchScale(PointerEventArgs& e)
{
    if (!Enabled())
        return;
    // As with pointer moves, the operation is updated before the control's handler sees the new
    // scale.
    if (HoldsOperationWith(*this, CaptureUpdateOnTouchScale))
        UpdateCaptureOperation(e, 0.0f);
    OnTouchScale(e);
}

void Control::SendTouchScaleEnd(PointerEventArgs& e)
{
    if (!Enabled())
        return;
    // The same guard as in SendPointerUp: only the operation that was live before OnTouchScaleEnd
    // may be ended after it.
    CaptureOperation* held = HasCaptureOperation() ? captureOperation : nullptr;
    OnTouchScaleEnd(e);
    if (held && HasCaptureOperation() && captureOperation == held && held->Has(CaptureEndOnTouchScaleEnd))
        EndCaptureOperation(e);
}

} // namespace ostra
