/*
 * Drives giflib record by record and keeps one RGB canvas that successive frames are drawn onto.
 * AdvanceFrame asks DecodeNextFrame for the next image; that first carries out what the previous
 * frame wanted done with its area, then has DecodeImage unpack the colour indices and compose them
 * row by row. At the end of the data, or at damage, Rewind reopens the stream and resets the
 * canvas. RenderFrame only copies the canvas, so it can be called repeatedly between advances.
 */
#include "platform/media/GifAnimation.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace ostra {

namespace {

// The callback through which giflib pulls its input. Near the end it hands over fewer bytes than
// asked, and giflib takes the short count as a read error.
int ReadFromMemory(GifFileType* file, GifByteType* target, int count)
{
    auto* source = static_cast<GifAnimation::Source*>(file->UserData);
    size_t n = std::min(static_cast<size_t>(std::max(count, 0)), source->length - source->position);
    std::memcpy(target, source->data + source->position, n);
    source->position += n;
    return static_cast<int>(n);
}

// Reads an image's data without decoding it. The sub-blocks have to be consumed, or the next
// record type would be read from the middle of them.
bool SkipImageData(GifFileType* file)
{
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(file, &codeSize, &block) != GIF_OK)
        return false;
    while (block) {
        if (DGifGetCodeNext(file, &block) != GIF_OK)
            return false;
    }
    return true;
}

// Collects an image's data sub-blocks into one run of codes, followed by
// the zero bytes the LZW reader may look at beyond the end.
bool ReadImageCodes(GifFileType* file, std::vector<uint8_t>& codes, int& minimumCodeSize)
{
    codes.clear();
    GifByteType* block = nullptr;
    if (DGifGetCode(file, &minimumCodeSize, &block) != GIF_OK)
        return false;
    while (block) {
        // The first byte of a sub-block is its length: 3, a, b, c adds a, b and c.
        codes.insert(codes.end(), block + 1, block + 1 + block[0]);
        if (DGifGetCodeNext(file, &block) != GIF_OK)
            return false;
    }
    codes.insert(codes.end(), 8, 0);
    return true;
}

// Calls visit(streamRow, canvasRow) in the order the rows are stored: an
// interlaced image holds every 8th row from 0, every 8th from 4, every 4th
// from 2, then every 2nd from 1.
template <typename Visit>
bool ForEachStoredRow(int rows, bool interlaced, Visit visit)
{
    if (!interlaced) {
        for (int y = 0; y < rows; y++)
            if (!visit(y))
                return false;
        return true;
    }
    // With 10 rows the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; pass++)
        for (int y = starts[pass]; y < rows; y += steps[pass])
            if (!visit(y))
                return false;
    return true;
}

} // namespace

GifAnimation::GifAnimation(const uint8_t* data, size_t length) : source{data, length, 0} {}

GifAnimation::~GifAnimation()
{
    if (file)
        DGifCloseFile(file, nullptr);
}

GifAnimation* GifAnimation::Open(const uint8_t* data, size_t length)
{
    if (!data || length == 0)
        return nullptr;
    auto* animation = new GifAnimation(data, length);
    // The constructor opens nothing; Rewind does the first opening and checks the header. On
    // success the caller owns the object.
    if (!animation->Rewind()) {
        delete animation;
        return nullptr;
    }
    return animation;
}

// Starts from the first byte again. The giflib handle is read forward only, so it is closed and a
// new one opened. After a failure file is null, which AdvanceFrame and the destructor test for.
bool GifAnimation::Rewind()
{
    if (file)
        DGifCloseFile(file, nullptr);
    source.position = 0;
    file = DGifOpen(&source, ReadFromMemory, nullptr);
    if (!file)
        return false;
    size_t pixels = static_cast<size_t>(file->SWidth) * static_cast<size_t>(file->SHeight);
    // The limit grows with the input but has a floor: 50 bytes would give 51200 pixels and get
    // 65536, while 100 bytes get 102400. It is checked before the canvas is allocated, so a tiny
    // file cannot claim a huge one.
    size_t limit = std::max(MinCanvasPixelLimit, source.length * MaxCanvasPixelsPerInputByte);
    if (file->SWidth <= 0 || file->SHeight <= 0 || pixels > limit) {
        DGifCloseFile(file, nullptr);
        file = nullptr;
        return false;
    }
    width = file->SWidth;
    height = file->SHeight;
    const ColorMapObject* map = file->SColorMap;
    // Without a global colour map, or with an index outside it, the background stays black.
    if (map && file->SBackGroundColor >= 0 && file->SBackGroundColor < map->ColorCount) {
        const GifColorType& c = map->Colors[file->SBackGroundColor];
        background[0] = c.Red;
        background[1] = c.Green;
        background[2] = c.Blue;
    }
    canvas.resize(pixels * 3);
    FillBackground(0, 0, width, height);
    disposal = DISPOSAL_UNSPECIFIED;
    framesThisPass = 0;
    return true;
}

