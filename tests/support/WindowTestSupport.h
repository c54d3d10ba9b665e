#pragma once
// What the window tests share: a GLFW start that waits for the X server, and
// an application that does nothing with the window's calls.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

// The renderer loads its own OpenGL declarations.
#ifndef GLFW_INCLUDE_NONE
#define GLFW_INCLUDE_NONE
#endif
#include <GLFW/glfw3.h>

#include "render/window/WindowApplication.h"

namespace ostra::testing {

// Xvfb resets itself when its last client leaves (a test that terminated
// GLFW), refusing connections for a moment.
inline bool StartGlfwWaitingForTheDisplay()
{
    bool initialized = glfwInit();
    for (int attempt = 0; attempt < 40 && !initialized; attempt++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        initialized = glfwInit();
    }
    return initialized;
}

class NoApplication : public WindowApplication {
public:
    void Tick(float) override {}
    bool TryClosing() override { return true; }
    void OpenProject(PlatformFile&, bool) override {}
    void ImportSamplesInCurrentProject(const std::vector<std::string>&) override {}
    std::vector<std::string> KnownSampleExtensions() const override { return {}; }
};

} // namespace ostra::testing
