#include "platform/media/GifAnimation.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace ostra {

namespace {

int ReadFromMemory(GifFileType* file, GifByteType* target, int count)
{
    auto* source = static_cast<GifAnimation::Source*>(file->UserData);
    size_t n = std::min(static_cast<size_t>(std::max(count, 0)), source->length - source->position);
    std::memcpy(target, source->data + source->position, n);
    source->position += n;
    return static_cast<int>(n);
}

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

// Row order of an interlaced image: every 8th row from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1.
std::vector<int> RowOrder(int rows, bool interlaced)
{
    std::vector<int> order;
    order.reserve(rows);
    if (!interlaced) {
        for (int y = 0; y < rows; y++)
            order.push_back(y);
        return order;
    }
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; pass++)
        for (int y = starts[pass]; y < rows; y += steps[pass])
            order.push_back(y);
    return order;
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
    if (!animation->Rewind()) {
        delete animation;
        return nullptr;
    }
    return animation;
}

bool GifAnimation::Rewind()
{
    if (file)
        DGifCloseFile(file, nullptr);
    source.position = 0;
    file = DGifOpen(&source, ReadFromMemory, nullptr);
    if (!file)
        return false;
    size_t pixels = static_cast<size_t>(file->SWidth) * static_cast<size_t>(file->SHeight);
    size_t limit = std::max(MinCanvasPixelLimit, source.length * MaxCanvasPixelsPerInputByte);
    if (file->SWidth <= 0 || file->SHeight <= 0 || pixels > limit) {
        DGifCloseFile(file, nullptr);
        file = nullptr;
        return false;
    }
    width = file->SWidth;
    height = file->SHeight;
    const ColorMapObject* map = file->SColorMap;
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
    if (!Rewind() || !hadFrames || !DecodeNextFrame())
        return AdvanceResult::Failed;
    return AdvanceResult::Restarted;
}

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
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) {
                    transparent = gcb.TransparentColor;
                    nextDisposal = gcb.DisposalMode;
                    delay = gcb.DelayTime;
                }
            }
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
        ApplyDisposal();
        if (!DecodeImage(transparent, nextDisposal))
            return false;
        disposal = nextDisposal;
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
    if (image.Width <= 0 || image.Height <= 0)
        return SkipImageData(file);

    const ColorMapObject* map = image.ColorMap ? image.ColorMap : file->SColorMap;
    line.resize(static_cast<size_t>(image.Width));
    for (int row : RowOrder(image.Height, image.Interlace)) {
        if (DGifGetLine(file, line.data(), image.Width) != GIF_OK)
            return false;
        int y = image.Top + row;
        if (y < 0 || y >= height)
            continue;
        for (int i = 0; i < image.Width; i++) {
            int x = image.Left + i;
            int index = line[i];
            if (x < 0 || x >= width || index == transparent)
                continue;
            uint8_t* pixel = &canvas[(static_cast<size_t>(y) * width + x) * 3];
            if (map && index < map->ColorCount) {
                pixel[0] = map->Colors[index].Red;
                pixel[1] = map->Colors[index].Green;
                pixel[2] = map->Colors[index].Blue;
            } else {
                pixel[0] = pixel[1] = pixel[2] = 0;
            }
        }
    }
    return true;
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
    int x0 = std::clamp(left, 0, width), x1 = std::clamp(left + w, 0, width);
    int y0 = std::clamp(top, 0, height), y1 = std::clamp(top + h, 0, height);
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            std::memcpy(&canvas[(static_cast<size_t>(y) * width + x) * 3], background, 3);
}

void GifAnimation::RenderFrame(uint8_t* buffer, int stride, int bytesPerPixel) const
{
    if (!buffer || bytesPerPixel < 3 || stride < width * bytesPerPixel)
        return;
    for (int y = 0; y < height; y++) {
        uint8_t* row = buffer + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; x++)
            std::memcpy(row + static_cast<size_t>(x) * bytesPerPixel, &canvas[(static_cast<size_t>(y) * width + x) * 3], 3);
    }
}

} // namespace ostra
