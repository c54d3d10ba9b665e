/*
 * Pairs a square one-channel texture with a packer of the same size, so a packed position is also
 * the texel position to upload to.
 */
#include "render/text/GlyphCache.h"

#include "render/GraphicsBase.h"

namespace ostra {

GlyphCache::GlyphCache(GraphicsBase& graphics, int side, int nodes) : textureSize(side), graphics(&graphics)
{
    texture = graphics.CreateTexture(side, side, TextureFormat::R, false);
    pack = Stb::InitPackRect(side, side, nodes);
}

GlyphCache::~GlyphCache() { Dispose(); }

bool GlyphCache::Allocate(std::span<const uint8_t> bitmap, int w, int h, float& u0, float& v0, float& u1, float& v1)
{
    u0 = v0 = u1 = v1 = 0.0f;
    // The count is never reset: the eleventh failure closes the texture, even to glyphs small
    // enough to fit.
    if (!pack || numFailedAllocations > kMaxFailedAllocations)
        return false;
    int x = 0, y = 0;
    const int widths[] = {w}, heights[] = {h};
    if (!Stb::PackRects(pack, widths, heights, std::span<int>(&x, 1), std::span<int>(&y, 1))) {
        numFailedAllocations++;
        return false;
    }
    graphics->UpdateTexture(texture, x, y, w, h, bitmap);
    const float s = float(textureSize);
    // In a texture of side 1024, x 64 and w 16 give 0.0625 to 0.078125.
    u0 = float(x) / s;
    v0 = float(y) / s;
    u1 = float(x + w) / s;
    v1 = float(y + h) / s;
    return true;
}

void GlyphCache::Dispose()
{
    if (texture != 0)
        graphics->DeleteTexture(texture);
    // Clearing both members makes a second Dispose do nothing.
    texture = 0;
    if (pack)
        Stb::FreePackRect(pack);
    pack = nullptr;
}

} // namespace ostra