GifAnimation::AdvanceResult GifAnimation::AdvanceFrame()
{
    if (file && DecodeNextFrame())
        return AdvanceResult::Next;
    // After the last frame (or a damaged one) the animation starts over; a
    // file that never gave a frame stays on its background.
    bool hadFrames = framesThisPass > 0;
    // hadFrames is taken before Rewind, which sets the counter back to 0. The canvas is reset even
    // when Failed is returned, so a half-drawn damaged frame does not stay on it.
    if (!Rewind() || !hadFrames || !DecodeNextFrame())
        return AdvanceResult::Failed;
    return AdvanceResult::Restarted;
}

// Walks the records up to and including the next image. The control values are locals, so they
// apply to this image and do not carry over to a later one. The end marker and damage both return
// false; AdvanceFrame treats them alike.
bool GifAnimation::DecodeNextFrame()
{
    int transparent = NO_TRANSPARENT_COLOR;
    int nextDisposal = DISPOSAL_UNSPECIFIED;
    int delay = 0;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(file, &record) != GIF_OK)
            return false;
        if (record == TERMINATE_RECORD_TYPE)
            return false;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(file, &code, &block) != GIF_OK)
                return false;
            // An extension without data gives a null block, and block[0] is the length of the data
            // that follows.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) {
                    transparent = gcb.TransparentColor;
                    nextDisposal = gcb.DisposalMode;
                    delay = gcb.DelayTime;
                }
            }
            // The remaining sub-blocks are consumed so that the next record type is read from the
            // right place.
            while (block) {
                if (DGifGetExtensionNext(file, &block) != GIF_OK)
                    return false;
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(file) != GIF_OK)
            return false;
        // Done only now that another image has been found, so the previous frame stays visible
        // until then. It must precede DecodeImage, which overwrites the frame rectangle and
        // perhaps the saved canvas this step uses.
        ApplyDisposal();
        if (!DecodeImage(transparent, nextDisposal))
            return false;
        disposal = nextDisposal;
        // The file counts in hundredths of a second: 7 becomes 70 ms.
        delayMilliseconds = delay * 10;
        framesThisPass++;
        return true;
    }
}

bool GifAnimation::DecodeImage(int transparent, int ownDisposal)
{
    const GifImageDesc& image = file->Image;
    frameLeft = image.Left;
    frameTop = image.Top;
    frameWidth = image.Width;
    frameHeight = image.Height;
    // A frame to be undone afterwards needs the canvas as it was before it.
    if (ownDisposal == DISPOSE_PREVIOUS)
        saved = canvas;
    // An image without area still counts as a frame, but its data has to be passed over.
    if (image.Width <= 0 || image.Height <= 0)
        return SkipImageData(file);

    int minimumCodeSize = 0;
    if (!ReadImageCodes(file, codes, minimumCodeSize) || !lzw.Begin(codes, minimumCodeSize))
        return false;
    // The image's own colour map takes precedence over the global one.
    BuildColourTable(image.ColorMap ? image.ColorMap : file->SColorMap, transparent);

    // Only the part of each row that lies on the canvas is composed.
    const int from = std::clamp(-image.Left, 0, image.Width);
    // On a canvas 100 wide, an image 50 wide at left 80 gives from 0 and to 20. One that starts at
    // 120 gives to 0, and no row is composed.
    const int to = std::clamp(width - image.Left, from, image.Width);
    // The LZW reader may write up to Spare bytes past the row, so the buffer is longer than the
    // span it is given.
    line.resize(static_cast<size_t>(image.Width) + GifAnimationLzw::Spare);
    const std::span<uint8_t> indices(line.data(), static_cast<size_t>(image.Width));
    return ForEachStoredRow(image.Height, image.Interlace, [&](int row) {
        // Rows outside the canvas are decoded too: the codes run on from row to row, so skipping
        // one would shift those after it.
        if (!lzw.Read(indices))
            return false;
        const int y = image.Top + row;
        if (y >= 0 && y < height && from < to)
            ComposeRow(&canvas[(static_cast<size_t>(y) * width + image.Left + from) * 3], line.data() + from, to - from);
        return true;
    });
}

