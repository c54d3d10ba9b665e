/*
 * Turns raw window callbacks into control events. A cursor move stores the last position, and
 * presses, releases and wheel turns use it to find their target, so moves must arrive before the
 * press they lead to. The delayed right press, the hover and the modifiers live in the
 * ControlWindow, while the double-click memory is kept here. OnIteration has to run regularly,
 * because it delivers a held-back right press while the cursor rests.
 */
#include "controls/window/WindowInput.h"

#include <cmath>
#include <cstdlib>

#include "controls/Container.h"
#include "controls/dialogs/Dialog.h"
#include "controls/menu/ContextMenuDialog.h"
#include "controls/window/ControlWindow.h"
#include "controls/window/ToolkitApplication.h"
#include "controls/window/TopContainer.h"
#include "platform/settings/Settings.h"

namespace ostra {

namespace {

constexpr int kActionRelease = 0;
constexpr int kActionPress = 1;
constexpr int kActionRepeat = 2;

int ButtonBit(int button) { return 1 << button; }

// Some platforms report the modifiers as they were before a modifier key's
// own press or release (X11 does); the held set after the event counts it.
int ModifiersAfterKey(int key, int action, int mods)
{
    // Pressing Shift with mods 0 sets the Shift bit, and releasing it clears the bit. For other
    // keys bit stays 0, so mods passes through unchanged.
    int bit = 0;
    if (key == int(Keys::LeftShift) || key == int(Keys::RightShift))
        bit = int(ModifierKeys::Shift);
    else if (key == int(Keys::LeftControl) || key == int(Keys::RightControl))
        bit = int(ModifierKeys::Control);
    else if (key == int(Keys::LeftAlt) || key == int(Keys::RightAlt))
        bit = int(ModifierKeys::Alt);
    return action == kActionRelease ? mods & ~bit : mods | bit;
}

// Truncation toward zero, saturating at the 32-bit range.
int32_t ToInt(double v)
{
    // NaN fails both range tests below, and casting it or an out-of-range double to int32_t is
    // undefined, so these cases are settled before the cast.
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return int32_t(v);
}

bool InsideContextMenu(Control* c)
{
    for (Control* p = c; p; p = p->ParentContainer())
        if (dynamic_cast<ContextMenuDialog*>(p))
            return true;
    return false;
}

} // namespace

Control* WindowInput::GetCapturedControlAtCoord(Point p, Point& local) const
{
    // Capture wins even while the root refuses input, so a drag begun before a dialog transition
    // still gets its moves and its release.
    if (Control* captured = window.CaptureControl()) {
        local = p - captured->WindowPosition();
        return captured;
    }
    TopContainer* root = window.Root();
    if (!root || !root->CanAcceptInput())
        return nullptr;
    return ControlAt(p, local);
}

// Dereferences the root when no claimant answers, so callers check first that there is one.
Control* WindowInput::ControlAt(Point p, Point& local) const
{
    if (Control* claimant = ClaimantInTopDialog()) {
        local = p - claimant->WindowPosition();
        return claimant;
    }
    return window.Root()->GetControlAt(p, local);
}

// A claimant under a dialog that was opened above it must not take the
// dialog's presses.
Control* WindowInput::ClaimantInTopDialog() const
{
    Control* claimant = window.pointerClaimant;
    if (!claimant || !claimant->VisibleAndInWindow())
        return nullptr;
    Dialog* top = window.TopDialog();
    if (!top)
        return claimant;
    for (const Control* c = claimant; c; c = c->ParentContainer())
        if (c == top)
            return claimant;
    return nullptr;
}

bool WindowInput::IsClickSameLocation(int button, double now) const
{
    // The distance test is strict on each axis: with a limit of 4, a shift of 3 still pairs and a
    // shift of 4 does not.
    return button == lastClickButton && now - lastClickTime <= window.DoubleClickTime() &&
           std::abs(lastClickPos.x - window.lastCursorPos.x) < kDoubleClickDistance &&
           std::abs(lastClickPos.y - window.lastCursorPos.y) < kDoubleClickDistance;
}

void WindowInput::OnMouseButton(int button, int action, int mods)
{
    (void)mods;
    if (window.IsQuitting() || action == kActionRepeat)
        return;
    if (action == kActionPress)
        Press(button);
    else if (action == kActionRelease)
        Release(button);
}

void WindowInput::Press(int button)
{
    // While a control holds the capture, a second button cannot start a press of its own.
    if (window.CaptureControl())
        return;
    const double now = window.Now();
    Point local;
    Control* target = GetCapturedControlAtCoord(window.lastCursorPos, local);
    // A swallowed press returns before the click memory is written, so it cannot count as the
    // first half of a double click.
    if (TopContainer* root = window.Root(); root && root->ConditionalHideContextMenu(target))
        return;
    const bool same = IsClickSameLocation(button, now);
    window.lastButtonPress = button;
    // The -1 matches no button, so a third quick press starts afresh: three presses give down,
    // double click, down.
    lastClickButton = same ? -1 : button;
    lastClickTime = now;
    lastClickPos = window.lastCursorPos;
    if (!target)
        return;
    window.SetKeyboardFocusEditor(target);
    if (same) {
        // A double press of the right or middle button is dropped.
        if (button == 0) {
            PointerEventArgs e(PointerEventArgs::ButtonLeft, local, false);
            target->SendMouseDoubleClick(e);
        }
        return;
    }
    PointerEventArgs e(ButtonBit(button), local, false);
    target->GrabKeyboardFocus();
    // Kept to notice a dialog that the press handler opens or closes.
    Dialog* topBefore = window.TopDialog();
    target->SendPointerDown(e);
    if (e.IsRightClickDelayed()) {
        window.delayedRightClickArgs = e;
        window.delayedRightClickControl = target;
        window.delayedRightClickStartTime = window.Now();
    } else if (window.TopDialog() != topBefore) {
        // With another dialog on top, the real release may go to a different control, so the
        // pressed one gets its up event now.
        target->SendPointerUp(e);
    }
}

void WindowInput::Release(int button)
{
    Point local;
    // Found before the capture is released, so the capturing control still receives this release.
    Control* target = GetCapturedControlAtCoord(window.lastCursorPos, local);
    if (button == window.captureButton && window.CaptureControl())
        window.ReleasePointer(nullptr);
    if (!target)
        return;
    // A right press held back for this target is sent before the up event if it is older than 0.25
    // s, and dropped otherwise: 0.3 s sends, 0.1 s drops.
    if (button == 1)
        ConditionalEmitDelayedRightClick(true, true, target);
    if (TopContainer* root = window.Root())
        root->ConditionalHideContextMenu(target);
    PointerEventArgs e(ButtonBit(button), local, false);
    target->SendPointerUp(e);
}

void WindowInput::ConditionalEmitDelayedRightClick(bool overdueOnly, bool clear, Control* control)
{
    if (!window.delayedRightClickArgs)
        return;
    const bool overdue = window.Now() - window.delayedRightClickStartTime > kDelayedPressTime;
    Control* stored = window.delayedRightClickControl;
    // A null control matches whichever control is stored. If the press is not sent, clear decides
    // whether it is dropped or, as OnIteration wants, left waiting.
    if ((overdue || !overdueOnly) && (!control || control == stored)) {
        // Copied and cleared before sending, so a handler that re-enters this code finds no
        // pending press to send twice.
        PointerEventArgs e = *window.delayedRightClickArgs;
        window.delayedRightClickArgs.reset();
        window.delayedRightClickControl = nullptr;
        if (stored)
            stored->SendPointerDownDelayed(e);
    } else if (clear) {
        window.delayedRightClickArgs.reset();
        window.delayedRightClickControl = nullptr;
    }
}

void WindowInput::OnIteration()
{
    if (!window.IsQuitting())
        ConditionalEmitDelayedRightClick(true, false, nullptr);
}

void WindowInput::OnCursorPos(double x, double y)
{
    if (window.IsQuitting())
        return;
    window.lastCursorPos = Point(ToInt(x), ToInt(y));
    Point local;
    Control* target = GetCapturedControlAtCoord(window.lastCursorPos, local);
    Control* hover = nullptr;
    // Hover skips the capture and the CanAcceptInput test, so it can differ from target during a
    // drag or a dialog transition.
    if (window.Root()) {
        Point ignored;
        hover = ControlAt(window.lastCursorPos, ignored);
    }
    if (!InsideContextMenu(target))
        window.contextMenuPos = window.lastCursorPos;
    const int held = window.HeldButtons();
    // With the right button still held, a drift of up to 2 on each axis keeps the press waiting,
    // and neither the move nor a hover change is sent.
    if (window.delayedRightClickArgs && target == window.delayedRightClickControl &&
        (held & PointerEventArgs::ButtonRight) &&
        std::abs(local.x - window.delayedRightClickArgs->pos.x) <= kDelayedPressTolerance &&
        std::abs(local.y - window.delayedRightClickArgs->pos.y) <= kDelayedPressTolerance)
        return;
    // Age no longer matters once the cursor has moved away: the press goes out ahead of the move
    // if target is the control that took it or is null, and is dropped for another target.
    ConditionalEmitDelayedRightClick(false, true, target);
    if (target) {
        PointerEventArgs e(held, local, false);
        target->SendPointerMove(e);
        window.RefreshCursor(window.lastCursorPos, target);
    }
    if (hover != window.hoverControl) {
        if (Control* old = window.hoverControl)
            old->SendPointerLeave();
        window.hoverControl = hover;
        if (hover)
            hover->SendPointerEnter();
    }
}

void WindowInput::OnCursorEnter(bool entered)
{
    if (window.IsQuitting() || entered)
        return;
    window.ClearHover();
}

void WindowInput::OnScroll(double x, double y)
{
    if (window.IsQuitting())
        return;
    Point local;
    Control* target = GetCapturedControlAtCoord(window.lastCursorPos, local);
    if (!target)
        return;
    window.SetKeyboardFocusEditor(target);
    if (TopContainer* root = window.Root())
        root->ConditionalHideContextMenu(target);
    const float k = Settings::TrackPadMoveSensitity;
    // With sensitivity 1, a turn of y = 1 gives v = 10.
    float h = float(x) * k * 10.0f, v = float(y) * k * 10.0f;
    if (Settings::TrackPadControls) {
        if (Settings::ReverseTrackPadX)
            h = -h;
        if (Settings::ReverseTrackPadY)
            v = -v;
    }
    const int held = window.HeldButtons();
    if (v != 0.0f) {
        PointerEventArgs e(held, local, false, 0.0f, v);
        target->SendMouseWheel(e);
    }
    // The horizontal handler is called directly, so the enabled state is tested here. A diagonal
    // turn sends two events, one for each axis.
    if (h != 0.0f && target->Enabled()) {
        PointerEventArgs e(held, local, false, h, 0.0f);
        target->SendContainerHorizontalMouseWheelNotify(e);
        target->OnMouseHorizontalWheel(e);
    }
}

void WindowInput::OnKey(int key, int scancode, int action, int mods)
{
    if (window.IsQuitting())
        return;
    mods = ModifiersAfterKey(key, action, mods);
    window.modifiers = mods;
    KeyboardReceivers receivers;
    TopContainer* root = window.Root();
    // Collected before the key is handled, so a dialog opened by the focused control does not
    // change who receives this event.
    if (root)
        root->GetControlsForKeyboard(receivers);
    const bool down = action == kActionPress || action == kActionRepeat;
    KeyEventArgs e(Keys(key), ModifierKeys(mods), action == kActionRepeat, scancode);
    Control* focused = Container::FocusedControl();
    Container* focusContainer = focused ? focused->ParentKeyboardFocusControl()
                                : window.TopDialog() ? static_cast<Container*>(window.TopDialog())
                                                     : window.KeyboardFocusContainer();
    if (focusContainer) {
        if (e.Key() == Keys::Tab) {
            // Tab moves the focus instead of going to the focused control, but it still reaches
            // the application and the receivers below.
            if (down)
                focusContainer->FocusToNextControl(true);
        } else if (focused) {
            down ? focused->SendKeyDown(e) : focused->SendKeyUp(e);
        }
    }
    if (receivers.applicationTakesKeys)
        if (ToolkitApplication* app = window.App())
            down ? app->KeyDown(e) : app->KeyUp(e);
    // The key may just have started quitting, and the receivers are then skipped.
    if (window.IsQuitting())
        return;
    for (Control* c : receivers.controls)
        down ? c->SendKeyDown(e) : c->SendKeyUp(e);
}

void WindowInput::OnChar(unsigned codepoint)
{
    if (window.IsQuitting())
        return;
    KeyboardReceivers receivers;
    if (TopContainer* root = window.Root())
        root->GetControlsForKeyboard(receivers);
    CharEventArgs e(char16_t(codepoint), window.GetModifierKeys());
    if (Control* focused = Container::FocusedControl(); focused && focused->Enabled())
        focused->OnChar(e);
    for (Control* c : receivers.controls)
        if (c->Enabled())
            c->OnChar(e);
}

} // namespace ostra
