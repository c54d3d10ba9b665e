#pragma once
// A root container for control tests that need no dialog stack: it fills
// the window, takes no keys itself and offers no toasts.
#include "controls/window/ControlWindow.h"
#include "controls/window/TopContainer.h"

namespace ostra::testing {

class TestRoot : public TopContainer {
public:
    explicit TestRoot(ControlWindow& window) : TopContainer(window.Context())
    {
        Resize(window.Width(), window.Height(), false);
        window.SetRoot(this);
    }

    void InitDialog(Dialog*) override {}
    void PushDialog(Dialog*) override {}
    void PopDialog(Dialog*) override {}
    Dialog* TopDialog() const override { return top; }
    bool IsOnDialogStack(const Dialog* d) const override { return d && d == top; }
    bool IsDialogActive() const override { return top != nullptr; }
    bool CanAcceptInput() const override { return acceptInput; }
    bool ConditionalHideContextMenu(Control*) override { return false; }
    bool IsContextMenuActive() const override { return false; }
    void GetControlsForKeyboard(KeyboardReceivers& receivers) override
    {
        receivers.controls = keyboardReceivers;
        receivers.applicationTakesKeys = true;
    }
    int ShowToast(const std::string&, ToastFlags, std::function<void()>) override { return -1; }
    void HideToast(int) override {}
    Rectangle ToastWindowRectangle() const override { return WindowRectangle(); }

    bool acceptInput = true;
    // A dialog the test declares to be on top.
    Dialog* top = nullptr;
    std::vector<Control*> keyboardReceivers;
};

} // namespace ostra::testing
