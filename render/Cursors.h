#pragma once
// The platform cursors controls choose from, created once when the window
// starts. A null handle is the system's default arrow, which is also what a
// cursor whose image is missing falls back to.
#include <string>

struct GLFWcursor;

namespace ostra {

using CursorHandle = GLFWcursor*;

struct Cursors {
    static inline CursorHandle Default = nullptr;
    static inline CursorHandle SizeWE = nullptr;
    static inline CursorHandle SizeNS = nullptr;
    static inline CursorHandle Move = nullptr;
    static inline CursorHandle DragCursor = nullptr;
    static inline CursorHandle CopyCursor = nullptr;
    static inline CursorHandle Eyedrop = nullptr;
    static inline CursorHandle Eraser = nullptr;
    static inline CursorHandle IBeam = nullptr;
    static inline CursorHandle PointingHand = nullptr;

    // Which image and hot spot an image cursor uses for a system cursor size.
    struct ImageCursor {
        std::string resourceName;
        int hotX = 0;
        int hotY = 0;
    };
    static ImageCursor ChooseImage(const std::string& name, int designHotX, int designHotY, int systemCursorSize);

    // Needs GLFW initialised; the content scale is unused on this platform,
    // where image sizes follow the system cursor size alone.
    static void Initialize(float contentScale);
};

} // namespace ostra
