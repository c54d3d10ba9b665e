#pragma once
// The program's binding to the GIF decoder: one operation per entry point,
// arguments passed through unchanged.
#include <cstddef>
#include <cstdint>

#include "platform/media/GifModule.h"

namespace ostra {

class Gif {
public:

    static GifHandle Open(const uint8_t* data, size_t length, int mode) { return GifOpen(data, length, mode); }
    static int GetWidth(GifHandle gif) { return GifGetWidth(gif); }
    static int GetHeight(GifHandle gif) { return GifGetHeight(gif); }
    static int AdvanceFrame(GifHandle gif) { return GifAdvanceFrame(gif); }
    static void RenderFrame(GifHandle gif, uint8_t* buffer, int stride, int bytesPerPixel)
    {
        GifRenderFrame(gif, buffer, stride, bytesPerPixel);
    }
    static int GetFrameDelay(GifHandle gif) { return GifGetFrameDelay(gif); }
    static void Close(GifHandle gif) { GifClose(gif); }
};

} // namespace ostra
