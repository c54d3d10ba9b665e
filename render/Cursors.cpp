/*
 * Fills the shared cursor handles, mostly from GLFW's standard shapes. The two image cursors go
 * through ChooseImage, which picks the resource and hot spot for the system cursor size, and are
 * then loaded from a TGA resource and handed to GLFW.
 */
#include "render/Cursors.h"

#include <GLFW/glfw3.h>

#include "platform/Platform.h"
#include "platform/log/Log.h"
#include "platform/media/TgaFile.h"
#include "render/DpiScaling.h"

namespace ostra {

namespace {

// Takes the largest image that does not exceed the system size, with 32 as the floor: 40 gives 32,
// 60 gives 48 and 100 gives 64.
const char* ImageSizeSuffix(int systemCursorSize)
{
    if (systemCursorSize >= 64)
        return "64";
    if (systemCursorSize >= 48)
        return "48";
    return "32";
}

CursorHandle CreateImageCursor(const char* name, int designHotX, int designHotY, int systemCursorSize)
{
    const Cursors::ImageCursor choice = Cursors::ChooseImage(name, designHotX, designHotY, systemCursorSize);
    // The images are grey, so the channel order does not show.
    std::optional<SimpleBitmap> bitmap = TgaFile::LoadFromResource(choice.resourceName, false);
    if (!bitmap) {
        Log::LogMessage(LogSeverity::Warning, "Cursor image " + choice.resourceName + " is missing; using the arrow.");
        return nullptr;
    }
    GLFWimage image;
    image.width = bitmap->Width();
    image.height = bitmap->Height();
    image.pixels = reinterpret_cast<unsigned char*>(bitmap->Data().data());
    // GLFW copies the pixels before it returns, so the bitmap may be freed at the end of this
    // function.
    return glfwCreateCursor(&image, choice.hotX, choice.hotY);
}

} // namespace

Cursors::ImageCursor Cursors::ChooseImage(const std::string& name, int designHotX, int designHotY,
                                          int systemCursorSize)
{
    // Hot spots are given for a 32 pixel image. At size 48 the scale is 1.5, so the eyedropper's
    // 6, 25 becomes 9, 38, with 37.5 rounded to the even number.
    const double scale = systemCursorSize / 32.0;
    ImageCursor choice;
    choice.resourceName = "OstraStudio.Resources.Cursors." + name + ImageSizeSuffix(systemCursorSize) + ".tga";
    choice.hotX = DpiScaling::RoundToInt(designHotX * scale);
    choice.hotY = DpiScaling::RoundToInt(designHotY * scale);
    return choice;
}

void Cursors::Initialize(float /*contentScale*/)
{
    Default = glfwCreateStandardCursor(GLFW_ARROW_CURSOR);
    SizeWE = glfwCreateStandardCursor(GLFW_HRESIZE_CURSOR);
    SizeNS = glfwCreateStandardCursor(GLFW_VRESIZE_CURSOR);
    IBeam = glfwCreateStandardCursor(GLFW_IBEAM_CURSOR);
    PointingHand = glfwCreateStandardCursor(GLFW_HAND_CURSOR);
    // The system move, drag and copy cursors are Windows resources; the hand
    // stands in for all three here.
    Move = glfwCreateStandardCursor(GLFW_HAND_CURSOR);
    DragCursor = glfwCreateStandardCursor(GLFW_HAND_CURSOR);
    CopyCursor = glfwCreateStandardCursor(GLFW_HAND_CURSOR);

    const int systemCursorSize = Platform::GetCursorSize();
    Eyedrop = CreateImageCursor("CursorEyedrop", 6, 25, systemCursorSize);
    Eraser = CreateImageCursor("CursorEraser", 9, 22, systemCursorSize);
}

} // namespace ostra
