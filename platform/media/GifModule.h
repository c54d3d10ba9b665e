#pragma once
// The GIF decoder's entry points over giflib: an opaque handle per opened
// image, frames composed as RGB and repeating after the last.
#include <cstddef>
#include <cstdint>

namespace ostra {

class GifAnimation;
using GifHandle = GifAnimation*;

// data must stay in place until GifClose. The mode argument is accepted for
// callers that pass one; every mode decodes the same way.
GifHandle GifOpen(const uint8_t* data, size_t length, int mode);
int GifGetWidth(GifHandle gif);
int GifGetHeight(GifHandle gif);
// 1 for the next frame, 0 when it started over with the first, -1 on failure.
int GifAdvanceFrame(GifHandle gif);
void GifRenderFrame(GifHandle gif, uint8_t* buffer, int stride, int bytesPerPixel);
int GifGetFrameDelay(GifHandle gif);
void GifClose(GifHandle gif);

} // namespace ostra