void GifAnimation::BuildColourTable(const ColorMapObject* map, int transparent)
{
    const int count = map ? std::min(map->ColorCount, 256) : 0;
    for (int i = 0; i < 256; i++) {
        // Indices past the colour map draw black.
        const GifColorType c = i < count ? map->Colors[i] : GifColorType{0, 0, 0};
        // Red 255, green 128, blue 0 gives 0x000080FF, which lies in little-endian memory as FF 80
        // 00 00. Its first three bytes are thus a canvas pixel.
        colours[i] = uint32_t(c.Red) | uint32_t(c.Green) << 8 | uint32_t(c.Blue) << 16;
    }
    // -1 equals no index, so ComposeRow then takes its faster path.
    transparentIndex = transparent >= 0 && transparent < 256 ? transparent : -1;
}

// count must be at least 1, because the last pixel is written separately; DecodeImage calls this
// only when from < to.
void GifAnimation::ComposeRow(uint8_t* target, const uint8_t* indices, int count)
{
    // Transparent pixels keep what the canvas holds. Three bytes are stored here, as a fourth
    // would damage a neighbour that may itself be transparent.
    if (transparentIndex >= 0) {
        for (int i = 0; i < count; i++)
            if (indices[i] != transparentIndex)
                std::memcpy(target + static_cast<size_t>(i) * 3, &colours[indices[i]], 3);
        return;
    }
    // Four bytes per pixel, each store's spare byte overwritten by the next
    // pixel; the last pixel takes exactly three, so nothing past the row
    // changes.
    for (int i = 0; i + 1 < count; i++)
        std::memcpy(target + static_cast<size_t>(i) * 3, &colours[indices[i]], 4);
    std::memcpy(target + static_cast<size_t>(count - 1) * 3, &colours[indices[count - 1]], 3);
}

void GifAnimation::ApplyDisposal()
{
    if (disposal == DISPOSE_BACKGROUND)
        FillBackground(frameLeft, frameTop, frameWidth, frameHeight);
    else if (disposal == DISPOSE_PREVIOUS && saved.size() == canvas.size())
        canvas = saved;
    disposal = DISPOSAL_UNSPECIFIED;
}

void GifAnimation::FillBackground(int left, int top, int w, int h)
{
    // Frames may reach past the canvas: at width 100, left 90 and w 20 fill columns 90 to 99.
    int x0 = std::clamp(left, 0, width), x1 = std::clamp(left + w, 0, width);
    int y0 = std::clamp(top, 0, height), y1 = std::clamp(top + h, 0, height);
    if (x0 >= x1 || y0 >= y1)
        return;
    // The first row pixel by pixel, the others copies of it.
    uint8_t* first = &canvas[(static_cast<size_t>(y0) * width + x0) * 3];
    for (int x = x0; x < x1; x++)
        std::memcpy(first + static_cast<size_t>(x - x0) * 3, background, 3);
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * 3;
    for (int y = y0 + 1; y < y1; y++)
        std::memcpy(&canvas[(static_cast<size_t>(y) * width + x0) * 3], first, rowBytes);
}

void GifAnimation::RenderFrame(uint8_t* buffer, int stride, int bytesPerPixel) const
{
    // A buffer whose rows cannot hold the canvas is left untouched: width 100 at 4 bytes per pixel
    // needs a stride of at least 400.
    if (!buffer || bytesPerPixel < 3 || stride < width * bytesPerPixel)
        return;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; y++) {
        uint8_t* row = buffer + static_cast<size_t>(y) * stride;
        if (bytesPerPixel == 3) {
            std::memcpy(row, &canvas[y * rowBytes], rowBytes);
            continue;
        }
        for (int x = 0; x < width; x++)
            std::memcpy(row + static_cast<size_t>(x) * bytesPerPixel, &canvas[(static_cast<size_t>(y) * width + x) * 3], 3);
    }
}

} // namespace ostra
