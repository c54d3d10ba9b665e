/*
 * Puts stb_truetype and stb_rect_pack behind opaque handles that the caller owns and must give
 * back to FreeFont or FreePackRect. Most calls pass straight through, but boxes and bitmaps split
 * by font type: stb handles TrueType glyphs, while CFF glyphs are read by CffOutline into
 * lastShape and drawn by GlyphRasterizer. The box and the bitmap of a CFF glyph must be derived
 * from the same shape with the same rounding, or they would not line up.
 */
#include "render/text/Stb.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "render/text/CffOutline.h"
#include "render/text/GlyphRasterizer.h"

namespace ostra {

struct Stb::FontHandle {
    stbtt_fontinfo info;
    // Outline (CFF) fonts only.
    std::unique_ptr<CffOutline> outline;
};

namespace {

// The last outline shape read on this thread. Metrics and the bitmap of a
// new glyph follow each other, and an outline font (the CJK faces) can find
// a glyph's box only by running the glyph's program, which its shape runs
// too: one run serves both.
struct ShapeCache {
    // The font's address and the glyph number are the cache key; null and -1 mean empty.
    const stbtt_fontinfo* font = nullptr;
    int glyph = -1;
    std::vector<GlyphRasterizer::Vertex> vertices;
    int count = 0;
    // The box as that run sees it: every point, control points included.
    int minX = 0, minY = 0, maxX = 0, maxY = 0;

    void Forget()
    {
        font = nullptr;
        glyph = -1;
        count = 0;
        vertices.clear();
    }
    void Load(const stbtt_fontinfo* f, const CffOutline& outline, int g)
    {
        if (font == f && glyph == g)
            return;
        font = f;
        glyph = g;
        outline.Read(g, vertices);
        count = int(vertices.size());
        minX = minY = maxX = maxY = 0;
        for (int i = 0; i < count; i++) {
            const GlyphRasterizer::Vertex& v = vertices[size_t(i)];
            // The first point sets the box instead of widening it from zero; otherwise an outline
            // spanning x 50 to 400 would get minX 0.
            Track(v.x, v.y, i == 0);
            // A curve stays within the hull of its control points, so counting them gives a box
            // that is at times too large but never too small. With ends at y 0 and both controls
            // at 100, the curve peaks at 75 and maxY is 100.
            if (v.type == STBTT_vcubic) {
                Track(v.cx, v.cy, false);
                Track(v.cx1, v.cy1, false);
            }
        }
    }
    void Track(int x, int y, bool first)
    {
        minX = first ? x : std::min(minX, x);
        minY = first ? y : std::min(minY, y);
        maxX = first ? x : std::max(maxX, x);
        maxY = first ? y : std::max(maxY, y);
    }
};

// Both are changed by the calls that use them and have no lock, hence one of each per thread.
thread_local ShapeCache lastShape;
thread_local GlyphRasterizer rasterizer;

// stb fills in the cff table only for fonts without TrueType outlines.
bool IsOutlineFont(const stbtt_fontinfo& info) { return info.cff.size != 0; }

} // namespace

// The context keeps pointers into nodes, so that vector must not be resized after InitPackRect.
// The rects are only working space for PackRects.
struct Stb::PackHandle {
    stbrp_context context;
    std::vector<stbrp_node> nodes;
    std::vector<stbrp_rect> rects;
};

int Stb::GetFontOffsetForIndex(std::span<const uint8_t> bytes, int index)
{
    return stbtt_GetFontOffsetForIndex(bytes.data(), index);
}

// stb keeps a pointer to the bytes and copies nothing, so they must outlive the handle.
Stb::FontHandle* Stb::InitFont(std::span<const uint8_t> bytes, int offset)
{
    if (offset < 0 || size_t(offset) >= bytes.size())
        return nullptr;
    auto font = std::make_unique<FontHandle>();
    if (!stbtt_InitFont(&font->info, bytes.data(), offset))
        return nullptr;
    if (IsOutlineFont(font->info))
        font->outline = std::make_unique<CffOutline>(font->info);
    return font.release();
}

void Stb::FreeFont(FontHandle* font)
{
    // A later font could be allocated at the same address, and Load would then take the old shape
    // for its own.
    if (font && lastShape.font == &font->info)
        lastShape.Forget();
    delete font;
}

float Stb::ScaleForMappingEmToPixels(const FontHandle* font, float pixels)
{
    return stbtt_ScaleForMappingEmToPixels(&font->info, pixels);
}

void Stb::GetFontVMetrics(const FontHandle* font, int& ascent, int& descent, int& lineGap)
{
    stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &lineGap);
}

