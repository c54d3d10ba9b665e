/*
 * Draws the notes of patterns into small bitmaps packed into shared textures, and reuses each one
 * while the same pattern and length are asked for. Update sets the bitmap height and counts
 * frames; GetOrAddPattern looks up an entry or draws, places and uploads a new one. Each texture
 * is divided into rows of the current bitmap height, so a new height empties the whole cache.
 * Entries refer to their texture by index, which stays valid because textures are only appended
 * here.
 */
#include "editors/sequencer/PatternBitmapCache.h"

#include <algorithm>
#include <cmath>

#include "model/song/Note.h"
#include "model/song/PianoRollPattern.h"
#include "render/GraphicsBase.h"
#include "render/Texture.h"

namespace ostra {

PatternBitmapCache::PatternBitmapCache(GraphicsBase& graphics) : graphics(graphics) {}

// The textures are not deleted here: at shutdown the renderer goes before
// the controls, and its context takes the textures with it.
PatternBitmapCache::~PatternBitmapCache() = default;

// One pixel stands for 24 ticks up to the maximum width, so 240 ticks give 10 pixels.
int32_t PatternBitmapCache::ComputePatternSizeX(int32_t ticks) { return std::min(ticks / 24, MaxPatternCacheSizeX); }

void PatternBitmapCache::Update(int32_t rowHeight, float dpiScale)
{
    ++frameIndex;
    if (rowHeight == desiredPatternCacheSizeY) {
        Cleanup();
        return;
    }
    noteSizeY = int32_t(std::round(2.0f * dpiScale));
    desiredPatternCacheSizeY = clampedPatternCacheSizeY = rowHeight;
    int32_t factor = 1;
    // Halves the height until it fits, and the note bars with it, though never below one pixel. If
    // the limit were 64, a row of 150 would become 75, then 37, with factor 4.
    while (clampedPatternCacheSizeY > MaxPatternCacheSizeY) {
        clampedPatternCacheSizeY /= 2;
        noteSizeY = std::max(noteSizeY / 2, 1);
        factor *= 2;
    }
    // Makes up for what the halving rounds away: in that case 4 * 37 / 150 trims the v range to
    // about 0.987 of the bitmap.
    scaleFactorV = float(factor * clampedPatternCacheSizeY) / float(rowHeight);
    // Must come after the new height is stored, since the fresh rows are cut to it.
    Clear();
}

void PatternBitmapCache::Cleanup()
{
    if (frameIndex % CleanupFrameInterval != 0)
        return;
    for (auto it = patternCache.begin(); it != patternCache.end();) {
        std::vector<PatternCacheData>& entries = it->second;
        // Walks backwards so that erasing an entry does not shift those still to be visited. Its
        // space is freed first, because that needs the entry's rectangle.
        for (size_t i = entries.size(); i-- > 0;) {
            if (frameIndex - entries[i].lastUsedFrame <= StaleEntryFrameCount)
                continue;
            Free(entries[i]);
            entries.erase(entries.begin() + std::ptrdiff_t(i));
        }
        it = entries.empty() ? patternCache.erase(it) : std::next(it);
    }
}

const Texture* PatternBitmapCache::GetOrAddPattern(const PianoRollPattern& pattern, int32_t lengthInTicks,
                                                   TexCoords& uv)
{
    std::vector<PatternCacheData>& entries = patternCache[pattern.Id()];
    // Only the id and the length are compared. An edited pattern therefore keeps its old bitmap
    // until its entry is dropped, for instance through Remove.
    for (PatternCacheData& data : entries)
        if (data.patternLenInTicks == lengthInTicks) {
            data.lastUsedFrame = frameIndex;
            uv = ComputeUVs(data.rect);
            return TextureOf(data);
        }

    PatternCacheData data;
    data.patternLenInTicks = lengthInTicks;
    data.lastUsedFrame = frameIndex;
    int32_t lowest = 0, highest = 0;
    // A pattern without notes or length gets no space in a texture. Its entry is stored all the
    // same, so the next call finds it at once.
    if (lengthInTicks > 0 && pattern.GetMinMaxNoteValue(lowest, highest)) {
        const int32_t width = ComputePatternSizeX(lengthInTicks);
        RenderNotes(pattern, lengthInTicks, width);
        data.textureIdx = Allocate(width, data.rect);
        // Taken only after Allocate, which may append a texture and move the vector's elements.
        const CacheTexture& texture = cacheTextures[size_t(data.textureIdx)];
        graphics.UpdateTexture(texture.bmp->Id(), data.rect.x, data.rect.y, width, clampedPatternCacheSizeY,
                               std::span<const uint32_t>(pixels));
    }
    entries.push_back(data);
    uv = ComputeUVs(data.rect);
    return TextureOf(data);
}

void PatternBitmapCache::RenderNotes(const PianoRollPattern& pattern, int32_t lengthInTicks, int32_t width)
{
    // The buffer is shared by all bitmaps, so it is resized and zeroed to clear the previous
    // pattern.
    pixels.assign(size_t(width) * size_t(clampedPatternCacheSizeY), 0u);
    int32_t lowest = 0, highest = 0;
    pattern.GetMinMaxNoteValue(lowest, highest);
    // A single pitch gets a wider range so that its bar sits in the middle.
    const int32_t flat = lowest == highest ? 1 : 0;
    // Leaves two semitones of margin on each side. Pitches 60 to 72 give 58 to 74; a lone 60 gives
    // 55 to 65 and lands exactly halfway.
    const int32_t lo = std::max(lowest - 2 - 3 * flat, 12);
    const int32_t hi = std::min(highest + 2 + 3 * flat, 119);
    const float ticksToPixels = float(width) / float(lengthInTicks);
    for (const auto& note : pattern.Notes()) {
        // Stopping here relies on the notes being in tick order.
        if (note->Tick() >= lengthInTicks)
            break;
        const int32_t x0 = std::min(int32_t(ticksToPixels * float(note->Tick())), width);
        // Rounding the length up keeps short notes visible. At 24 ticks per pixel, a note at tick
        // 30 lasting 12 ticks covers column 1 up to, but not including, 2.
        const int32_t x1 = std::min(int32_t(std::ceil(ticksToPixels * float(note->Duration()))) + x0, width);
        DrawPatternBitmapNote(note->Value(), lo, hi, x0, x1, width);
    }
}

void PatternBitmapCache::DrawPatternBitmapNote(int32_t value, int32_t lo, int32_t hi, int32_t x0, int32_t x1,
                                               int32_t width)
{
    const int32_t height = clampedPatternCacheSizeY;
    // Scales the pitch to a distance from the bottom, then flips it, as row 0 is the top. With
    // height 40, bars of 2 and a range of 58 to 74, pitch 60 gives 4.75, rounded to 5, and fills
    // rows 33 and 34.
    const float position = float(value - lo) / float(hi - lo) * float(height - noteSizeY);
    const int32_t e = std::min(int32_t(std::nearbyint(position)), height - noteSizeY);
    const int32_t top = std::max(height - e - noteSizeY, 0);
    const int32_t bottom = std::min(height - e, height);
    for (int32_t row = top; row < bottom; ++row)
        for (int32_t column = std::max(x0, 0); column < x1; ++column)
            pixels[size_t(row) * size_t(width) + size_t(column)] = NotePixel;
}

int32_t PatternBitmapCache::Allocate(int32_t width, Rectangle& rect)
{
    // The first texture with room wins, and a new one is added only when all are full. The second
    // AllocateIn is not checked, so the width must fit an empty row.
    for (size_t i = 0; i < cacheTextures.size(); ++i)
        if (AllocateIn(int32_t(i), width, rect))
            return int32_t(i);
    AddTexture();
    const int32_t last = int32_t(cacheTextures.size()) - 1;
    AllocateIn(last, width, rect);
    return last;
}

bool PatternBitmapCache::AllocateIn(int32_t textureIdx, int32_t width, Rectangle& rect)
{
    std::vector<CacheRow>& rows = cacheTextures[size_t(textureIdx)].rows;
    for (size_t row = 0; row < rows.size(); ++row) {
        const int32_t x = rows[row].Allocate(width);
        if (x >= 0) {
            // The row's index times the height gives y, which Free divides back to find the row.
            rect = Rectangle(x, int32_t(row) * clampedPatternCacheSizeY, width, clampedPatternCacheSizeY);
            return true;
        }
    }
    return false;
}

void PatternBitmapCache::AddTexture()
{
    CacheTexture texture;
    texture.bmp = graphics.CreateEmptyTexture(PatternCacheTextureSize, PatternCacheTextureSize, TextureFormat::Rgba,
                                              false);
    texture.rows = FreshRows();
    cacheTextures.push_back(std::move(texture));
}

std::vector<CacheRow> PatternBitmapCache::FreshRows() const
{
    return std::vector<CacheRow>(size_t(PatternCacheTextureSize / clampedPatternCacheSizeY),
                                 CacheRow(PatternCacheTextureSize));
}

void PatternBitmapCache::Free(const PatternCacheData& data)
{
    if (data.textureIdx < 0)
        return;
    CacheTexture& texture = cacheTextures[size_t(data.textureIdx)];
    // Finds the right row only while the height is the one the entry was placed with; Update keeps
    // this true by clearing on each change.
    texture.rows[size_t(data.rect.y / clampedPatternCacheSizeY)].Free(data.rect.x, data.rect.width);
}

void PatternBitmapCache::Remove(int32_t patternId)
{
    auto it = patternCache.find(patternId);
    if (it == patternCache.end())
        return;
    for (const PatternCacheData& data : it->second)
        Free(data);
    patternCache.erase(it);
}

void PatternBitmapCache::Clear()
{
    // The textures themselves stay for reuse; only the entries and the record of occupied space
    // are reset.
    patternCache.clear();
    for (CacheTexture& texture : cacheTextures)
        texture.rows = FreshRows();
}

PatternBitmapCache::TexCoords PatternBitmapCache::ComputeUVs(const Rectangle& rect) const
{
    TexCoords uv;
    uv.u0 = float(rect.x) * InvPatternCacheTextureSize;
    uv.v0 = float(rect.y) * InvPatternCacheTextureSize;
    uv.u1 = uv.u0 + float(rect.width) * InvPatternCacheTextureSize;
    uv.v1 = uv.v0 + float(clampedPatternCacheSizeY) * InvPatternCacheTextureSize * scaleFactorV;
    return uv;
}

const Texture* PatternBitmapCache::TextureOf(const PatternCacheData& data) const
{
    // Null tells the caller that the pattern has no bitmap to draw.
    return data.textureIdx < 0 ? nullptr : cacheTextures[size_t(data.textureIdx)].bmp.get();
}

} // namespace ostra
