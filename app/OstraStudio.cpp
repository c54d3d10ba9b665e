#include "app/OstraStudio.h"

#include <chrono>
#include <thread>
#include <utility>

#include <GLFW/glfw3.h>

#include "platform/Platform.h"

namespace ostra {

namespace {

constexpr std::pair<int, int> kContextVersions[] = {{3, 3}, {3, 2}, {3, 1}, {3, 0}};
constexpr auto kLoopSleep = std::chrono::milliseconds(4);

GLFWwindow* TryCreateWindow(int major, int minor)
{
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, major);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, minor);
    // Profiles exist only from 3.2 on.
    if (major * 10 + minor >= 32) {
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    }
    return glfwCreateWindow(1280, 720, "OstraStudio", nullptr, nullptr);
}

} // namespace

bool OstraStudio::Run(const std::vector<std::string>&)
{
    GLFWwindow* window = CreateMainWindow();
    if (!window) {
        Platform::MessageBox(nullptr, "Error initializing OpenGL.", "Error", MessageBoxButtons::OK);
        return false;
    }
    RunMainLoop(window);
    glfwDestroyWindow(window);
    return true;
}

GLFWwindow* OstraStudio::CreateMainWindow()
{
    for (auto [major, minor] : kContextVersions) {
        if (GLFWwindow* window = TryCreateWindow(major, minor)) {
            glfwMakeContextCurrent(window);
            glfwSwapInterval(1);
            return window;
        }
    }
    return nullptr;
}

void OstraStudio::RunMainLoop(GLFWwindow* window)
{
    while (!glfwWindowShouldClose(window)) {
        glfwPollEvents();
        glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glfwSwapBuffers(window);
        std::this_thread::sleep_for(kLoopSleep);
    }
}

} // namespace ostra
