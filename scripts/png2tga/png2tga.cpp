// Build-time converter: one PNG (as rsvg-convert writes it) to a 32-bit
// run-length TGA (type 10, 8 alpha bits, top-left origin), the only image
// format the program reads.
//
//     png2tga <in.png> <out.tga>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace {

// Loads a PNG as RGBA, clears the colour of invisible pixels, encodes the rows and writes the
// whole file at once. Clearing has to come before encoding, because runs are found by comparing
// all four channels. EncodeTga writes the header, then EncodeRow appends packets to the same
// buffer row by row. Pixels stay RGBA until AppendPixel stores them as blue, green, red and alpha,
// the order TGA uses.
void AppendPixel(std::vector<uint8_t>& out, const uint8_t* rgba)
{
    out.push_back(rgba[2]);
    out.push_back(rgba[1]);
    out.push_back(rgba[0]);
    out.push_back(rgba[3]);
}

bool SamePixel(const uint8_t* a, const uint8_t* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

// Fully transparent pixels all become 0,0,0,0 so that runs of empty space
// compress into one packet whatever colour the rasteriser left behind.
void ClearTransparentColour(uint8_t* rgba, size_t pixelCount)
{
    for (size_t i = 0; i < pixelCount; i++) {
        uint8_t* p = rgba + i * 4;
        if (p[3] == 0)
            p[0] = p[1] = p[2] = 0;
    }
}

// Packets never cross a row, as most readers expect.
void EncodeRow(std::vector<uint8_t>& out, const uint8_t* row, int width)
{
    int x = 0;
    while (x < width) {
        int run = 1;
        // A packet's count field has seven bits and holds the count minus one, so 128 pixels is
        // the limit.
        while (x + run < width && run < 128 && SamePixel(row + (x + run) * 4, row + x * 4))
            run++;
        if (run > 1) {
            // The high bit marks a run packet: two equal pixels give 0x81, followed by the pixel
            // once.
            out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
            AppendPixel(out, row + x * 4);
            x += run;
            continue;
        }
        // The pixel at x is known to differ from its successor or to end the row. The literal
        // grows until the next pixel would begin a run, which is left for the next pass: A B C D D
        // gives 0x02 with A B C, then 0x81 with D.
        int literal = 1;
        while (x + literal < width && literal < 128 &&
               !(x + literal + 1 < width &&
                 SamePixel(row + (x + literal) * 4, row + (x + literal + 1) * 4)))
            literal++;
        out.push_back(static_cast<uint8_t>(literal - 1));
        for (int i = 0; i < literal; i++)
            AppendPixel(out, row + (x + i) * 4);
        x += literal;
    }
}

std::vector<uint8_t> EncodeTga(const uint8_t* rgba, int width, int height)
{
    // The fields left at zero say that there is no identification text and no colour map, so the
    // pixel packets start directly at byte 18.
    std::vector<uint8_t> out(18, 0);
    out[2] = 10;
    // Sizes are stored low byte first: a width of 300 becomes 0x2C, 0x01.
    out[12] = static_cast<uint8_t>(width & 0xFF);
    out[13] = static_cast<uint8_t>(width >> 8);
    out[14] = static_cast<uint8_t>(height & 0xFF);
    out[15] = static_cast<uint8_t>(height >> 8);
    out[16] = 32;
    // 0x20 sets the top-left origin, which matches the row order of the loop below, and 8 is the
    // number of alpha bits.
    out[17] = 0x28;
    for (int y = 0; y < height; y++)
        EncodeRow(out, rgba + static_cast<size_t>(y) * width * 4, width);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: png2tga <in.png> <out.tga>\n");
        return 2;
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 forces four channels whatever the PNG holds, which the pixel arithmetic here
    // relies on.
    uint8_t* rgba = stbi_load(argv[1], &width, &height, &channels, 4);
    if (!rgba) {
        std::fprintf(stderr, "png2tga: cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    // The header has two bytes for each dimension.
    if (width > 0xFFFF || height > 0xFFFF) {
        std::fprintf(stderr, "png2tga: %s is too large for a TGA file\n", argv[1]);
        stbi_image_free(rgba);
        return 1;
    }
    ClearTransparentColour(rgba, static_cast<size_t>(width) * height);
    std::vector<uint8_t> tga = EncodeTga(rgba, width, height);
    stbi_image_free(rgba);

    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(tga.data()), static_cast<std::streamsize>(tga.size()));
    // A failed open also ends up here, since writing to an unopened stream leaves it in the failed
    // state.
    if (!file) {
        std::fprintf(stderr, "png2tga: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
