#include "platform/os/NativeWindow.h"

// Kept apart: the X11 headers define macros that clash with ordinary names.
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

namespace ostra::os {

unsigned long NativeWindowId(GLFWwindow* window)
{
    return window ? static_cast<unsigned long>(glfwGetX11Window(window)) : 0;
}

} // namespace ostra::os
