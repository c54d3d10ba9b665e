// Frames decoded by the animation against giflib's own whole-file decoder:
// files that giflib's encoder writes at every colour depth, with noise (short
// codes), flat areas (long strings that fill the code table and force clear
// codes), odd widths (strings that run across rows), interlacing, frames
// partly off the canvas and transparency. Damaged code streams fail the
// frame without reading past the input.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <array>
#include <functional>
#include <vector>

#include "platform/media/Gif.h"

namespace ostra {
namespace {

using Bytes = std::vector<uint8_t>;

// One second frame to encode. The index function takes frame coordinates, not canvas ones, and may
// return any non-negative value, because Encode reduces it modulo the palette size. The
// transparent member is a palette index or NO_TRANSPARENT_COLOR.
struct FrameCase {
    const char* name;
    int bitsPerPixel;
    int left, top, width, height;
    bool interlaced;
    int transparent;
    std::function<int(int x, int y)> index;
};

// Encode declares this size, and ReferenceFrames and Render both size their buffers by it, so the
// two sides compare 61 * 37 * 3 = 6771 bytes.
constexpr int CanvasWidth = 61, CanvasHeight = 37;

// giflib's write callback. It reports the full length as written, since giflib takes a shorter
// count as a write error.
int Append(GifFileType* file, const GifByteType* data, int length)
{
    auto* out = static_cast<Bytes*>(file->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// giflib's read callback over a buffer and a position kept in the pair. Near the end it hands out
// only what is left: at position 8 of 10 bytes, a request for 5 copies 2 and returns 2.
int ReadBytes(GifFileType* file, GifByteType* target, int count)
{
    auto* source = static_cast<std::pair<const Bytes*, size_t>*>(file->UserData);
    const size_t n = std::min(size_t(count), source->first->size() - source->second);
    std::copy_n(source->first->data() + source->second, n, target);
    source->second += n;
    return int(n);
}

// Maps storage order to picture rows. Nine interlaced rows are stored as 0, 8, then 4, then 2, 6,
// then 1, 3, 5, 7; without interlacing a single pass yields 0 to 8 in order.
std::vector<int> StoredRowOrder(int rows, bool interlaced)
{
    std::vector<int> order;
    const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < (interlaced ? 4 : 1); pass++)
        for (int y = interlaced ? starts[pass] : 0; y < rows; y += interlaced ? steps[pass] : 1)
            order.push_back(y);
    return order;
}

// A full-canvas first frame of index (x + y) % colours, then the case's frame.
Bytes Encode(const FrameCase& c)
{
    const int colours = 1 << c.bitsPerPixel;
    std::vector<GifColorType> palette(static_cast<size_t>(colours));
    // The green value 255 - i differs for each of up to 256 entries, so a wrongly decoded index
    // shows up as a wrong colour.
    for (int i = 0; i < colours; i++)
        palette[size_t(i)] = GifColorType{GifByteType(i * 37), GifByteType(255 - i), GifByteType(i * 11 + 5)};
    ColorMapObject* map = GifMakeMapObject(colours, palette.data());
    Bytes out;
    int error = 0;
    GifFileType* file = EGifOpen(&out, Append, &error);
    // The version must be set before the screen descriptor, because that call writes the file
    // signature. The extension further down needs GIF89a.
    EGifSetGifVersion(file, true);
    EGifPutScreenDesc(file, CanvasWidth, CanvasHeight, c.bitsPerPixel, 0, map);
    std::vector<GifPixelType> row(size_t(std::max(CanvasWidth, c.width)));

    EGifPutImageDesc(file, 0, 0, CanvasWidth, CanvasHeight, false, nullptr);
    for (int y = 0; y < CanvasHeight; y++) {
        for (int x = 0; x < CanvasWidth; x++)
            row[size_t(x)] = GifPixelType((x + y) % colours);
        EGifPutLine(file, row.data(), CanvasWidth);
    }

    // Zeroed fields mean no delay and no disposal request, so the second frame is simply drawn
    // over the first. The extension has to come before the image descriptor, as it applies to the
    // next image in the file.
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = c.transparent;
    GifByteType extension[4];
    EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, int(EGifGCBToExtension(&gcb, extension)), extension);
    EGifPutImageDesc(file, c.left, c.top, c.width, c.height, c.interlaced, nullptr);
    // giflib writes lines in the order it is given them and only flags the image as interlaced, so
    // the reordering happens here. The index function still gets the picture row, which keeps the
    // image the same with or without interlacing.
    for (int y : StoredRowOrder(c.height, c.interlaced)) {
        for (int x = 0; x < c.width; x++)
            row[size_t(x)] = GifPixelType(c.index(x, y) % colours);
        EGifPutLine(file, row.data(), c.width);
    }
    // Closing writes the trailer through Append, so the output is complete only after this call.
    EGifCloseFile(file, &error);
    GifFreeMapObject(map);
    return out;
}

// The canvas after each frame, composed from giflib's own decoded rasters.
std::vector<Bytes> ReferenceFrames(const Bytes& gif)
{
    std::pair<const Bytes*, size_t> source{&gif, 0};
    int error = 0;
    GifFileType* file = DGifOpen(&source, ReadBytes, &error);
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(DGifSlurp(file), GIF_OK);
    // Starts black and is carried from frame to frame. No disposal is applied, which is enough
    // because Encode never asks for one.
    Bytes canvas(size_t(CanvasWidth) * CanvasHeight * 3, 0);
    std::vector<Bytes> frames;
    for (int f = 0; f < file->ImageCount; f++) {
        const SavedImage& image = file->SavedImages[f];
        GraphicsControlBlock gcb{};
        // The first frame has no graphics control extension, so it is drawn with no transparent
        // index.
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(file, f, &gcb);
        // The global map is enough here, since Encode passes no local maps.
        const ColorMapObject* map = file->SColorMap;
        // DGifSlurp has already put interlaced rows back into picture order, so y is a picture row
        // here.
        for (int y = 0; y < image.ImageDesc.Height; y++)
            for (int x = 0; x < image.ImageDesc.Width; x++) {
                const int cx = image.ImageDesc.Left + x, cy = image.ImageDesc.Top + y;
                const int index = image.RasterBits[size_t(y) * image.ImageDesc.Width + x];
                // Parts beyond the canvas are dropped. The 23 x 17 frame at (50, 30) keeps 11
                // columns and 7 rows, 77 of its 391 pixels. Transparent pixels leave the earlier
                // colour in place.
                if (cx >= CanvasWidth || cy >= CanvasHeight || index == gcb.TransparentColor)
                    continue;
                uint8_t* pixel = &canvas[(size_t(cy) * CanvasWidth + cx) * 3];
                pixel[0] = map->Colors[index].Red;
                pixel[1] = map->Colors[index].Green;
                pixel[2] = map->Colors[index].Blue;
            }
        frames.push_back(canvas);
    }
    DGifCloseFile(file, &error);
    return frames;
}

// The 0xCD fill makes pixels that RenderFrame leaves unwritten differ from most expected colours.
// Rows are tightly packed, 61 * 3 = 183 bytes apart.
Bytes Render(GifHandle gif)
{
    Bytes pixels(size_t(CanvasWidth) * CanvasHeight * 3, 0xCD);
    Gif::RenderFrame(gif, pixels.data(), CanvasWidth * 3, 3);
    return pixels;
}

// A hash of the position instead of a random generator, so each run encodes the same pixels. The
// arithmetic is unsigned, so overflow wraps in a defined way.
uint32_t Noise(int x, int y)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

TEST(GifAnimationDecode, FramesMatchGiflibsOwnDecoder)
{
    // The mask keeps the value between 0 and 255; a negative one would survive the modulo in
    // Encode as a negative index.
    const auto noise = [](int x, int y) { return int(Noise(x, y) & 0xFF); };
    // Tiles of 20 x 9 pixels that alternate between index 0 and 1, whatever the colour depth.
    const auto flat = [](int x, int y) { return (x / 20 + y / 9) & 1; };
    // Slanted stripes. On the full canvas the largest value is (60 * 3 + 36 * 7) / 5 = 86, so the
    // 7 bit case never wraps.
    const auto bands = [](int x, int y) { return (x * 3 + y * 7) / 5; };
    const FrameCase cases[] = {
        {"noise 8 bit", 8, 0, 0, CanvasWidth, CanvasHeight, false, NO_TRANSPARENT_COLOR, noise},
        {"noise 1 bit", 1, 0, 0, CanvasWidth, CanvasHeight, false, NO_TRANSPARENT_COLOR, noise},
        {"noise 2 bit", 2, 3, 1, 40, 30, false, NO_TRANSPARENT_COLOR, noise},
        {"noise 5 bit interlaced", 5, 0, 0, CanvasWidth, CanvasHeight, true, NO_TRANSPARENT_COLOR, noise},
        {"flat 8 bit", 8, 0, 0, CanvasWidth, CanvasHeight, false, NO_TRANSPARENT_COLOR, flat},
        {"flat 3 bit interlaced", 3, 0, 0, CanvasWidth, CanvasHeight, true, NO_TRANSPARENT_COLOR, flat},
        {"bands 7 bit", 7, 0, 0, CanvasWidth, CanvasHeight, false, NO_TRANSPARENT_COLOR, bands},
        {"partly off the canvas", 8, 50, 30, 23, 17, false, NO_TRANSPARENT_COLOR, bands},
        {"one column", 4, 60, 0, 1, 37, false, NO_TRANSPARENT_COLOR, noise},
        {"transparent index", 4, 5, 5, 33, 21, false, 3, noise},
        {"transparent index interlaced", 8, 0, 0, CanvasWidth, CanvasHeight, true, 0, flat},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes gif = Encode(c);
        const std::vector<Bytes> expected = ReferenceFrames(gif);
        ASSERT_EQ(expected.size(), 2u);
        GifHandle handle = Gif::Open(gif.data(), gif.size(), 1);
        ASSERT_NE(handle, nullptr);
        // The second pass covers the loop. Going back to the first frame returns 0, while the
        // other advances, including the very first, return 1.
        for (int pass = 0; pass < 2; pass++)
            for (size_t f = 0; f < expected.size(); f++) {
                EXPECT_EQ(Gif::AdvanceFrame(handle), pass > 0 && f == 0 ? 0 : 1);
                EXPECT_TRUE(Render(handle) == expected[f]) << "pass " << pass << " frame " << f;
            }
        Gif::Close(handle);
    }
}

// A code-size byte and one data block right after the second frame's
// descriptor; returns the offset of that data block's length byte.
size_t SecondImageData(const Bytes& gif)
{
    size_t position = 0;
    int images = 0;
    // Screen descriptor and global colour map.
    position = 13 + (gif[10] & 0x80 ? 3u << ((gif[10] & 7) + 1) : 0);
    while (position < gif.size()) {
        if (gif[position] == 0x21) {
            // Step over the introducer and label, then from length byte to length byte until the
            // zero that ends the chain.
            position += 2;
            while (gif[position] != 0)
                position += gif[position] + 1u;
            position++;
        } else if (gif[position] == 0x2C) {
            // The descriptor is 10 bytes with its separator, which leaves the position on the
            // code-size byte. This holds only without a local colour map, and Encode writes none.
            position += 10;
            if (++images == 2)
                return position + 1;
            position++;
            while (gif[position] != 0)
                position += gif[position] + 1u;
            position++;
        } else {
            break;
        }
    }
    // Zero means there was no second image; it cannot be a real data offset because the header
    // comes first.
    return 0;
}

TEST(GifAnimationDecode, DamagedCodesFailTheFrameAndTheAnimationStartsOver)
{
    const FrameCase c{"noise", 8, 0, 0, CanvasWidth, CanvasHeight, false, NO_TRANSPARENT_COLOR,
                      [](int x, int y) { return int(Noise(x, y) & 0xFF); }};
    const Bytes good = Encode(c);
    const std::vector<Bytes> expected = ReferenceFrames(good);
    const size_t block = SecondImageData(good);
    ASSERT_GT(block, 0u);

    // The edits lie in the second frame's data, so the first frame stays decodable. Codes for
    // 8-bit pixels start 9 bits wide, lowest bit first, so two 0xFF bytes make the first code 511,
    // while the fresh table ends at 257. A zero written over the next block's length turns it into
    // the terminator. Cutting at block + 100 leaves 99 data bytes.
    struct Damage {
        const char* name;
        std::function<void(Bytes&)> apply;
    } damages[] = {
        // A code far beyond the table right at the start.
        {"unknown code", [&](Bytes& g) { g[block + 1] = 0xFF, g[block + 2] = 0xFF; }},
        // Codes of the first block only, then the end of the image.
        {"too few codes", [&](Bytes& g) { g[block + 1 + g[block]] = 0; }},
        // An end-of-information code before the last pixel.
        {"early end", [&](Bytes& g) { g[block + 1] = 0x01, g[block + 2] = 0x02 | (g[block + 2] & 0xFC); }},
        // The file stops in the middle of the image.
        {"truncated file", [&](Bytes& g) { g.resize(block + 100); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        Bytes gif = good;
        d.apply(gif);
        GifHandle handle = Gif::Open(gif.data(), gif.size(), 1);
        // Open is expected to accept each damaged file; the failure surfaces only when the second
        // frame is decoded.
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(Gif::AdvanceFrame(handle), 1);
        EXPECT_TRUE(Render(handle) == expected[0]);
        // The damaged frame fails, so the first frame comes again.
        EXPECT_EQ(Gif::AdvanceFrame(handle), 0);
        // Rendering after the failure must give the clean first frame, with nothing left from a
        // partly decoded second one.
        EXPECT_TRUE(Render(handle) == expected[0]);
        Gif::Close(handle);
    }
}

} // namespace
} // namespace ostra
