/*
 * This is the controls' shared record of who holds the pointer, who is hovered and which container
 * has the keyboard. The members are plain pointers that own nothing, so ForgetControl has to clear
 * them before a control goes away. Where a control is told of a loss, the pointer to it is cleared
 * first, so that calls made from its handler find the new state. Dialog and toast calls pass to
 * the root and do nothing without one.
 */
#include "controls/window/ControlWindow.h"

#include "controls/Container.h"
#include "controls/dialogs/Dialog.h"
#include "controls/menu/ContextMenuDialog.h"
#include "controls/window/TopContainer.h"

namespace ostra {

void ControlWindow::SetRoot(TopContainer* container)
{
    root = container;
    if (root)
        root->SetParentWindow(this);
}

// A capture is taken while a button press is recorded, but the cookie advances either way. A
// caller keeps the returned number and tests it with CheckCaptureCookie: if it got 5 and another
// capture made it 6, its own is out of date.
int ControlWindow::CapturePointer(Control* control)
{
    if (lastButtonPress >= 0) {
        if (captureControl && captureControl != control) {
            Control* previous = captureControl;
            // Cleared before the notice, so a ReleasePointer call from the handler has nothing
            // left to release.
            captureControl = nullptr;
            previous->SendPointerCaptureLost();
        }
        captureControl = control;
        captureButton = lastButtonPress;
    }
    return ++captureCookie;
}

void ControlWindow::ReleasePointer(Control* control)
{
    // Null releases whichever control holds the capture; a control that is not the holder changes
    // nothing.
    if (captureControl && (!control || control == captureControl)) {
        captureControl = nullptr;
        captureCookie++;
    }
}

void ControlWindow::SetKeyboardFocusEditor(Control* control)
{
    Container* major = control ? control->ParentMajorControl() : nullptr;
    // Moving to a different major container redraws both the old and the new one and drops the old
    // keyboard focus.
    if (major && major != keyboardFocusContainer) {
        if (keyboardFocusContainer)
            keyboardFocusContainer->MarkDirty();
        keyboardFocusContainer = major;
        major->MarkDirty();
        Container::StaticClearKeyboardFocus();
        return;
    }
    // Reached with a null control, one without a major container, or one in the current container.
    // A container that has since been hidden or disabled loses its role here.
    if (keyboardFocusContainer && (!keyboardFocusContainer->VisibleAndParents() || !keyboardFocusContainer->Enabled())) {
        keyboardFocusContainer = nullptr;
        Container::StaticClearKeyboardFocus();
    } else if (control && !control->CanFocus()) {
        Container::StaticClearKeyboardFocus();
    }
}

void ControlWindow::RefreshCursor(Point windowPos, Control* control)
{
    // While one control holds the pointer, others cannot change the cursor.
    if (!control || (captureControl && captureControl != control))
        return;
    CursorHandle cursor = Cursors::Default;
    control->GetCursor(windowPos, cursor);
    // The platform is called when the cursor differs from the last one applied, not on every move.
    if (cursor != lastCursor) {
        lastCursor = cursor;
        ApplyCursor(cursor);
    }
}

// While a context menu is on top, the position the menu was opened from,
// rather than a point nothing ever sets.
Point ControlWindow::GetCursorPosition() const
{
    // Without a root TopDialog gives null, and the cast of null is null, so the platform's
    // position is used.
    if (dynamic_cast<ContextMenuDialog*>(TopDialog()))
        return WindowToScreen(contextMenuPos);
    return WindowToScreen(PlatformCursorPosition());
}

void ControlWindow::ClearHover()
{
    if (Control* hover = hoverControl) {
        hoverControl = nullptr;
        hover->SendPointerLeave();
    }
}

// Sends no notices, because the control may already be partly destroyed. Any new member that
// points to a control needs clearing here as well.
void ControlWindow::ForgetControl(Control* control)
{
    if (hoverControl == control)
        hoverControl = nullptr;
    if (pointerClaimant == control)
        pointerClaimant = nullptr;
    if (captureControl == control) {
        captureControl = nullptr;
        // Advancing the cookie makes any number handed out for this capture fail its check.
        captureCookie++;
    }
    if (keyboardFocusContainer == control)
        keyboardFocusContainer = nullptr;
    if (delayedRightClickControl == control) {
        delayedRightClickControl = nullptr;
        // The held-back event goes together with its target, so it cannot be delivered later to a
        // control that is gone.
        delayedRightClickArgs.reset();
    }
}

void ControlWindow::InitDialog(Dialog* dialog)
{
    if (root)
        root->InitDialog(dialog);
}

void ControlWindow::PushDialog(Dialog* dialog)
{
    if (root)
        root->PushDialog(dialog);
}

void ControlWindow::PopDialog(Dialog* dialog)
{
    if (root)
        root->PopDialog(dialog);
}

Dialog* ControlWindow::TopDialog() const { return root ? root->TopDialog() : nullptr; }

int ControlWindow::ShowToast(const std::string& text, ToastFlags flags, std::function<void()> action)
{
    // Without a root no toast is shown and the id is -1.
    return root ? root->ShowToast(text, flags, std::move(action)) : -1;
}

void ControlWindow::HideToast(int id)
{
    if (root)
        root->HideToast(id);
}

Rectangle ControlWindow::ToastWindowRectangle() const { return root ? root->ToastWindowRectangle() : Rectangle(); }

} // namespace ostra
