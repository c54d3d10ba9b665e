#pragma once
// What the toolkit asks of the application controller.
#include <functional>
#include <string>
#include <vector>

#include "controls/menu/ContextMenuOption.h"
#include "controls/window/ToastFlags.h"
#include "render/types/Color.h"

namespace ostra {

class KeyEventArgs;

class ToolkitApplication {
public:
    virtual ~ToolkitApplication() = default;

    virtual void ShowContextMenuAsync(std::vector<ContextMenuOption> options, ContextMenuFlags flags,
                                      Color color) = 0;
    // The toast id, -1 when refused.
    virtual int DisplayNotification(const std::string& msg, ToastFlags flags, std::function<void()> click) = 0;
    virtual void HideNotification(int cookie) = 0;
    // The running average frame time in milliseconds.
    virtual float AverageTickRateMs() const = 0;
    // The toolbar's tooltip line; nothing until the toolbar exists.
    virtual void SetToolbarTooltip(const std::string&) {}
    // Global commands and shortcuts.
    virtual void KeyDown(KeyEventArgs&) {}
    virtual void KeyUp(KeyEventArgs&) {}
};

} // namespace ostra
