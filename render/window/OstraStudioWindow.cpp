/*
 * Creates the GLFW window with its OpenGL context and runs the program's loop on it; GLFW must
 * already be initialised. CreateWindow tries context versions until one works, the constructor
 * builds the renderer, fonts and theme and then hooks the callbacks, and Run repeats polling,
 * ticking and drawing until the quit flag is set. Callbacks find their object through the window's
 * user pointer; they request a layout or a redraw, forward input, handle dropped files or ask for
 * a close. Release takes everything down in a fixed order and can be reached twice, from Run and
 * from the destructor.
 */
#include "render/window/OstraStudioWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "platform/Platform.h"
#include "platform/PlatformFile.h"
#include "platform/log/Log.h"
#include "platform/media/TgaFile.h"
#include "render/Cursors.h"
#include "render/gl/GL.h"
#include "render/window/DroppedFiles.h"

namespace ostra {

namespace {

// Halves to even; saturates at the largest 32-bit integer; NaN gives 0.
int RoundToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::nearbyint(value);
    // Converting a double outside the int range is undefined, so both ends are clamped before the
    // cast.
    if (rounded >= 2147483647.0)
        return 2147483647;
    return rounded <= -2147483648.0 ? -2147483647 - 1 : int(rounded);
}

void SetCreationHints(int minor)
{
    // Hints stay set between window creations, so each attempt starts again from the defaults.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_MAXIMIZED, 1);
    glfwWindowHint(GLFW_RESIZABLE, 1);
    glfwWindowHint(GLFW_DOUBLEBUFFER, 1);
    glfwWindowHint(GLFW_SRGB_CAPABLE, 0);
    glfwWindowHint(GLFW_COCOA_RETINA_FRAMEBUFFER, 1);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
#ifdef GLFW_WAYLAND_APP_ID
    glfwWindowHintString(GLFW_WAYLAND_APP_ID, "ostrastudio");
#endif
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, minor);
    // GLFW accepts a core profile request only from version 3.2 up; for 3.1 and 3.0 it would make
    // the creation fail.
    glfwWindowHint(GLFW_OPENGL_PROFILE, minor == 3 ? GLFW_OPENGL_CORE_PROFILE : GLFW_OPENGL_ANY_PROFILE);
}

} // namespace

std::unique_ptr<OstraStudioWindow> OstraStudioWindow::CreateWindow(WindowApplication* application,
                                                                    std::span<const int> contextMinorVersions)
{
    GLFWwindow* window = nullptr;
    for (int minor : contextMinorVersions) {
        SetCreationHints(minor);
        window = glfwCreateWindow(kInitialWidth, kInitialHeight, "OstraStudio", nullptr, nullptr);
        if (window)
            break;
    }
    if (!window) {
        glfwTerminate();
        return nullptr;
    }
    // The swap interval and the function lookup below both work on the current context, so this
    // has to come first.
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    if (!GL::StaticInitialize(glfwGetProcAddress, false)) {
        // No object owns the window yet, so this path must destroy it by hand before GLFW is
        // terminated.
        GL::Reset();
        glfwDestroyWindow(window);
        glfwTerminate();
        return nullptr;
    }
    // The constructor is private, which rules out make_unique here.
    return std::unique_ptr<OstraStudioWindow>(new OstraStudioWindow(application, window));
}

OstraStudioWindow::OstraStudioWindow(WindowApplication* application, GLFWwindow* window)
    : application(application), window(window), clock(glfwGetTime)
{
    instance = this;
    SubclassWindow(true);
    // The dark title bar is asked of the Windows desktop window manager; Linux
    // title bars follow the desktop theme.
    InitializeGL();
    ClearOnce();
    // Hooked only after the renderer, fonts and theme exist, so no callback meets a window that
    // lacks them.
    BindGLFWCallbacks();
    RefreshLayout();
}

OstraStudioWindow::~OstraStudioWindow()
{
    Release();
    // A window created later may have taken over the static pointer; only its current holder
    // clears it.
    if (instance == this)
        instance = nullptr;
}

