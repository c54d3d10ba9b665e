/*
 * Forwards the entry points to the animation object behind the handle and answers a null handle
 * with size 0, delay 0 or a failed advance.
 */
#include "platform/media/GifModule.h"

#include "platform/media/GifAnimation.h"

namespace ostra {

GifHandle GifOpen(const uint8_t* data, size_t length, int /*mode*/) { return GifAnimation::Open(data, length); }

int GifGetWidth(GifHandle gif) { return gif ? gif->Width() : 0; }

int GifGetHeight(GifHandle gif) { return gif ? gif->Height() : 0; }

int GifAdvanceFrame(GifHandle gif) { return gif ? static_cast<int>(gif->AdvanceFrame()) : -1; }

void GifRenderFrame(GifHandle gif, uint8_t* buffer, int stride, int bytesPerPixel)
{
    if (gif)
        gif->RenderFrame(buffer, stride, bytesPerPixel);
}

int GifGetFrameDelay(GifHandle gif) { return gif ? gif->FrameDelay() : 0; }

// The handle is the object itself, so it must not be used after this; null does nothing.
void GifClose(GifHandle gif) { delete gif; }

} // namespace ostra
