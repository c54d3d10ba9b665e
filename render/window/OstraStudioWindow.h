#pragma once
// The program's one top-level window and the spine of the UI thread: owns the
// GLFW window, its OpenGL context and the renderer, and runs the main loop
// (poll events, tick, draw only when something asked for it, sleep).
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "render/DpiScaling.h"
#include "render/Theme.h"
#include "render/gl/Graphics.h"
#include "render/text/Fonts.h"
#include "render/types/Color.h"
#include "render/types/Point.h"
#include "render/window/ControlContext.h"
#include "render/window/TickTimer.h"
#include "render/window/WindowApplication.h"
#include "render/window/WindowContent.h"
#include "render/window/WindowInputSink.h"

struct GLFWwindow;

namespace ostra {

class OstraStudioWindow {
public:
    // OpenGL 3.3 core first, then 3.2, 3.1 and 3.0 with any profile.
    static constexpr int kContextMinorVersions[] = {3, 2, 1, 0};
    static constexpr int kInitialWidth = 1280;
    static constexpr int kInitialHeight = 720;
    static constexpr int kLoopSleepMilliseconds = 4;
    // The window's background, the clear colour of every frame: the theme's.
    static constexpr Color kBackgroundColor = Theme::DarkGreyColor2;
    static constexpr int kMinimumWidth = 640;
    static constexpr int kMinimumHeight = 480;
    static constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128};

    using Clock = std::function<double()>;

    // None when no OpenGL 3.x context could be created with any of the given
    // minor versions; GLFW is then terminated.
    static std::unique_ptr<OstraStudioWindow> CreateWindow(
        WindowApplication* application, std::span<const int> contextMinorVersions = kContextMinorVersions);
    ~OstraStudioWindow();
    OstraStudioWindow(const OstraStudioWindow&) = delete;
    OstraStudioWindow& operator=(const OstraStudioWindow&) = delete;

    static OstraStudioWindow* Instance() { return instance; }

    // Runs the loop until the quit flag is set, then releases the renderer and
    // destroys the native window.
    void Run();
    void RunIteration();
    void Quit();
    void MarkDirty() { dirty = true; }
    bool IsDirty() const { return dirty; }
    bool IsQuitting() const { return quit; }
    // Draws and swaps a frame now, dirty or not.
    void Refresh() { RenderFrameAndSwapBuffer(true); }
    void RefreshLayout();

    // The root control; without one the window draws only its background.
    void SetContent(WindowContent* root);
    // Receives the raw input callbacks; none drops them.
    void SetInputSink(WindowInputSink* sink) { inputSink = sink; }
    // Seconds; glfwGetTime unless replaced.
    void SetClock(Clock clock) { this->clock = std::move(clock); }

    GLFWwindow* Handle() const { return window; }
    ostra::Graphics* Graphics() const { return graphics.get(); }
    const ostra::ControlContext& ControlContext() const { return context; }
    ostra::Fonts* Fonts() const { return fonts.get(); }
    Point Size() const;
    int Width() const { return Size().x; }
    int Height() const { return Size().y; }
    void SetText(const std::string& title);
    bool IsKeyDown(int key) const;
    // Screen coordinates to window coordinates and back.
    Point ScreenToWindow(Point p) const;
    Point WindowToScreen(Point p) const;
    bool IsLandscape() const { return true; }
    bool ProjectExplorerVisible() const { return false; }
    void SetProjectExplorerVisible(bool) {}
    bool IsAsyncDialogInProgress() const { return content && content->IsDialogActive(); }

    // What dropping files onto the window does (also reached from GLFW's
    // drop callback): ignored while a dialog is open.
    void DropFiles(const std::vector<std::string>& paths);

private:
    OstraStudioWindow(WindowApplication* application, GLFWwindow* window);
    // Hooking the native window procedure keeps the loop running during
    // modal moves on Windows; Linux event polls do not block, so no-op.
    void SubclassWindow(bool) {}
    void InitializeGL();
    void ClearOnce();
    void BindGLFWCallbacks();
    void UnbindGLFWCallbacks();
    void Tick();
    void RenderFrameAndSwapBuffer(bool force);
    void HandleCloseRequest();
    void Release();

    static OstraStudioWindow* FromHandle(GLFWwindow* window);
    static void OnWindowSize(GLFWwindow* window, int width, int height);
    static void OnWindowClose(GLFWwindow* window);
    static void OnWindowRefresh(GLFWwindow* window);
    static void OnFileDrop(GLFWwindow* window, int count, const char** paths);
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnCursorPos(GLFWwindow* window, double x, double y);
    static void OnCursorEnter(GLFWwindow* window, int entered);
    static void OnScroll(GLFWwindow* window, double x, double y);
    void SetWindowIcons();
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void OnChar(GLFWwindow* window, unsigned codepoint);

    static inline OstraStudioWindow* instance = nullptr;

    WindowApplication* application = nullptr;
    WindowContent* content = nullptr;
    WindowInputSink* inputSink = nullptr;
    GLFWwindow* window = nullptr;
    std::unique_ptr<DpiScaling> dpi;
    std::unique_ptr<ostra::Graphics> graphics;
    std::unique_ptr<ostra::Fonts> fonts;
    std::unique_ptr<ostra::Theme> theme;
    ostra::ControlContext context;
    Clock clock;
    TickTimer tickTimer;
    bool dirty = true;
    bool quit = false;
};

} // namespace ostra
