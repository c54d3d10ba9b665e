#pragma once

struct GLFWwindow;

namespace ostra::os {

// The X11 window behind a GLFW window, 0 when there is none; dialogs of
// helper programs attach to it.
unsigned long NativeWindowId(GLFWwindow* window);

} // namespace ostra::os