void OstraStudioWindow::InitializeGL()
{
    float scaleX = 1.0f, scaleY = 1.0f;
    glfwGetWindowContentScale(window, &scaleX, &scaleY);
    Cursors::Initialize(scaleX);
    // The order follows the dependencies: the renderer and the theme take the scaling, and the
    // fonts take the renderer. The context receives plain pointers to objects that this window
    // owns.
    dpi = std::make_unique<DpiScaling>(scaleX);
    context.Dpi = dpi.get();
    graphics = std::make_unique<ostra::Graphics>(*dpi, false);
    graphics->SetLineBias(0);
    context.Graphics = graphics.get();
    fonts = std::make_unique<ostra::Fonts>(*graphics);
    context.Fonts = fonts.get();
    theme = std::make_unique<ostra::Theme>(*dpi);
    context.Theme = theme.get();
    const double windowScale = dpi->Window();
    // The limits grow with the window scale: at 1.5 the minimum of 640 by 480 becomes 960 by 720.
    glfwSetWindowSizeLimits(window, RoundToInt(kMinimumWidth * windowScale), RoundToInt(kMinimumHeight * windowScale),
                            GLFW_DONT_CARE, GLFW_DONT_CARE);
    SetWindowIcons();
}

void OstraStudioWindow::SetWindowIcons()
{
    std::vector<SimpleBitmap> bitmaps;
    for (const int size : kIconSizes) {
        const std::string name = "OstraStudio.Resources.Icons.OstraStudio" + std::to_string(size) + ".tga";
        std::optional<SimpleBitmap> bitmap = TgaFile::LoadFromResource(name, true);
        if (!bitmap) {
            Log::LogMessage(LogSeverity::Warning, "Window icon " + name + " is missing.");
            continue;
        }
        bitmaps.push_back(std::move(*bitmap));
    }
    // These entries point into the pixel data of bitmaps, so they are built only once that vector
    // has stopped growing. GLFW copies the pixels during the call, so both vectors may go
    // afterwards.
    std::vector<GLFWimage> images;
    for (SimpleBitmap& bitmap : bitmaps)
        images.push_back({bitmap.Width(), bitmap.Height(), reinterpret_cast<unsigned char*>(bitmap.Data().data())});
    // An empty list would tell GLFW to go back to the default icon.
    if (!images.empty())
        glfwSetWindowIcon(window, int(images.size()), images.data());
}

void OstraStudioWindow::ClearOnce()
{
    const Point size = Size();
    GL::Disable(GL_DEPTH_TEST);
    GL::Viewport(0, 0, size.x, size.y);
    GL::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    GL::Clear(GL_COLOR_BUFFER_BIT);
    glfwSwapBuffers(window);
}

void OstraStudioWindow::BindGLFWCallbacks()
{
    // The callbacks get nothing but the GLFW handle, and FromHandle reads this pointer to reach
    // the object.
    glfwSetWindowUserPointer(window, this);
    glfwSetWindowSizeCallback(window, OnWindowSize);
    glfwSetWindowCloseCallback(window, OnWindowClose);
    glfwSetWindowRefreshCallback(window, OnWindowRefresh);
    glfwSetDropCallback(window, OnFileDrop);
    glfwSetMouseButtonCallback(window, OnMouseButton);
    glfwSetCursorPosCallback(window, OnCursorPos);
    glfwSetCursorEnterCallback(window, OnCursorEnter);
    glfwSetScrollCallback(window, OnScroll);
    glfwSetKeyCallback(window, OnKey);
    glfwSetCharCallback(window, OnChar);
}

void OstraStudioWindow::UnbindGLFWCallbacks()
{
    glfwSetWindowSizeCallback(window, nullptr);
    glfwSetWindowCloseCallback(window, nullptr);
    glfwSetWindowRefreshCallback(window, nullptr);
    glfwSetDropCallback(window, nullptr);
    glfwSetMouseButtonCallback(window, nullptr);
    glfwSetCursorPosCallback(window, nullptr);
    glfwSetCursorEnterCallback(window, nullptr);
    glfwSetScrollCallback(window, nullptr);
    glfwSetKeyCallback(window, nullptr);
    glfwSetCharCallback(window, nullptr);
}

void OstraStudioWindow::Run()
{
    while (!quit)
        RunIteration();
    Release();
}

