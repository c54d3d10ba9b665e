// The control gallery: a real main window showing the scene its argument
// names, until the window is closed.
#include <cstdio>
#include <string>
#include <vector>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "Gallery.h"

int main(int argc, char** argv)
{
    const std::string scene = argc > 1 ? argv[1] : "tree";
    if (scene == "editor")
        return ostra::gallery::RunEditorScene(std::vector<std::string>(argv + 2, argv + argc));
    if (!glfwInit()) {
        std::fprintf(stderr, "No display.\n");
        return 1;
    }
    int result = 0;
    {
        ostra::gallery::Gallery gallery;
        if (gallery.Open(scene)) {
            gallery.Run();
        } else {
            std::fprintf(stderr, "Unknown scene or no OpenGL: %s (scenes: tree scroll dialogs menu toast input widgets gif)\n",
                         scene.c_str());
            result = 1;
        }
    }
    glfwTerminate();
    return result;
}
