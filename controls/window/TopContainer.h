#pragma once
// The root of a window's control tree as the toolkit sees it: the dialog
// stack, the toast, and the receivers of keys.
#include <functional>
#include <string>
#include <vector>

#include "controls/Container.h"
#include "controls/window/ToastFlags.h"

namespace ostra {

class Dialog;

struct KeyboardReceivers {
    std::vector<Control*> controls;
    // The application's global key handling applies (no dialog is open).
    bool applicationTakesKeys = false;
};

class TopContainer : public Container {
public:
    using Container::Container;

    virtual void InitDialog(Dialog* dialog) = 0;
    virtual void PushDialog(Dialog* dialog) = 0;
    virtual void PopDialog(Dialog* dialog) = 0;
    virtual Dialog* TopDialog() const = 0;
    virtual bool IsOnDialogStack(const Dialog* dialog) const = 0;
    virtual bool IsDialogActive() const = 0;
    // False while a dialog transition is queued or running.
    virtual bool CanAcceptInput() const = 0;
    // True when the press that closed an open menu is to be swallowed.
    virtual bool ConditionalHideContextMenu(Control* control) = 0;
    virtual bool IsContextMenuActive() const = 0;
    virtual void GetControlsForKeyboard(KeyboardReceivers& receivers) = 0;
    virtual int ShowToast(const std::string& text, ToastFlags flags, std::function<void()> action) = 0;
    virtual void HideToast(int id) = 0;
    virtual Rectangle ToastWindowRectangle() const = 0;
    virtual void UpdateLayout(bool) {}
};

} // namespace ostra
