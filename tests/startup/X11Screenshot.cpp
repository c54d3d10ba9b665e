/*
 * Copies a window's pixels from the X server into packed RGB rows and writes them out as PNG. Both
 * capture functions work out a rectangle and leave the pixel conversion to Read; a failed lookup
 * or read comes back as an empty Screenshot, which SavePng refuses to write.
 */
#include "startup/X11Screenshot.h"

#include <algorithm>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace ostra::testing {

namespace {

Screenshot Read(Display* display, Drawable drawable, int x, int y, int width, int height)
{
    Screenshot shot;
    if (width <= 0 || height <= 0)
        return shot;
    XImage* image = XGetImage(display, drawable, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return shot;
    shot.width = width;
    shot.height = height;
    shot.rgb.reserve(size_t(width) * size_t(height) * 3);
    for (int row = 0; row < height; row++)
        for (int column = 0; column < width; column++) {
            // Red comes from bits 16 to 23, green from 8 to 15 and blue from the lowest byte:
            // 0x336699 is stored as 0x33, 0x66, 0x99.
            const unsigned long pixel = XGetPixel(image, column, row);
            shot.rgb.insert(shot.rgb.end(),
                            {(unsigned char)(pixel >> 16), (unsigned char)(pixel >> 8), (unsigned char)pixel});
        }
    XDestroyImage(image);
    return shot;
}

} // namespace

bool Screenshot::SavePng(const std::filesystem::path& path) const
{
    return !Empty() && stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

Screenshot CaptureWindow(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    Screenshot shot;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes))
        shot = Read(display, window, 0, 0, attributes.width, attributes.height);
    XCloseDisplay(display);
    return shot;
}

Screenshot CaptureWindowOnScreen(::_XDisplay* display, unsigned long window)
{
    XSync(display, False);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return {};
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &rootX, &rootY, &child);
    // XGetImage fails when the rectangle leaves the root window, so a 1600-pixel window at x 500
    // on a 1920-pixel screen is cut to 1420. A window wholly past the edge gives zero or less,
    // which Read answers with an empty shot.
    const int width = std::min(attributes.width, WidthOfScreen(attributes.screen) - rootX);
    const int height = std::min(attributes.height, HeightOfScreen(attributes.screen) - rootY);
    return Read(display, attributes.root, rootX, rootY, width, height);
}

} // namespace ostra::testing
