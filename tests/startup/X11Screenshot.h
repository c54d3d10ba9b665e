#pragma once
// A window's pixels as the X server holds them: what the user sees. Window
// tests probe them and keep them as PNG files in the build tree for a look.
#include <filesystem>
#include <vector>

struct _XDisplay;

namespace ostra::testing {

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb; // three bytes a pixel, rows top down

    bool Empty() const { return rgb.empty(); }
    const unsigned char* At(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
    // The mean of the three channels.
    int Brightness(int x, int y) const
    {
        const unsigned char* p = At(x, y);
        return (p[0] + p[1] + p[2]) / 3;
    }
    bool SavePng(const std::filesystem::path& path) const;
};

// The whole window, on a connection of its own to $DISPLAY.
Screenshot CaptureWindow(unsigned long window);

// The part of the window that lies on the screen, read from the root window
// over an open connection (a window larger than the screen is cut).
Screenshot CaptureWindowOnScreen(::_XDisplay* display, unsigned long window);

} // namespace ostra::testing
