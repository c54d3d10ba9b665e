// The build's PNG to TGA step: pixels of every alpha survive the trip to a
// run-length TGA that the program's reader loads back unchanged.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "platform/media/TgaFile.h"

namespace ostra {
namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

// Converts the pixels with the real tool and returns the TGA file's path.
std::string ConvertWithTool(const std::string& stem, int width, int height, const std::vector<Rgba>& pixels)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ostra_png2tga_test";
    std::filesystem::create_directories(folder);
    const std::string png = (folder / (stem + ".png")).string();
    const std::string tga = (folder / (stem + ".tga")).string();
    EXPECT_TRUE(stbi_write_png(png.c_str(), width, height, 4, pixels.data(), width * 4));
    const std::string command = std::string(OSTRA_BINARY_DIR) + "/ostra_png2tga " + png + " " + tga;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return tga;
}

TEST(PngToTga, OpaqueHalfTransparentAndEmptyPixelsSurvive)
{
    // Long runs on the first row (more than one packet holds), then every
    // pixel different on the others.
    const int width = 300, height = 4;
    std::vector<Rgba> pixels;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            if (y == 0)
                pixels.push_back(x < 200 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 0});
            else
                pixels.push_back(Rgba{uint8_t(x), uint8_t(y * 60), uint8_t(255 - x % 256), uint8_t((x * 7 + y) % 256)});
        }
    pixels[1] = {200, 10, 30, 128};  // half transparent inside the opaque run

    const auto image = TgaFile::LoadFromFile(ConvertWithTool("mixed", width, height, pixels), true);
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->Width(), width);
    ASSERT_EQ(image->Height(), height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const Rgba& p = pixels[size_t(y * width + x)];
            // An empty pixel keeps no colour.
            const uint32_t expected = p.a == 0 ? 0u : TgaFile::PackColor(p.r, p.g, p.b, p.a);
            ASSERT_EQ(image->GetPixel(x, y), expected) << x << "," << y;
        }
}

TEST(PngToTga, WritesRunLengthTrueColourWithAlphaFromTheTop)
{
    const std::string tga = ConvertWithTool("header", 3, 2, std::vector<Rgba>(6, Rgba{9, 9, 9, 9}));
    std::ifstream file(tga, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_GE(bytes.size(), 18u);
    EXPECT_EQ(bytes[2], 10);       // run-length true colour
    EXPECT_EQ(bytes[16], 32);      // bits per pixel
    EXPECT_EQ(bytes[17], 0x28);    // 8 alpha bits, first row at the top
    EXPECT_EQ(bytes.size(), 18u + 2 * 5);  // one run packet per row
}

} // namespace
} // namespace ostra
