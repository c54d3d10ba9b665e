#pragma once
// Thumbnails of piano-roll patterns: each pattern, at each instance length
// it is shown at, is drawn once into a small bitmap of note bars packed into
// shared 512 x 512 textures. Entries go when their pattern changes, when the
// row height changes, or when they stay unused for a while.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "editors/sequencer/PatternCacheRow.h"
#include "render/types/Rectangle.h"

namespace ostra {

class GraphicsBase;
class PianoRollPattern;
class Texture;

class PatternBitmapCache {
public:
    static constexpr int32_t MaxPatternCacheSizeX = 512;
    static constexpr int32_t MaxPatternCacheSizeY = 64;
    static constexpr int32_t CleanupFrameInterval = 240;
    static constexpr int32_t StaleEntryFrameCount = 480;
    static constexpr int32_t PatternCacheTextureSize = 512;
    static constexpr float InvPatternCacheTextureSize = 1.0f / 512.0f;
    static constexpr uint32_t NotePixel = 0xFFFFFFFFu;

    struct CacheTexture {
        std::unique_ptr<Texture> bmp;
        std::vector<CacheRow> rows;
    };
    struct PatternCacheData {
        int32_t patternLenInTicks = 0;
        int32_t textureIdx = -1;
        int32_t lastUsedFrame = 0;
        Rectangle rect;
    };
    struct TexCoords {
        float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
    };

    explicit PatternBitmapCache(GraphicsBase& graphics);
    ~PatternBitmapCache();
    PatternBitmapCache(const PatternBitmapCache&) = delete;
    PatternBitmapCache& operator=(const PatternBitmapCache&) = delete;

    // Once per frame before drawing; a new row height empties the cache.
    void Update(int32_t rowHeight, float dpiScale);
    // The texture holding the thumbnail, none when the pattern has no notes.
    const Texture* GetOrAddPattern(const PianoRollPattern& pattern, int32_t lengthInTicks, TexCoords& uv);
    void Remove(int32_t patternId);
    void Clear();

    int32_t PatternCacheSizeY() const { return desiredPatternCacheSizeY; }
    int32_t ClampedPatternCacheSizeY() const { return clampedPatternCacheSizeY; }
    int32_t NoteSizeY() const { return noteSizeY; }
    static int32_t ComputePatternSizeX(int32_t ticks);
    const std::vector<CacheTexture>& CacheTextures() const { return cacheTextures; }
    const std::map<int32_t, std::vector<PatternCacheData>>& Entries() const { return patternCache; }

private:
    void Cleanup();
    void RenderNotes(const PianoRollPattern& pattern, int32_t lengthInTicks, int32_t width);
    void DrawPatternBitmapNote(int32_t value, int32_t lo, int32_t hi, int32_t x0, int32_t x1, int32_t width);
    bool AllocateIn(int32_t textureIdx, int32_t width, Rectangle& rect);
    int32_t Allocate(int32_t width, Rectangle& rect);
    void AddTexture();
    void Free(const PatternCacheData& data);
    std::vector<CacheRow> FreshRows() const;
    TexCoords ComputeUVs(const Rectangle& rect) const;
    const Texture* TextureOf(const PatternCacheData& data) const;

    GraphicsBase& graphics;
    int32_t frameIndex = 0;
    int32_t desiredPatternCacheSizeY = -1;
    int32_t clampedPatternCacheSizeY = 1;
    int32_t noteSizeY = 2;
    float scaleFactorV = 1.0f;
    std::vector<CacheTexture> cacheTextures;
    std::map<int32_t, std::vector<PatternCacheData>> patternCache;
    std::vector<uint32_t> pixels;
};

} // namespace ostra
