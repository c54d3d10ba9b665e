/*
 * Builds the program window with its control tree and takes both apart again in the reverse order.
 * Create makes the native window first, completes its context with a theme, and then builds the
 * controls and the root container on top. Running, refreshing and the title are passed on to the
 * native window.
 */
#include "app/StudioWindow.h"

#include "app/root/OstraContainer.h"
#include "controls/window/StudioControlWindow.h"
#include "render/Theme.h"
#include "render/window/OstraStudioWindow.h"

namespace ostra {

std::unique_ptr<StudioWindow> StudioWindow::Create(WindowApplication* application, ToolkitApplication* toolkit)
{
    std::unique_ptr<OstraStudioWindow> native = OstraStudioWindow::CreateWindow(application);
    if (!native)
        return nullptr;
    std::unique_ptr<StudioWindow> result(new StudioWindow());
    result->window = std::move(native);
    result->context = result->window->ControlContext();
    // The window's context has no theme of its own yet.
    if (!result->context.Theme && result->context.Dpi) {
        // The theme is owned here because the context holds only a raw pointer to it. It needs the
        // Dpi object, so without one the context stays without a theme.
        result->theme = std::make_unique<Theme>(*result->context.Dpi);
        result->context.Theme = result->theme.get();
    }
    // The controls are given the context here, so the theme has to be in place before.
    result->controls = std::make_unique<StudioControlWindow>(*result->window, result->context);
    result->controls->SetApp(toolkit);
    result->root = std::make_unique<OstraContainer>(*result->controls);
    result->controls->SetRoot(result->root.get());
    result->window->SetContent(result->root.get());
    // Settings are loaded last, when the root container is connected to both the controls and the
    // window.
    result->root->LoadSettings();
    return result;
}

StudioWindow::~StudioWindow()
{
    // Controls go before the window whose context they were built with.
    if (window)
        window->SetContent(nullptr);
    if (controls)
        controls->SetRoot(nullptr);
    root.reset();
    controls.reset();
    window.reset();
}

ControlWindow& StudioWindow::Controls() { return *controls; }

void StudioWindow::Run() { window->Run(); }

void StudioWindow::RunIterations(int count)
{
    // Quitting is checked before each round, so fewer than count iterations may run.
    for (int i = 0; i < count && !window->IsQuitting(); i++)
        window->RunIteration();
}

void StudioWindow::SetTitle(const std::string& title) { window->SetText(title); }

void StudioWindow::RenderFrameNow() { window->Refresh(); }

} // namespace ostra