void Stb::GetGlyphHMetrics(const FontHandle* font, int glyph, int& advanceWidth, int& leftSideBearing)
{
    stbtt_GetGlyphHMetrics(&font->info, glyph, &advanceWidth, &leftSideBearing);
}

void Stb::GetGlyphBitmapBox(const FontHandle* font, int glyph, float scale, int& x0, int& y0, int& x1, int& y1)
{
    if (!IsOutlineFont(font->info)) {
        stbtt_GetGlyphBitmapBox(&font->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
        return;
    }
    lastShape.Load(&font->info, *font->outline, glyph);
    // A glyph without points, such as a space, gets an empty box.
    if (lastShape.count <= 0) {
        x0 = y0 = x1 = y1 = 0;
        return;
    }
    // Font y runs upwards and bitmap y downwards, so maxY gives the top. At scale 0.02, x 30 to
    // 470 and y -10 to 730 become x 0 to 10 and y -15 to 1: 10 by 16 pixels, rounded outwards.
    x0 = int(std::floor(float(lastShape.minX) * scale));
    y0 = int(std::floor(float(-lastShape.maxY) * scale));
    x1 = int(std::ceil(float(lastShape.maxX) * scale));
    y1 = int(std::ceil(float(-lastShape.minY) * scale));
}

void Stb::MakeGlyphBitmap(const FontHandle* font, std::span<uint8_t> output, int width, int height, int stride,
                          int glyph, float scale)
{
    // stb gets only a raw pointer and cannot check the buffer's length itself.
    if (width <= 0 || height <= 0 || stride < width || output.size() < size_t(stride) * size_t(height))
        throw std::out_of_range("glyph bitmap larger than its buffer");
    if (!IsOutlineFont(font->info)) {
        stbtt_MakeGlyphBitmap(&font->info, output.data(), width, height, stride, scale, scale, glyph);
        return;
    }
    lastShape.Load(&font->info, *font->outline, glyph);
    // Nothing is written in this case, so the buffer keeps what the caller put there.
    if (lastShape.count <= 0)
        return;
    // Same rounding as in GetGlyphBitmapBox, from which the caller took the size; a different
    // corner would shift the glyph within its bitmap.
    const int x0 = int(std::floor(float(lastShape.minX) * scale));
    const int y0 = int(std::floor(float(-lastShape.maxY) * scale));
    // Our own coverage rasteriser: the outline lies inside the box (which
    // holds every control point), the bitmap is the module's to within
    // rounding, in a fraction of its time.
    rasterizer.Rasterize(lastShape.vertices, scale, x0, y0, output, width, height, stride);
}

// The result is in font units; the caller scales it.
int Stb::GetGlyphKernAdvance(const FontHandle* font, int glyph1, int glyph2)
{
    return stbtt_GetGlyphKernAdvance(&font->info, glyph1, glyph2);
}

Stb::PackHandle* Stb::InitPackRect(int width, int height, int nodeCount)
{
    auto pack = std::make_unique<PackHandle>();
    // At least one node, because stb writes to the first even when none were asked for.
    pack->nodes.resize(size_t(std::max(nodeCount, 1)));
    stbrp_init_target(&pack->context, width, height, pack->nodes.data(), int(pack->nodes.size()));
    return pack.release();
}

bool Stb::PackRects(PackHandle* pack, std::span<const int> widths, std::span<const int> heights, std::span<int> outX,
                    std::span<int> outY)
{
    const size_t count = widths.size();
    if (heights.size() != count || outX.size() < count || outY.size() < count)
        throw std::invalid_argument("rectangle lists of different lengths");
    pack->rects.resize(count);
    for (size_t i = 0; i < count; i++)
        pack->rects[i] = stbrp_rect{int(i), widths[i], heights[i], 0, 0, 0};
    // False means that at least one rectangle found no room; the others are placed and keep their
    // space.
    const bool all = stbrp_pack_rects(&pack->context, pack->rects.data(), int(count)) != 0;
    for (const stbrp_rect& r : pack->rects) {
        // The id is the input index, so results match the input whatever order stb leaves the
        // rectangles in; -1 marks one that did not fit.
        outX[size_t(r.id)] = r.was_packed ? r.x : -1;
        outY[size_t(r.id)] = r.was_packed ? r.y : -1;
    }
    return all;
}

void Stb::FreePackRect(PackHandle* pack) { delete pack; }

} // namespace ostra
