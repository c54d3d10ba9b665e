/*
 * Holds an image as one row-major array of 32-bit pixels and scales it by bilinear interpolation.
 * Resize maps each target pixel back into the source and blends the four pixels around that point,
 * relying on GetPixel to repeat the last column and row at the edges.
 */
#include "platform/media/SimpleBitmap.h"

#include <algorithm>
#include <cassert>

namespace ostra {

SimpleBitmap::SimpleBitmap(int width, int height)
    : width(std::max(width, 0)), height(std::max(height, 0)),
      data(static_cast<size_t>(this->width) * static_cast<size_t>(this->height), 0u)
{
}

uint32_t SimpleBitmap::GetPixel(int x, int y) const
{
    // Only the far edge is clamped, for Resize's neighbour one past the end; coordinates must not
    // be negative.
    x = std::min(x, width - 1);
    y = std::min(y, height - 1);
    return data[static_cast<size_t>(y) * width + x];
}

void SimpleBitmap::SetPixel(int x, int y, uint32_t pixel)
{
    assert(x >= 0 && x < width && y >= 0 && y < height);
    data[static_cast<size_t>(y) * width + x] = pixel;
}

namespace {

float Channel(uint32_t pixel, int shift) { return static_cast<float>((pixel >> shift) & 0xFF); }

} // namespace

SimpleBitmap SimpleBitmap::Resize(const SimpleBitmap& source, int newWidth, int newHeight)
{
    SimpleBitmap result(newWidth, newHeight);
    // An empty source has no pixel to clamp to, so the result stays all zero.
    if (source.width == 0 || source.height == 0)
        return result;
    float scaleX = static_cast<float>(source.width) / static_cast<float>(newWidth);
    float scaleY = static_cast<float>(source.height) / static_cast<float>(newHeight);
    for (int y = 0; y < result.height; y++) {
        float sy = scaleY * static_cast<float>(y);
        int y0 = static_cast<int>(sy);
        int y1 = static_cast<int>(sy + 1);
        float fy = sy - static_cast<float>(y0);
        for (int x = 0; x < result.width; x++) {
            // From 4 to 8 columns the scale is 0.5: x = 3 gives 1.5, an even mix of columns 1 and
            // 2.
            float sx = scaleX * static_cast<float>(x);
            int x0 = static_cast<int>(sx);
            int x1 = static_cast<int>(sx + 1);
            float fx = sx - static_cast<float>(x0);
            uint32_t p00 = source.GetPixel(x0, y0);
            uint32_t p10 = source.GetPixel(x1, y0);
            uint32_t p01 = source.GetPixel(x0, y1);
            uint32_t p11 = source.GetPixel(x1, y1);
            uint32_t pixel = 0;
            // The four bytes are blended separately so that none carries into its neighbour;
            // fractions are cut off, 127.5 becoming 127.
            for (int shift = 0; shift < 32; shift += 8) {
                float top = Channel(p00, shift) * (1 - fx) + Channel(p10, shift) * fx;
                float bottom = Channel(p01, shift) * (1 - fx) + Channel(p11, shift) * fx;
                float value = top * (1 - fy) + bottom * fy;
                pixel |= (static_cast<uint32_t>(static_cast<int>(value)) & 0xFF) << shift;
            }
            result.SetPixel(x, y, pixel);
        }
    }
    return result;
}

} // namespace ostra
