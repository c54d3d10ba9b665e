// The glyph textures of the fonts.
#include <algorithm>

#include "render/GraphicsBase.h"
#include "render/text/GlyphCache.h"

namespace ostra {

namespace {

constexpr int kGlyphCacheSide = 512;
constexpr int kGlyphCacheNodes = 4096;

} // namespace

// Asks the existing caches in order, and only when all refuse adds a new one. The UV corners are
// filled in by whichever cache takes the glyph.
int GraphicsBase::CacheGlyph(std::span<const uint8_t> data, int w, int h, float& u0, float& v0, float& u1, float& v1)
{
    for (const auto& cache : glyphCaches)
        if (cache->Allocate(data, w, h, u0, v0, u1, v1))
            return cache->TextureId();
    int side = 1;
    // Rounds up to a power of two: a font scale of 1.5 gives 768, so side becomes 1024.
    while (side < DpiScaling::RoundToInt(double(dpi->Font() * float(kGlyphCacheSide))))
        side <<= 1;
    if (maxTextureSize > 0)
        side = std::min(side, maxTextureSize);
    auto cache = std::make_unique<GlyphCache>(*this, side, kGlyphCacheNodes);
    const bool placed = cache->Allocate(data, w, h, u0, v0, u1, v1);
    glyphCaches.push_back(std::move(cache));
    // 0 means the glyph did not fit even an empty cache.
    return placed ? glyphCaches.back()->TextureId() : 0;
}

void GraphicsBase::ClearGlyphCache()
{
    for (const auto& cache : glyphCaches)
        cache->Dispose();
    glyphCaches.clear();
}

} // namespace ostra
