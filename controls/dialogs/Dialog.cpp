#include "controls/dialogs/Dialog.h"

#include "controls/window/ControlWindow.h"
#include "controls/window/TopContainer.h"
#include "render/Theme.h"

namespace ostra {

Dialog::Dialog(ControlWindow& win, DialogFlags flags)
    : Container(win.Context()), dialogWindow(win), dialogFlags(flags)
{
    visible = false;
    managesFocus = true;
    wantsDisabledPointerMoveNotifies = true;
    clipRegion = true;
    const ostra::Theme& theme = GetTheme();
    SetClipRegionRoundedCorners(theme.CornerRadius, RoundedRectangleSides::AllSides,
                                RoundedCornerColors(Theme::MediumGreyColor2), RoundedClipRegionOption::Outline);
    RequestTickEnabled(true);
    win.InitDialog(this);
    if (HasFlag(DialogPlaceAtCursor)) {
        placeAtCursorPosition = win.LastPointerPositionForDialog();
        left = placeAtCursorPosition.x;
        top = placeAtCursorPosition.y;
    }
}

void Dialog::ShowDialogAsync(CompletionCallback cb)
{
    callback = std::move(cb);
    ShowDialogInternal();
}

void Dialog::ShowDialogInternal()
{
    result = ostra::DialogResult::None;
    // A dialog shown again after its close has left the tree; placement
    // needs it back in the window.
    dialogWindow.InitDialog(this);
    // Set directly, without the visibility event, so the focus search finds
    // the dialog's controls.
    visible = true;
    OnShowDialog();
    dialogWindow.ClearHover();
    dialogWindow.PushDialog(this);
}

// Opens below and right of the pointer, flipped left or up where it would
// leave the parent; not clamped further.
void Dialog::OnShowDialog()
{
    if (HasFlag(DialogCenter)) {
        CenterToWindow();
    } else if (HasFlag(DialogPlaceAtCursor)) {
        int x = placeAtCursorPosition.x, y = placeAtCursorPosition.y;
        const Point origin = container ? container->WindowPosition() : Point();
        const Point parentSize = container ? container->Size() : dialogWindow.Size();
        const Point windowPos = origin + Point(x, y);
        if (origin.x + parentSize.x < windowPos.x + width)
            x -= width;
        if (origin.y + parentSize.y < windowPos.y + height)
            y -= height;
        bool changed = SetAndMarkDirty(left, x);
        changed |= SetAndMarkDirty(top, y);
        UpdateAnchors();
        if (changed) {
            ResizeEventArgs e(width, height, width, height, false);
            OnResize(e);
            RaiseResized(e);
        }
    }
    FocusToFirstControl();
}

void Dialog::FocusToFirstControl()
{
    SetFocusedControl(nullptr, false);
    FocusToNextControl(true);
}

// Only the top dialog is closed: a dialog that is not on the stack, or
// closes while another lies over it, leaves the stack as it is apart from
// itself (the root removes exactly this dialog).
void Dialog::Close(ostra::DialogResult res)
{
    TopContainer* root = dialogWindow.Root();
    if (!root || !root->IsOnDialogStack(this))
        return;
    SetFocusedControl(nullptr, false);
    result = res;
    dialogWindow.ClearHover();
    dialogWindow.PopDialog(this);
    if (callback)
        callback(result);
}

bool Dialog::IsTopDialog() const { return window && dialogWindow.TopDialog() == this; }

bool Dialog::HitTest(Point winPos) const
{
    if (!HasFlag(DialogAllowClickOutside))
        return IsTopDialog();
    return WindowRectangle().Contains(winPos);
}

Control* Dialog::GetControlAt(Point winPos, Point& ctrlPos)
{
    if (Control* f = focusedControl; f && f->IsInContainer(this) && f->HitTest(winPos)) {
        ctrlPos = winPos - f->WindowPosition();
        return f;
    }
    return Container::GetControlAt(winPos, ctrlPos);
}

void Dialog::GatherChildrenToTick(float delta, std::vector<Control*>& toTick)
{
    if (IsTopDialog())
        Container::GatherChildrenToTick(delta, toTick);
}

void Dialog::OnPointerDown(PointerEventArgs& e)
{
    SetFocusedControl(nullptr, false);
    if (!e.IsTouchEvent() && !e.Handled() && HasFlag(DialogCloseIfClickOutside))
        Close(ostra::DialogResult::Cancel);
}

void Dialog::OnKeyDown(KeyEventArgs& e)
{
    if (e.Key() == Keys::Enter || e.Key() == Keys::KeypadEnter) {
        if (CanAccept())
            Close(ostra::DialogResult::OK);
    } else if (e.Key() == Keys::Escape && !e.Handled()) {
        Close(ostra::DialogResult::Cancel);
    }
}

void Dialog::OnTouchClick(PointerEventArgs& e)
{
    if (!ClientRectangle().Contains(e.pos) && HasFlag(DialogCloseIfClickOutside))
        Close(ostra::DialogResult::Cancel);
}

} // namespace ostra
