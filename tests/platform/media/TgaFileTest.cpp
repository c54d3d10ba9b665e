// TGA decoding: fixtures from ImageMagick, hand-built packets, damaged files.
#include <gtest/gtest.h>

#include "platform/PlatformTestEnvironment.h"
#include "platform/media/ExternalTool.h"
#include "platform/media/TgaFile.h"

namespace ostra {
namespace {

using namespace ostra::testing;
using Bytes = std::vector<uint8_t>;

// The member order matches the raw RGBA bytes handed to ImageMagick.
struct Rgba {
    uint8_t r, g, b, a;
};

// 5 x 3 with runs that cross row ends, so run-length packets span rows.
const Rgba Source[3][5] = {
    {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {9, 8, 7, 255}, {9, 8, 7, 255}},
    {{9, 8, 7, 255}, {9, 8, 7, 255}, {200, 100, 50, 64}, {1, 2, 3, 4}, {40, 50, 60, 255}},
    {{40, 50, 60, 255}, {40, 50, 60, 255}, {40, 50, 60, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}},
};

// Builds the 18-byte header only; the caller appends the id field and pixels. Sizes are stored low
// byte first, so 32767 becomes FF 7F and -3 becomes FD FF. In the last byte 0x20 marks top-down
// rows, and the 8 for alpha bits is set even for 24-bit files.
Bytes Header(uint8_t type, int width, int height, uint8_t bits, bool topDown, uint8_t idLength = 0)
{
    Bytes h(18, 0);
    h[0] = idLength;
    h[2] = type;
    h[12] = static_cast<uint8_t>(width);
    h[13] = static_cast<uint8_t>(width >> 8);
    h[14] = static_cast<uint8_t>(height);
    h[15] = static_cast<uint8_t>(height >> 8);
    h[16] = bits;
    h[17] = topDown ? 0x28 : 0x08;
    return h;
}

// Takes the first buffer by value, so a shared header or file stays unchanged for the next use.
Bytes Append(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Computes the expected pixel word without the decoder. PackColor puts its first argument in the
// lowest byte, so {200, 100, 50, 64} gives 0x40C86432 unswapped and 0x403264C8 swapped. Without an
// alpha channel the pixel counts as opaque.
uint32_t Word(const Rgba& p, bool swap, bool alpha)
{
    uint8_t a = alpha ? p.a : 255;
    return swap ? TgaFile::PackColor(p.r, p.g, p.b, a) : TgaFile::PackColor(p.b, p.g, p.r, a);
}

TEST(TgaFile, DecodesImageMagickFixturesOfBothTypesDepthsAndOrientations)
{
    if (!ToolOnPath("convert"))
        GTEST_SKIP() << "ImageMagick is not installed";
    TemporaryFolder folder;
    Bytes raw;
    for (const auto& row : Source)
        for (const auto& p : row)
            raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
    auto rawPath = folder.path / "source.rgba";
    WriteBytes(rawPath, raw.data(), raw.size());

    // The options make the fixture, and the remaining members say what its header must then
    // contain.
    struct Case {
        const char* name;
        std::vector<std::string> options;
        uint8_t type, bits;
        bool topDown;
    } cases[] = {
        {"type 2, 32-bit, top-down", {"-compress", "None", "-orient", "TopLeft"}, 2, 32, true},
        {"type 10, 32-bit, top-down", {"-compress", "RLE", "-orient", "TopLeft"}, 10, 32, true},
        {"type 2, 24-bit, top-down", {"-alpha", "off", "-type", "TrueColor", "-compress", "None", "-orient", "TopLeft"}, 2, 24, true},
        {"type 10, 24-bit, top-down", {"-alpha", "off", "-type", "TrueColor", "-compress", "RLE", "-orient", "TopLeft"}, 10, 24, true},
        // ImageMagick records the orientation without reordering the rows, so
        // a true bottom-up file is made by flipping first.
        {"type 2, 32-bit, bottom-up", {"-flip", "-compress", "None", "-orient", "BottomLeft"}, 2, 32, false},
        {"type 10, 32-bit, bottom-up", {"-flip", "-compress", "RLE", "-orient", "BottomLeft"}, 10, 32, false},
        {"type 10, 24-bit, bottom-up", {"-flip", "-alpha", "off", "-type", "TrueColor", "-compress", "RLE", "-orient", "BottomLeft"}, 10, 24, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        auto path = folder.path / ("image" + std::to_string(index++) + ".tga");
        // The raw input has no header, so its size and depth must stand before it. The case's
        // options follow it, because they act on the loaded image.
        std::vector<std::string> args = {"convert", "-size", "5x3", "-depth", "8", "rgba:" + rawPath.string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(path.string());
        auto run = RunTool(args);
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.output;
        auto bytes = ReadBytes(path);
        ASSERT_GE(bytes.size(), 18u) << c.name;
        // Check the fixture before the decoder: if ImageMagick wrote another type, depth or
        // orientation, the test stops here instead of passing without covering the intended case.
        ASSERT_EQ(bytes[2], c.type) << c.name;
        ASSERT_EQ(bytes[16], c.bits) << c.name;
        ASSERT_EQ((bytes[17] & 0x20) != 0, c.topDown) << c.name;

        for (bool swap : {false, true}) {
            auto bitmap = TgaFile::LoadFromFile(path.string(), swap);
            ASSERT_TRUE(bitmap.has_value()) << c.name;
            ASSERT_EQ(bitmap->Width(), 5);
            ASSERT_EQ(bitmap->Height(), 3);
            // The same Source serves both orientations, because flipping the image and then
            // storing it bottom-up cancel out.
            for (int y = 0; y < 3; y++)
                for (int x = 0; x < 5; x++)
                    EXPECT_EQ(bitmap->GetPixel(x, y), Word(Source[y][x], swap, c.bits == 32))
                        << c.name << " swap " << swap << " at " << x << "," << y;
        }
    }
}

TEST(TgaFile, StoredByteOrderAndSwap)
{
    // TGA stores blue, green, red, alpha, so this pixel has blue 1 and red 3. Swapping puts red in
    // the lowest byte, giving 0x04010203.
    Bytes file = Append(Header(2, 1, 1, 32, true), {1, 2, 3, 4});
    EXPECT_EQ(TgaFile::LoadInternal(file, true)->GetPixel(0, 0), 0x04010203u);
    EXPECT_EQ(TgaFile::LoadInternal(file, false)->GetPixel(0, 0), 0x04030201u);
    // Only the low 8 bits of each argument count: 0x1FF becomes FF and 0x102 becomes 02, so an
    // oversized value cannot spill into its neighbour.
    EXPECT_EQ(TgaFile::PackColor(0x1FF, 0x102, 0x3, 0x4), 0x040302FFu);
}

TEST(TgaFile, RowOrderFollowsTheDescriptorBit)
{
    // Four greys numbered in file order, so the byte order within a pixel plays no part. Stored
    // bottom-up, the first two belong to row 1 and the last two to row 0.
    Bytes pixels = {1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255, 4, 4, 4, 255};
    auto bottomUp = TgaFile::LoadInternal(Append(Header(2, 2, 2, 32, false), pixels), false);
    auto topDown = TgaFile::LoadInternal(Append(Header(2, 2, 2, 32, true), pixels), false);
    ASSERT_TRUE(bottomUp && topDown);
    EXPECT_EQ(bottomUp->GetPixel(0, 1), 0xFF010101u);
    EXPECT_EQ(bottomUp->GetPixel(1, 1), 0xFF020202u);
    EXPECT_EQ(bottomUp->GetPixel(0, 0), 0xFF030303u);
    EXPECT_EQ(topDown->GetPixel(0, 0), 0xFF010101u);
    EXPECT_EQ(topDown->GetPixel(1, 1), 0xFF040404u);
}

TEST(TgaFile, RunAndRawPacketsAnIdFieldAndTwentyFourBits)
{
    // 7 pixels in a 4-wide image: a run of 4, then a raw packet of 3 that
    // continues into the second row.
    Bytes packets = {0x83, 10, 20, 30, 0x02, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0x80, 9, 9, 9};
    // In a packet byte the high bit marks a run and the low seven bits hold the count minus one:
    // 0x83 repeats a pixel 4 times, 0x02 announces 3 raw pixels, and 0x80 is a run of 1 that fills
    // the eighth place. The 73 id bytes must be skipped without touching the picture.
    Bytes withId = Append(Header(10, 4, 2, 24, true, 73), Bytes(73, 0xEE));
    auto plain = TgaFile::LoadInternal(Append(Header(10, 4, 2, 24, true), packets), false);
    auto identified = TgaFile::LoadInternal(Append(withId, packets), false);
    ASSERT_TRUE(plain && identified);
    EXPECT_EQ(plain->Data(), identified->Data());
    for (int x = 0; x < 4; x++)
        EXPECT_EQ(plain->GetPixel(x, 0), 0xFF1E140Au);
    // The run ended exactly at the row end, so the raw packet starts at the left of row 1.
    EXPECT_EQ(plain->GetPixel(0, 1), 0xFF010101u);
    EXPECT_EQ(plain->GetPixel(2, 1), 0xFF030303u);
    EXPECT_EQ(plain->GetPixel(3, 1), 0xFF090909u);
}

TEST(TgaFile, DamagedOrForgedFilesGiveNoBitmap)
{
    Bytes good = Append(Header(2, 2, 1, 32, true), Bytes(8, 7));
    // The intact 26 bytes must load, or the shortened copies below would prove nothing.
    ASSERT_TRUE(TgaFile::LoadInternal(good, false));
    // Each file is meant to break one rule. 0x82 and the raw 0x02 both bring 3 pixels to an image
    // of 2, while the single 0x80 covers one pixel and leaves no byte for the next packet. The
    // negative height comes with data for 3 rows and the 16-bit file with more than enough, so
    // neither can fail for missing bytes. The huge claims would need over 4 GB.
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"header cut", Bytes(good.begin(), good.begin() + 17)},
        {"pixels cut", Bytes(good.begin(), good.end() - 1)},
        {"id field past the end", Append(Header(2, 1, 1, 32, true, 200), Bytes(4, 1))},
        {"run past the last row", Append(Header(10, 2, 1, 24, true), {0x82, 1, 2, 3})},
        {"raw packet past the last row", Append(Header(10, 2, 1, 24, true), {0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
        {"packet byte missing", Append(Header(10, 2, 1, 24, true), {0x80, 1, 2, 3})},
        {"zero width", Header(2, 0, 5, 32, true)},
        {"negative height", Append(Header(2, 1, -3, 32, true), Bytes(12, 1))},
        {"16-bit", Append(Header(2, 1, 1, 16, true), Bytes(4, 1))},
        // 32767 x 32767 pixels claimed by a file of a few bytes.
        {"huge claim, raw", Append(Header(2, 32767, 32767, 32, true), Bytes(64, 1))},
        {"huge claim, run-length", Append(Header(10, 32767, 32767, 32, true), {0xFF, 1, 2, 3, 4})},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(TgaFile::LoadInternal(c.file, false).has_value()) << c.name;
    // A missing file or resource gives an empty result as well, not an exception.
    EXPECT_FALSE(TgaFile::LoadFromFile("/nonexistent/image.tga", false).has_value());
    EXPECT_FALSE(TgaFile::LoadFromResource("OstraStudio.Resources.Images.NoSuchImage.tga", true).has_value());
    EXPECT_FALSE(TgaFile::GetResourceImageSize("OstraStudio.Resources.Images.NoSuchImage.tga").has_value());
}

TEST(TgaFile, BilinearResizeTruncatesAndRepeatsEdges)
{
    // With one source pixel all the neighbours used for blending are that pixel, so the colour
    // must come through unchanged, alpha included.
    SimpleBitmap one(1, 1);
    one.SetPixel(0, 0, 0x80402010u);
    auto doubled = SimpleBitmap::Resize(one, 2, 2);
    for (uint32_t p : doubled.Data())
        EXPECT_EQ(p, 0x80402010u);

    SimpleBitmap ramp(2, 1);
    ramp.SetPixel(0, 0, 0xFF000000u);
    ramp.SetPixel(1, 0, 0xFFFFFFFFu);
    auto wide = SimpleBitmap::Resize(ramp, 4, 1);
    // Target x reads the source at x / 2. Position 0.5 blends 0 and 255 to 127.5, which truncates
    // to 7F where rounding would give 80. Position 1.5 has no right neighbour, so the edge repeats
    // and stays white.
    const uint32_t expected[] = {0xFF000000u, 0xFF7F7F7Fu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    for (int x = 0; x < 4; x++)
        EXPECT_EQ(wide.GetPixel(x, 0), expected[x]) << x;

    // Reads past the right and bottom edges repeat the edge.
    EXPECT_EQ(ramp.GetPixel(5, 3), 0xFFFFFFFFu);
}

} // namespace
} // namespace ostra
