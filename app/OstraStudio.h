#pragma once
// Temporary application controller: opens an empty window and keeps it alive
// until the user closes it. The real controller and main window replace it.
#include <string>
#include <vector>

struct GLFWwindow;

namespace ostra {

class OstraStudio {
public:
    OstraStudio() = default;
    OstraStudio(const OstraStudio&) = delete;
    OstraStudio& operator=(const OstraStudio&) = delete;

    // True once the window has been closed; false (after telling the user)
    // when no OpenGL context could be made.
    bool Run(const std::vector<std::string>& arguments);

private:
    static GLFWwindow* CreateMainWindow();
    static void RunMainLoop(GLFWwindow* window);
};

} // namespace ostra
