#pragma once
// The window as the controls see it: the input state the toolkit reads and
// writes (dirty flag, pointer capture and its cookie, hover, keyboard-focus
// editor, pointer and modifiers), the dialog and toast forwarders, the
// drawing context and the application. The platform side (size, clock, held
// buttons, cursor) is left to the concrete window.
#include <functional>
#include <optional>
#include <string>

#include "controls/events/PointerEventArgs.h"
#include "controls/window/ToastFlags.h"
#include "platform/input/Keys.h"
#include "render/Cursors.h"
#include "render/types/Point.h"
#include "render/types/Rectangle.h"
#include "render/window/ControlContext.h"

namespace ostra {

class Container;
class Control;
class Dialog;
class TopContainer;
class ToolkitApplication;

class ControlWindow {
public:
    explicit ControlWindow(const ControlContext& context) : context(&context) {}
    virtual ~ControlWindow() = default;
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    // The platform.
    virtual Point Size() const = 0;
    virtual Point ScreenToWindow(Point p) const = 0;
    virtual Point WindowToScreen(Point p) const = 0;
    // The pointer now, in window coordinates.
    virtual Point PlatformCursorPosition() const = 0;
    virtual void ApplyCursor(CursorHandle cursor) = 0;
    // Seconds.
    virtual double Now() const = 0;
    virtual double DoubleClickTime() const = 0;
    // Pointer-button bits held now (left 1, right 2, middle 4).
    virtual int HeldButtons() const = 0;
    // Whether the key is held down now; modifiers are not looked at.
    virtual bool IsKeyHeld(Keys) const { return false; }
    virtual bool IsQuitting() const = 0;

    int Width() const { return Size().x; }
    int Height() const { return Size().y; }
    const ControlContext& Context() const { return *context; }
    ToolkitApplication* App() const { return app; }
    void SetApp(ToolkitApplication* application) { app = application; }
    TopContainer* Root() const { return root; }
    void SetRoot(TopContainer* container);

    // The concrete window may have a redraw request of its own to set.
    virtual void MarkDirty() { dirty = true; }
    bool IsDirty() const { return dirty; }
    void ClearDirty() { dirty = false; }

    int CapturePointer(Control* control);
    void ReleasePointer(Control* control);
    bool CheckCaptureCookie(int cookie) const { return cookie == captureCookie; }
    void InvalidateCaptureCookie() { captureCookie++; }
    void SetKeyboardFocusEditor(Control* control);
    void RefreshCursor(Point windowPos, Control* control);

    // Screen coordinates; while a context menu is on top, the point the
    // menu was placed from.
    Point GetCursorPosition() const;
    Point LastPointerPosition() const { return lastCursorPos; }
    Point LastPointerPositionForDialog() const { return contextMenuPos; }
    ModifierKeys GetModifierKeys() const { return ModifierKeys(modifiers); }
    Container* KeyboardFocusContainer() const { return keyboardFocusContainer; }
    Control* HoverControl() const { return hoverControl; }
    Control* CaptureControl() const { return captureControl; }
    // Sends the hover control a pointer-leave and forgets it.
    void ClearHover();
    // A control leaving the window or being destroyed.
    void ForgetControl(Control* control);

    void InitDialog(Dialog* dialog);
    void PushDialog(Dialog* dialog);
    void PopDialog(Dialog* dialog);
    Dialog* TopDialog() const;
    int ShowToast(const std::string& text, ToastFlags flags, std::function<void()> action);
    void HideToast(int id);
    Rectangle ToastWindowRectangle() const;

    bool dirty = true;
    Control* captureControl = nullptr;
    int captureButton = -1;
    int lastButtonPress = -1;
    int captureCookie = 0;
    Container* keyboardFocusContainer = nullptr;
    Point lastCursorPos;
    Point contextMenuPos;
    int modifiers = 0;
    Control* hoverControl = nullptr;
    // An open drop-down list lies over whatever its form holds after it, so
    // while it is open it takes the pointer before the tree is searched.
    Control* pointerClaimant = nullptr;
    CursorHandle lastCursor = nullptr;

    // The held-back right press (WindowInput).
    std::optional<PointerEventArgs> delayedRightClickArgs;
    Control* delayedRightClickControl = nullptr;
    double delayedRightClickStartTime = 0.0;

private:
    const ControlContext* context;
    ToolkitApplication* app = nullptr;
    TopContainer* root = nullptr;
};

} // namespace ostra
