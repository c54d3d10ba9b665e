// Toasts, context menus and the redraw request every control may ask for.
#include "app/OstraStudio.h"
#include "app/root/OstraContainerBase.h"
#include "controls/window/ControlWindow.h"
#include "platform/Platform.h"

namespace ostra {

// Passes toasts, context menus and redraw requests on to the window, and does nothing while there
// is none. DisplayNotification returns the toast's id, or -1 without a window; HideNotification
// takes that id to remove the toast.
int OstraStudio::DisplayNotification(const std::string& msg, ToastFlags flags, std::function<void()> click)
{
    if (!window)
        return -1;
    const ToastFlags shown = msg.size() > LongNotificationLength ? flags | ToastLongDuration : flags;
    const int id = window->ShowToast(msg, shown, std::move(click));
    // Beeps only if the window gave a positive id.
    if (id > 0 && (flags & ToastBeep))
        Platform::MessageBeep(0);
    return id;
}

void OstraStudio::HideNotification(int cookie)
{
    if (window)
        window->HideToast(cookie);
}

void OstraStudio::ShowContextMenuAsync(std::vector<ContextMenuOption> options, ContextMenuFlags flags, Color color)
{
    if (options.empty() || !window)
        return;
    // Any pointer capture is given up before the menu opens, so the menu can receive the pointer.
    window->ReleasePointer(nullptr);
    if (auto* root = dynamic_cast<OstraContainerBase*>(window->Root()))
        root->ShowContextMenu(std::move(options), flags, color);
}

void OstraStudio::MarkWindowDirty()
{
    if (window)
        window->MarkDirty();
}

} // namespace ostra
