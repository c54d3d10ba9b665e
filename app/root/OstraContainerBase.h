#pragma once
// The root of the main window's control tree, apart from its pane layout:
// the dialog stack with its clip layers and show and hide transitions, the
// single toast, and the closing of an open context menu by a press outside.
#include <memory>
#include <vector>

#include "app/root/Toast.h"
#include "controls/menu/ContextMenuDialog.h"
#include "controls/transitions/ControlTransition.h"
#include "controls/window/TopContainer.h"
#include "render/window/WindowContent.h"

namespace ostra {

class ControlWindow;
class Dialog;

class OstraContainerBase : public TopContainer, public WindowContent {
public:
    static constexpr float kTransitionSpeed = 6.0f;
    static constexpr int kFirstDialogLayer = 1000;
    static constexpr int kDialogLayerStep = 100;
    static constexpr int kToastLayer = 2000;

    explicit OstraContainerBase(ControlWindow& win);
    ~OstraContainerBase() override;

    virtual void LoadSettings() {}
    virtual void SaveSettings() {}
    virtual void OpenEditor(Control* editor, bool animate) = 0;

    // The dialog stack.
    void InitDialog(Dialog* dialog) override;
    void PushDialog(Dialog* dialog) override;
    void PopDialog(Dialog* dialog) override;
    Dialog* TopDialog() const override { return dialogs.empty() ? nullptr : dialogs.back(); }
    bool IsOnDialogStack(const Dialog* dialog) const override;
    bool IsDialogActive() const override { return !dialogs.empty(); }
    bool CanAcceptInput() const override { return transitions.empty(); }
    const std::vector<Dialog*>& Dialogs() const { return dialogs; }
    const std::vector<std::unique_ptr<ControlTransition>>& Transitions() const { return transitions; }
    void FlushPendingTransitions(bool crossDissolves);
    void TickTransitions(float dt);

    // Context menus.
    ContextMenuDialog* ContextMenu() const;
    bool IsContextMenuActive() const override { return ContextMenu() != nullptr; }
    bool ConditionalHideContextMenu(Control* control) override;
    // Builds, shows and keeps a menu until it has left the tree.
    ContextMenuDialog* ShowContextMenu(std::vector<ContextMenuOption> options, ContextMenuFlags flags, Color color);

    // The toast.
    int ShowToast(const std::string& text, ToastFlags flags, std::function<void()> action) override;
    void HideToast(int id) override;
    Rectangle ToastWindowRectangle() const override { return WindowRectangle(); }
    Toast& GetToast() { return *toast; }
    int ToastCookie() const { return toastCookie; }

    // The window's side.
    void TickWithChildren(float dt) override { Container::TickWithChildren(dt); }
    void Render(GraphicsBase& g) override { Container::Render(g); }
    void Resize(int w, int h) override { Control::Resize(w, h, true, false); }

    void OnRender(GraphicsBase& g) override;
    void Tick(float dt) override;

protected:
    void OnResize(ResizeEventArgs& e) override;

    ControlWindow& rootWindow;

private:
    void DropClosedMenus();

    std::unique_ptr<Toast> toast;
    int toastCookie = 100;
    bool forceNoTransition = false;
    std::vector<Dialog*> dialogs;
    std::vector<std::unique_ptr<ControlTransition>> transitions;
    std::vector<std::unique_ptr<ContextMenuDialog>> menus;
};

} // namespace ostra