void OstraStudioWindow::RunIteration()
{
    glfwPollEvents();
    // A close asked for in code rather than through the window manager is
    // handled the same way as a close request.
    if (!quit && window && glfwWindowShouldClose(window)) {
        glfwSetWindowShouldClose(window, GLFW_FALSE);
        HandleCloseRequest();
    }
    // A callback during polling or the close request above may have quit, in which case nothing
    // more is ticked or drawn.
    if (quit)
        return;
    if (inputSink)
        inputSink->OnIteration();
    Tick();
    RenderFrameAndSwapBuffer(false);
    // With 4 ms of sleep the loop makes at most about 250 passes a second, even when there is
    // nothing to draw.
    std::this_thread::sleep_for(std::chrono::milliseconds(kLoopSleepMilliseconds));
}

void OstraStudioWindow::Quit()
{
    // Only raises the flag and unhooks the callbacks. This can run inside a GLFW callback, where
    // destroying the window is not allowed, so that is left to Release.
    quit = true;
    SubclassWindow(false);
    if (window)
        UnbindGLFWCallbacks();
}

void OstraStudioWindow::Tick()
{
    const float dt = tickTimer.Next(clock());
    // The application ticks before the controls, so they see the state it has just updated.
    if (application)
        application->Tick(dt);
    if (content)
        content->TickWithChildren(dt);
}

void OstraStudioWindow::RenderFrameAndSwapBuffer(bool force)
{
    if ((!dirty && !force) || !graphics)
        return;
    const Point size = Size();
    // Minimised: keep the request for when the window comes back.
    if (int64_t(size.x) * size.y <= 0)
        return;
    graphics->BeginDrawFrame(Rectangle(0, 0, size.x, size.y), true, context.Theme->DarkGreyColor2, 1);
    if (content)
        content->Render(*graphics);
    graphics->EndDrawFrame(false);
    glfwSwapBuffers(window);
    dirty = false;
}

void OstraStudioWindow::RefreshLayout()
{
    const Point size = Size();
    // A minimised or released window reports a size of zero; the content is given at least 1 by 1.
    if (content)
        content->Resize(std::max(1, size.x), std::max(1, size.y));
    dirty = true;
}

void OstraStudioWindow::SetContent(WindowContent* root)
{
    // The content is not owned: the caller keeps it alive for as long as it is set here. Null is
    // allowed and removes it.
    content = root;
    RefreshLayout();
}

void OstraStudioWindow::HandleCloseRequest()
{
    if (quit)
        return;
    // An open dialog blocks the close before the application is even asked.
    if (content && content->IsDialogActive()) {
        Platform::MessageBeep(0);
        return;
    }
    // Without an application there is nobody to refuse, so the window quits at once; otherwise a
    // false from TryClosing keeps it open.
    if (!application || application->TryClosing())
        Quit();
}

void OstraStudioWindow::Release()
{
    // A null window marks a finished release, which makes the second call do nothing.
    if (!window)
        return;
    // Disposing of the renderer needs this window's context to be current.
    glfwMakeContextCurrent(window);
    // The fonts' glyph textures belong to the renderer: fonts go first.
    context.Fonts = nullptr;
    fonts.reset();
    if (graphics)
        graphics->Dispose();
    // Each context pointer is cleared before its object is destroyed, so the context never holds a
    // dangling one.
    context.Graphics = nullptr;
    graphics.reset();
    context.Theme = nullptr;
    theme.reset();
    context.Dpi = nullptr;
    dpi.reset();
    // The OpenGL context goes with the window, so this must follow the renderer's disposal.
    glfwDestroyWindow(window);
    window = nullptr;
    GL::Reset();
}

Point OstraStudioWindow::Size() const
{
    // Stays 0 by 0 once the window is released, which the drawing code treats like a minimised
    // window.
    int width = 0, height = 0;
    if (window)
        glfwGetWindowSize(window, &width, &height);
    return Point(width, height);
}

void OstraStudioWindow::SetText(const std::string& title)
{
    if (window)
        glfwSetWindowTitle(window, title.c_str());
}

Point OstraStudioWindow::ScreenToWindow(Point p) const
{
    // GLFW reports the position of the content area, not of the title bar. With the window at
    // (100, 50), the screen point (130, 70) becomes (30, 20).
    int x = 0, y = 0;
    if (window)
        glfwGetWindowPos(window, &x, &y);
    return p - Point(x, y);
}

