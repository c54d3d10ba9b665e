/*
 * Checks how piano-roll patterns become thumbnails packed into 512 by 512 atlas textures. The
 * fixture's graphics double records the backend operations and keeps the uploaded pixels, so a
 * test can count draws as well as look at the picture. A cache test begins with Update, which sets
 * the row height and counts a frame, then asks GetOrAddPattern for a texture and its coordinates.
 * CacheRow, which hands out the spans within one atlas row, is also tested alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <map>
#include <vector>

#include "editors/sequencer/PatternBitmapCache.h"
#include "model/project/Project.h"
#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/Song.h"
#include "model/song/Track.h"
#include "render/DpiScaling.h"
#include "render/Texture.h"
#include "support/RecordingGraphics.h"

namespace ostra::testing {
namespace {

// Keeps the pixels of every RGBA upload, per texture, so that thumbnails can
// be read back the way the GPU would hold them.
class PixelSinkGraphics : public RecordingGraphics {
public:
    using RecordingGraphics::RecordingGraphics;
    using RecordingGraphics::UpdateTexture;

    // Copies the block into a full-size image of the texture at (x, y), so later uploads land
    // beside earlier ones. The base call keeps the operation in the recording, where Count looks
    // for it. The block has to lie inside the square.
    void UpdateTexture(int id, int x, int y, int width, int height, std::span<const uint32_t> rgba) override
    {
        RecordingGraphics::UpdateTexture(id, x, y, width, height, rgba);
        std::vector<uint32_t>& texels = textures[id];
        texels.resize(size_t(PatternBitmapCache::PatternCacheTextureSize) * PatternBitmapCache::PatternCacheTextureSize);
        // The source has a stride of width, the target one of the atlas size: for a block 16 wide
        // at (0, 31), source index 16 goes to texel 32 * 512.
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                texels[size_t(y + row) * PatternBitmapCache::PatternCacheTextureSize + size_t(x + column)] =
                    rgba[size_t(row) * size_t(width) + size_t(column)];
    }
    // An id that never had an RGBA upload makes at() throw, so a wrong texture fails the test
    // instead of reading as blank.
    uint32_t Pixel(int id, int x, int y) const
    {
        return textures.at(id)[size_t(y) * PatternBitmapCache::PatternCacheTextureSize + size_t(x)];
    }
    int Count(BackendOperation operation) const
    {
        int count = 0;
        for (const RecordedOperation& recorded : Operations())
            count += recorded.operation == operation ? 1 : 0;
        return count;
    }
    // The renderer makes textures of its own; these are the thumbnail atlases.
    int CreatedAtlases() const
    {
        int count = 0;
        for (const RecordedOperation& recorded : Operations())
            count += recorded.operation == BackendOperation::CreateTexture && recorded.rect == Rectangle(0, 0, 512, 512);
        return count;
    }

    std::map<int, std::vector<uint32_t>> textures;
};

// Ticks in a bar of 4/4. A thumbnail has one pixel per 24 ticks, which makes the bar 384 / 24 = 16
// pixels wide.
constexpr int32_t Bar = 384;

class PatternBitmapCacheTest : public ::testing::Test {
protected:
    PianoRollPattern& NewPattern(std::initializer_list<std::array<int32_t, 3>> notes = {})
    {
        PianoRollPattern& pattern = *track.CreatePattern()->AsPianoRoll();
        for (const auto& [value, tick, duration] : notes)
            pattern.CreateNote(value, tick, duration);
        return pattern;
    }
    // The rows (from the top) of column x that hold a note pixel.
    std::vector<int32_t> LitRows(const Texture& texture, int32_t x, const PatternBitmapCache::TexCoords& uv) const
    {
        std::vector<int32_t> rows;
        const int32_t left = int32_t(uv.u0 * 512.0f), top = int32_t(uv.v0 * 512.0f);
        for (int32_t row = 0; row < cache.ClampedPatternCacheSizeY(); ++row)
            if (graphics.Pixel(texture.Id(), left + x, top + row) == PatternBitmapCache::NotePixel)
                rows.push_back(row);
        return rows;
    }

    // The order of these members matters: graphics is built from dpi, cache from graphics, and the
    // references below reach into project. Destruction runs the other way, so the cache goes
    // before the graphics it uses.
    DpiScaling dpi{1.0f, 1.0f};
    PixelSinkGraphics graphics{dpi};
    PatternBitmapCache cache{graphics};
    Project project{true};
    Song& song = *project.Songs()[0];
    Channel& lead = *song.CreateChannel(ChannelType::Instrument, "Lead");
    Track& track = *lead.Tracks()[0];
};

TEST_F(PatternBitmapCacheTest, NotesBecomeWhiteBarsScaledToTheLengthWithHigherNotesHigher)
{
    cache.Update(31, 1.0f);
    // Range 58..66 over 31 - 2 rows: 60 sits 7 rows up, 64 sits 22 rows up.
    PianoRollPattern& pattern = NewPattern({{60, 0, 96}, {64, 96, 96}});
    PatternBitmapCache::TexCoords uv;
    const Texture* texture = cache.GetOrAddPattern(pattern, Bar, uv);
    ASSERT_NE(texture, nullptr);
    EXPECT_FLOAT_EQ(uv.u1 - uv.u0, 16.0f / 512.0f); // a bar of 4/4 is 16 pixels wide
    EXPECT_FLOAT_EQ(uv.v1 - uv.v0, 31.0f / 512.0f);
    for (int32_t x = 0; x < 16; ++x) {
        // Rows count from the top and a note is 2 high. (60 - 58) / 8 * 29 = 7.25 gives 7 rows up,
        // so its top row is 31 - 2 - 7 = 22; 64 gives 21.75, so 22 up and top row 7. A note of 96
        // ticks covers 4 columns.
        const std::vector<int32_t> expected = x < 4 ? std::vector<int32_t>{22, 23}
                                              : x < 8 ? std::vector<int32_t>{7, 8}
                                                      : std::vector<int32_t>{};
        EXPECT_EQ(LitRows(*texture, x, uv), expected) << "column " << x;
    }
}

TEST_F(PatternBitmapCacheTest, OnePitchSitsInTheMiddleOfAWiderRangeAndNotesFromTheLengthOnAreNotDrawn)
{
    cache.Update(31, 1.0f);
    // 55..65: 14.5 rows up rounds to the even 14.
    PianoRollPattern& pattern = NewPattern({{60, 0, 96}, {60, Bar, 96}});
    PatternBitmapCache::TexCoords uv;
    const Texture* texture = cache.GetOrAddPattern(pattern, Bar, uv);
    ASSERT_NE(texture, nullptr);
    // (60 - 55) / 10 * 29 = 14.5, and 14 rows up puts the top row at 31 - 2 - 14 = 15.
    EXPECT_EQ(LitRows(*texture, 0, uv), (std::vector<int32_t>{15, 16}));
    // Column 4 is the first one past the 96-tick note. The second note begins at tick 384, just
    // outside a length of 384.
    EXPECT_EQ(LitRows(*texture, 4, uv), std::vector<int32_t>{});
    // The same pattern over two bars shows the second note too.
    texture = cache.GetOrAddPattern(pattern, 2 * Bar, uv);
    EXPECT_EQ(LitRows(*texture, 16, uv), (std::vector<int32_t>{15, 16}));
}

TEST_F(PatternBitmapCacheTest, ALengthIsDrawnOnceAndDrawnAgainOnlyAfterItsPatternIsRemoved)
{
    cache.Update(31, 1.0f);
    PianoRollPattern& pattern = NewPattern({{60, 0, 96}});
    PianoRollPattern& empty = NewPattern();
    PatternBitmapCache::TexCoords uv, again;
    const Texture* first = cache.GetOrAddPattern(pattern, Bar, uv);
    EXPECT_EQ(cache.GetOrAddPattern(pattern, Bar, again), first);
    EXPECT_FLOAT_EQ(again.u0, uv.u0);
    EXPECT_EQ(graphics.Count(BackendOperation::UpdateTextureRgba), 1);
    cache.GetOrAddPattern(pattern, 2 * Bar, uv);
    EXPECT_EQ(graphics.Count(BackendOperation::UpdateTextureRgba), 2);
    EXPECT_EQ(cache.Entries().at(pattern.Id()).size(), 2u);

    // An empty pattern keeps an entry without texture and uploads nothing.
    EXPECT_EQ(cache.GetOrAddPattern(empty, Bar, uv), nullptr);
    // Asked twice, since an entry without texture still has to count as found.
    EXPECT_EQ(cache.GetOrAddPattern(empty, Bar, uv), nullptr);
    EXPECT_EQ(cache.Entries().at(empty.Id()).front().textureIdx, -1);
    EXPECT_EQ(graphics.Count(BackendOperation::UpdateTextureRgba), 2);

    cache.Remove(pattern.Id());
    EXPECT_EQ(cache.Entries().count(pattern.Id()), 0u);
    // Remove drops both lengths, 16 and 32 pixels wide, and gives their spans back to the row.
    EXPECT_EQ(cache.CacheTextures()[0].rows[0].UsedEntries(), std::vector<CacheEntry>{});
    cache.GetOrAddPattern(pattern, Bar, uv);
    EXPECT_EQ(graphics.Count(BackendOperation::UpdateTextureRgba), 3);
    EXPECT_EQ(graphics.CreatedAtlases(), 1);
}

TEST_F(PatternBitmapCacheTest, ThumbnailsFillRowsFirstFitAndANewTextureOnlyWhenAllRowsAreFull)
{
    cache.Update(31, 1.0f);
    PatternBitmapCache::TexCoords uv;
    struct Case {
        int32_t width;
        int32_t texture, x, y;
    };
    // 512 / 31 = 16 rows per texture.
    std::vector<Case> cases = {{300, 0, 0, 0}, {300, 0, 0, 31}, {200, 0, 300, 0}, {12, 0, 500, 0}};
    // The second 300 does not fit in the 212 pixels left in row 0 and opens row 1 at y 31, while
    // 200 and 12 fill row 0 up to 512. Full-width thumbnails now take rows 2 to 15, which leaves a
    // gap in row 1 alone.
    for (int32_t row = 2; row < 16; ++row)
        cases.push_back({512, 0, 0, row * 31});
    cases.push_back({512, 1, 0, 0});
    // The search starts at the first texture again, so a small thumbnail still finds the gap in
    // row 1 after a second texture was made.
    cases.push_back({12, 0, 300, 31});
    for (const Case& c : cases) {
        PianoRollPattern& pattern = NewPattern({{60, 0, 96}});
        cache.GetOrAddPattern(pattern, c.width * 24, uv);
        const PatternBitmapCache::PatternCacheData& data = cache.Entries().at(pattern.Id()).front();
        EXPECT_EQ(data.textureIdx, c.texture) << c.width;
        EXPECT_EQ(data.rect, Rectangle(c.x, c.y, c.width, 31)) << c.width;
    }
    EXPECT_EQ(graphics.CreatedAtlases(), 2);
}

TEST_F(PatternBitmapCacheTest, TallRowsAreDrawnFromHalvedBitmapsAndANewHeightReusesTheTextures)
{
    struct Case {
        int32_t rowHeight;
        float dpiScale;
        int32_t clamped, noteSizeY;
    };
    // A height above 64 is halved until it fits: 200 becomes 100, then 50. The note height is
    // twice the scale divided by the same factor: 129 at 4.0 gives 8 / 2 = 4, and 63 at 1.25 gives
    // 2.5, which becomes 3. Neighbouring cases differ in row height, so each Update has to empty
    // the cache.
    const Case cases[] = {{31, 1.0f, 31, 2},  {64, 1.0f, 64, 2},  {65, 1.0f, 32, 1},  {200, 2.0f, 50, 1},
                          {63, 1.5f, 63, 3},  {129, 4.0f, 64, 4}, {63, 1.25f, 63, 3}};
    PatternBitmapCache::TexCoords uv;
    for (const Case& c : cases) {
        cache.Update(c.rowHeight, c.dpiScale);
        EXPECT_EQ(cache.PatternCacheSizeY(), c.rowHeight);
        EXPECT_EQ(cache.ClampedPatternCacheSizeY(), c.clamped) << c.rowHeight;
        EXPECT_EQ(cache.NoteSizeY(), c.noteSizeY) << c.rowHeight << " at " << c.dpiScale;
        EXPECT_TRUE(cache.Entries().empty());
        PianoRollPattern& pattern = NewPattern({{60, 0, 96}});
        cache.GetOrAddPattern(pattern, Bar, uv);
        const int32_t factor = c.rowHeight / c.clamped;
        // Halving an odd height drops a row: 65 gives 32 with factor 2, so v spans 32 / 512 * 64 /
        // 65. Where nothing is dropped the last quotient is 1.
        EXPECT_FLOAT_EQ(uv.v1 - uv.v0, float(c.clamped) / 512.0f * float(factor * c.clamped) / float(c.rowHeight));
        EXPECT_EQ(cache.CacheTextures().front().rows.size(), size_t(512 / c.clamped));
    }
    EXPECT_EQ(graphics.CreatedAtlases(), 1);
}

TEST_F(PatternBitmapCacheTest, AnEntryUnusedForMoreThan480FramesGoesAtTheNextCleanUp)
{
    cache.Update(31, 1.0f); // frame 1
    PianoRollPattern& kept = NewPattern({{60, 0, 96}});
    PianoRollPattern& dropped = NewPattern({{62, 0, 96}});
    PatternBitmapCache::TexCoords uv;
    for (int32_t frame = 2; frame <= 720; ++frame) {
        cache.Update(31, 1.0f);
        if (frame == 239)
            cache.GetOrAddPattern(dropped, Bar, uv);
        if (frame == 240)
            cache.GetOrAddPattern(kept, Bar, uv);
        if (frame == 719) {
            // At frame 719 the older entry has reached 719 - 239 = 480 frames, which is not yet
            // past the limit.
            EXPECT_EQ(cache.Entries().size(), 2u);
        }
    }
    // At frame 720 one is 480 frames old, the other 481.
    EXPECT_EQ(cache.Entries().count(kept.Id()), 1u);
    EXPECT_EQ(cache.Entries().count(dropped.Id()), 0u);
    // The dropped pattern was added first and held 0 to 16. Its span is free again, while the kept
    // one stays at 16 and is not moved up.
    EXPECT_EQ(cache.CacheTextures()[0].rows[0].UsedEntries(), (std::vector<CacheEntry>{{16, 16}}));
}

TEST(CacheRowTest, FreeingTheMiddleOfASpanLeavesUsedSpansOnBothSidesAndFirstFitReusesTheGap)
{
    CacheRow row(512);
    EXPECT_EQ(row.Allocate(100), 0);
    EXPECT_EQ(row.Allocate(100), 100);
    EXPECT_EQ(row.Allocate(100), 200);
    EXPECT_EQ(row.UsedEntries(), (std::vector<CacheEntry>{{0, 300}}));
    row.Free(100, 100);
    EXPECT_EQ(row.UsedEntries(), (std::vector<CacheEntry>{{0, 100}, {200, 100}}));
    EXPECT_EQ(row.FreeEntries(), (std::vector<CacheEntry>{{100, 100}, {300, 212}}));
    // The gap at 100 is too small for 150, so that goes to 300 and leaves 512 - 450 = 62 at the
    // end. The next 100 fills the gap exactly, and its free entry disappears.
    EXPECT_EQ(row.Allocate(150), 300);
    EXPECT_EQ(row.Allocate(100), 100);
    EXPECT_EQ(row.FreeEntries(), (std::vector<CacheEntry>{{450, 62}}));
    EXPECT_EQ(row.Allocate(63), -1);
    // Spans sorted in out of order are not merged: (0, 100) (100, 100) (200, 250).
    EXPECT_EQ(row.UsedEntries(), (std::vector<CacheEntry>{{0, 100}, {100, 100}, {200, 250}}));
    // These frees cut (0, 100) down to (50, 50), split (200, 250) into (200, 50) and (300, 150),
    // then shorten the latter to (300, 130).
    row.Free(0, 50);   // front of a span
    row.Free(250, 50); // middle
    row.Free(430, 20); // end
    // 7 to 14 lies in the part freed above, so nothing changes and no free span is listed twice.
    row.Free(7, 7);    // not in use any more
    EXPECT_EQ(row.UsedEntries(), (std::vector<CacheEntry>{{50, 50}, {100, 100}, {200, 50}, {300, 130}}));
    EXPECT_EQ(row.FreeEntries(), (std::vector<CacheEntry>{{0, 50}, {250, 50}, {430, 20}, {450, 62}}));
}

} // namespace
} // namespace ostra::testing
