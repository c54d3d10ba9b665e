// The cursor images at the three system cursor sizes, with their tips on
// the hot spots the cursors use, and the six window icons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/media/TgaFile.h"

namespace ostra {
namespace {

// The hot spot is given once, for the smallest size, and scaled for the larger ones.
struct CursorImage {
    const char* name;
    int hotX, hotY;  // at 32 pixels
};

TEST(Cursors, EachSizeIsGreyAndOpaqueAtItsHotSpot)
{
    const CursorImage cursors[] = {{"CursorEyedrop", 6, 25}, {"CursorEraser", 9, 22}, {"CursorMove", 16, 16}};
    for (const CursorImage& cursor : cursors)
        for (int size : {32, 48, 64}) {
            const std::string name =
                "OstraStudio.Resources.Cursors." + std::string(cursor.name) + std::to_string(size) + ".tga";
            const auto image = TgaFile::LoadFromResource(name, false);
            // Has to stop the test here, since the lines below dereference the optional.
            ASSERT_TRUE(image.has_value()) << name;
            EXPECT_EQ(image->Width(), size) << name;
            EXPECT_EQ(image->Height(), size) << name;
            // Halves round to the even number in the default rounding mode. The eyedropper's 25 at
            // size 48 gives 37.5 and becomes 38; the eraser's 9 gives 13.5 and becomes 14.
            const int x = int(std::nearbyint(cursor.hotX * size / 32.0));
            const int y = int(std::nearbyint(cursor.hotY * size / 32.0));
            // Alpha is the top byte of the pixel.
            EXPECT_EQ(image->GetPixel(x, y) >> 24, 255u) << name << " at " << x << "," << y;
            for (uint32_t p : image->Data()) {
                const bool grey = (p & 0xFF) == ((p >> 8) & 0xFF) && (p & 0xFF) == ((p >> 16) & 0xFF);
                // Fully transparent pixels may hold any colour, since it is never seen. The
                // assertion stops at the first bad pixel instead of reporting thousands.
                ASSERT_TRUE((p >> 24) == 0 || grey) << name << " has a pixel that is not grey";
            }
        }
}

TEST(WindowIcons, SixSquareSizesWithAnOpaqueMiddle)
{
    for (int size : {16, 24, 32, 48, 64, 128}) {
        const std::string name = "OstraStudio.Resources.Icons.OstraStudio" + std::to_string(size) + ".tga";
        const auto image = TgaFile::LoadFromResource(name, true);
        ASSERT_TRUE(image.has_value()) << name;
        EXPECT_EQ(image->Width(), size) << name;
        EXPECT_EQ(image->Height(), size) << name;
        // The middle of the 16 pixel icon is (8,8), of the 128 pixel one (64,64).
        EXPECT_EQ(image->GetPixel(size / 2, size / 2) >> 24, 255u) << name;
    }
}

} // namespace
} // namespace ostra
