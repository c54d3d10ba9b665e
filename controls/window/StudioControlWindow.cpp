/*
 * Binds the toolkit's control window to the GLFW main window. Size, coordinate conversion,
 * dirtying and quitting are forwarded to that window, while cursor, buttons and clock come from
 * GLFW. Construction registers the input member as the window's sink, so raw events reach the
 * controls through it, and destruction unregisters it. The main window is held by plain pointer
 * and must outlive this object, since the destructor still calls it.
 */
#include "controls/window/StudioControlWindow.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "platform/os/DoubleClickTime.h"
#include "render/window/OstraStudioWindow.h"

namespace ostra {

StudioControlWindow::StudioControlWindow(OstraStudioWindow& window)
    : ControlWindow(window.ControlContext()), studioWindow(&window), input(*this)
{
    window.SetInputSink(&input);
}

StudioControlWindow::StudioControlWindow(OstraStudioWindow& window, const ControlContext& context)
    : ControlWindow(context), studioWindow(&window), input(*this)
{
    window.SetInputSink(&input);
}

void StudioControlWindow::MarkDirty()
{
    ControlWindow::MarkDirty();
    studioWindow->MarkDirty();
}

StudioControlWindow::~StudioControlWindow() { studioWindow->SetInputSink(nullptr); }

Point StudioControlWindow::Size() const { return studioWindow->Size(); }
Point StudioControlWindow::ScreenToWindow(Point p) const { return studioWindow->ScreenToWindow(p); }
Point StudioControlWindow::WindowToScreen(Point p) const { return studioWindow->WindowToScreen(p); }

Point StudioControlWindow::PlatformCursorPosition() const
{
    // Without a native handle the result stays (0, 0). The casts drop fractions, so 12.9 becomes
    // 12.
    double x = 0.0, y = 0.0;
    if (studioWindow->Handle())
        glfwGetCursorPos(studioWindow->Handle(), &x, &y);
    return Point(int(x), int(y));
}

void StudioControlWindow::ApplyCursor(CursorHandle cursor)
{
    if (studioWindow->Handle())
        glfwSetCursor(studioWindow->Handle(), cursor);
}

double StudioControlWindow::Now() const { return glfwGetTime(); }
double StudioControlWindow::DoubleClickTime() const { return os::SystemDoubleClickTime(); }

bool StudioControlWindow::IsKeyHeld(Keys key) const
{
    return key != Keys::Unknown && studioWindow->IsKeyDown(static_cast<int>(key));
}

int StudioControlWindow::HeldButtons() const
{
    GLFWwindow* handle = studioWindow->Handle();
    if (!handle)
        return 0;
    int buttons = 0;
    // Bit n stands for button n, as in WindowInput's ButtonBit: left and middle held give 1 | 4 =
    // 5.
    for (int b = 0; b < 3; b++)
        if (glfwGetMouseButton(handle, b) == GLFW_PRESS)
            buttons |= 1 << b;
    return buttons;
}

bool StudioControlWindow::IsQuitting() const { return studioWindow->IsQuitting(); }

} // namespace ostra
