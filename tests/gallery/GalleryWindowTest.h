#pragma once
// A window test on the control gallery under an X server: GLFW started once
// the display takes connections, a scene opened in the gallery's window,
// the window let to map, poll its events and draw, xdotool input sent to it
// and the window captured as the X server holds it. Included last: X11's
// macros (None, Status) clash with the program's names.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "gallery/Gallery.h"
#include "startup/X11Screenshot.h"
#include "support/WindowTestSupport.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

namespace ostra::testing {

class GalleryWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display (run under xvfb-run)";
        ASSERT_TRUE(StartGlfwWaitingForTheDisplay());
    }
    void TearDown() override
    {
        gallery.reset();
        glfwTerminate();
    }

    void Open(const std::string& scene)
    {
        gallery = std::make_unique<gallery::Gallery>();
        ASSERT_TRUE(gallery->Open(scene));
        Settle();
    }
    unsigned long X11Window() const { return glfwGetX11Window(gallery->Window().Handle()); }
    // Lets the window map, poll its events and draw.
    void Settle()
    {
        for (int i = 0; i < 10; i++) {
            gallery->RunIterations(3);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // One xdotool command line, a pointer move aimed at the gallery's
    // window, then a settle.
    void XDoTool(const std::string& args)
    {
        std::string command = "xdotool " + args;
        if (args.rfind("mousemove", 0) == 0)
            command = "xdotool mousemove --window " + std::to_string(X11Window()) + args.substr(9);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        Settle();
    }
    Screenshot CaptureGalleryWindow() const { return CaptureWindowOnScreen(glfwGetX11Display(), X11Window()); }

    std::unique_ptr<gallery::Gallery> gallery;
};

} // namespace ostra::testing
