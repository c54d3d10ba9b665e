#pragma once
// The program's real main window put together: the GLFW window with its
// renderer, the toolkit's view of it and the root container. The application
// keeps it for the life of the process and sees it only as a ControlWindow
// and a MainWindowFrame.
#include <memory>
#include <string>

#include "app/MainWindowFrame.h"
#include "render/window/ControlContext.h"

namespace ostra {

class ControlWindow;
class OstraContainer;
class OstraStudioWindow;
class StudioControlWindow;
class Theme;
class ToolkitApplication;
class WindowApplication;

class StudioWindow : public MainWindowFrame {
public:
    // None when no OpenGL context could be made.
    static std::unique_ptr<StudioWindow> Create(WindowApplication* application, ToolkitApplication* toolkit);
    ~StudioWindow() override;

    ControlWindow& Controls();
    OstraContainer& Root() { return *root; }
    // The main loop; returns once the window has closed.
    void Run();
    // Some turns of the main loop, for tests that drive the real window.
    void RunIterations(int count);

    void SetTitle(const std::string& title) override;
    void RenderFrameNow() override;

private:
    StudioWindow() = default;

    std::unique_ptr<OstraStudioWindow> window;
    ControlContext context;
    std::unique_ptr<Theme> theme;
    std::unique_ptr<StudioControlWindow> controls;
    std::unique_ptr<OstraContainer> root;
};

} // namespace ostra
