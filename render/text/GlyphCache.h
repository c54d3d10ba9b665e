#pragma once
// One glyph texture: rasterised glyphs are packed into it edge to edge until
// its packer has failed more than ten times.
#include <cstdint>
#include <span>

#include "render/text/Stb.h"

namespace ostra {

class GraphicsBase;

class GlyphCache {
public:
    static constexpr int kMaxFailedAllocations = 10;

    GlyphCache(GraphicsBase& graphics, int side, int nodes);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    int TextureId() const { return texture; }
    int TextureSize() const { return textureSize; }
    // Places and uploads a w x h bitmap; false (and zero coordinates) when
    // it has no room.
    bool Allocate(std::span<const uint8_t> bitmap, int w, int h, float& u0, float& v0, float& u1, float& v1);
    void Dispose();

private:
    Stb::PackHandle* pack = nullptr;
    int texture = 0;
    int textureSize = 0;
    int numFailedAllocations = 0;
    GraphicsBase* graphics;
};

} // namespace ostra