Point OstraStudioWindow::WindowToScreen(Point p) const
{
    int x = 0, y = 0;
    if (window)
        glfwGetWindowPos(window, &x, &y);
    return p + Point(x, y);
}

// Reports the state as of the last processed events, so it changes only when events are polled.
bool OstraStudioWindow::IsKeyDown(int key) const { return window && glfwGetKey(window, key) == GLFW_PRESS; }

void OstraStudioWindow::DropFiles(const std::vector<std::string>& paths)
{
    if (paths.empty() || quit || !application || (content && content->IsDialogActive()))
        return;
    const std::vector<std::string> sampleExtensions = application->KnownSampleExtensions();
    const DroppedFiles dropped = ClassifyDroppedFiles(paths, sampleExtensions);
    if (!dropped.fileToOpen.empty()) {
        std::unique_ptr<PlatformFile> file = PlatformFile::FromUri(dropped.fileToOpen, false);
        if (!file) {
            Log::LogMessage(LogSeverity::Warning, "Cannot open the dropped file " + dropped.fileToOpen);
            return;
        }
        // The file is disposed of as soon as this call returns, so the application cannot count on
        // it later.
        application->OpenProject(*file, false);
        file->Dispose();
    } else if (!dropped.samples.empty()) {
        application->ImportSamplesInCurrentProject(dropped.samples);
    }
}

OstraStudioWindow* OstraStudioWindow::FromHandle(GLFWwindow* window)
{
    return static_cast<OstraStudioWindow*>(glfwGetWindowUserPointer(window));
}

void OstraStudioWindow::OnWindowSize(GLFWwindow* window, int width, int height)
{
    OstraStudioWindow* self = FromHandle(window);
    // Minimising can report a zero size; skipping it keeps the last layout.
    if (self && !self->quit && width > 0 && height > 0)
        self->RefreshLayout();
}

void OstraStudioWindow::OnWindowClose(GLFWwindow* window)
{
    // Only the quit flag ends the loop; GLFW's own flag is reset here so a
    // refused close is not asked again.
    glfwSetWindowShouldClose(window, GLFW_FALSE);
    if (OstraStudioWindow* self = FromHandle(window))
        self->HandleCloseRequest();
}

void OstraStudioWindow::OnFileDrop(GLFWwindow* window, int count, const char** paths)
{
    OstraStudioWindow* self = FromHandle(window);
    if (!self || count <= 0)
        return;
    // GLFW keeps the path strings only until the callback returns, so they are copied.
    self->DropFiles(std::vector<std::string>(paths, paths + count));
}

// Raw input goes to the sink unchanged; nothing is routed once quitting.
#define OSTRA_FORWARD_INPUT(call)                                                                                 \
    OstraStudioWindow* self = FromHandle(window);                                                                  \
    if (self && !self->quit && self->inputSink)                                                                    \
        self->inputSink->call;

void OstraStudioWindow::OnMouseButton(GLFWwindow* window, int button, int action, int mods)
{
    // The macro declares self from the parameter called window, so it fits only once in a function
    // and relies on that name.
    OSTRA_FORWARD_INPUT(OnMouseButton(button, action, mods))
}

void OstraStudioWindow::OnCursorPos(GLFWwindow* window, double x, double y) { OSTRA_FORWARD_INPUT(OnCursorPos(x, y)) }

void OstraStudioWindow::OnCursorEnter(GLFWwindow* window, int entered)
{
    OSTRA_FORWARD_INPUT(OnCursorEnter(entered != 0))
}

void OstraStudioWindow::OnScroll(GLFWwindow* window, double x, double y) { OSTRA_FORWARD_INPUT(OnScroll(x, y)) }

void OstraStudioWindow::OnKey(GLFWwindow* window, int key, int scancode, int action, int mods)
{
    OSTRA_FORWARD_INPUT(OnKey(key, scancode, action, mods))
}

void OstraStudioWindow::OnChar(GLFWwindow* window, unsigned codepoint) { OSTRA_FORWARD_INPUT(OnChar(codepoint)) }

#undef OSTRA_FORWARD_INPUT

void OstraStudioWindow::OnWindowRefresh(GLFWwindow* window)
{
    // Only asks for a redraw; the next pass of the loop draws it.
    if (OstraStudioWindow* self = FromHandle(window); self && !self->quit)
        self->MarkDirty();
}

} // namespace ostra
