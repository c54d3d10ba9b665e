#pragma once
// Driving a gallery window from a window test: letting it map, poll its
// events and draw, sending it xdotool input, and capturing it as the X
// server holds it. Included last: X11's macros (None, Status) clash with the
// program's names.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "gallery/Gallery.h"
#include "startup/X11Screenshot.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

namespace ostra::testing {

inline unsigned long GalleryX11Window(gallery::Gallery& gallery)
{
    return glfwGetX11Window(gallery.Window().Handle());
}

// Lets the window map, poll its events and draw.
inline void SettleGallery(gallery::Gallery& gallery)
{
    for (int i = 0; i < 10; i++) {
        gallery.RunIterations(3);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// One xdotool command line, a pointer move aimed at the gallery's window,
// then a settle; fails with the command it ran.
inline ::testing::AssertionResult XDoToolOnGallery(gallery::Gallery& gallery, const std::string& args)
{
    std::string command = "xdotool " + args;
    if (args.rfind("mousemove", 0) == 0)
        command = "xdotool mousemove --window " + std::to_string(GalleryX11Window(gallery)) + args.substr(9);
    const int status = std::system(command.c_str());
    SettleGallery(gallery);
    if (status != 0)
        return ::testing::AssertionFailure() << command;
    return ::testing::AssertionSuccess();
}

inline Screenshot CaptureGalleryWindow(gallery::Gallery& gallery)
{
    return CaptureWindowOnScreen(glfwGetX11Display(), GalleryX11Window(gallery));
}

} // namespace ostra::testing
