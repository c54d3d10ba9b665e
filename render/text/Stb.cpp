#include "render/text/Stb.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

namespace ostra {

struct Stb::FontHandle {
    stbtt_fontinfo info;
};

struct Stb::PackHandle {
    stbrp_context context;
    std::vector<stbrp_node> nodes;
    std::vector<stbrp_rect> rects;
};

int Stb::GetFontOffsetForIndex(std::span<const uint8_t> bytes, int index)
{
    return stbtt_GetFontOffsetForIndex(bytes.data(), index);
}

Stb::FontHandle* Stb::InitFont(std::span<const uint8_t> bytes, int offset)
{
    if (offset < 0 || size_t(offset) >= bytes.size())
        return nullptr;
    auto font = std::make_unique<FontHandle>();
    if (!stbtt_InitFont(&font->info, bytes.data(), offset))
        return nullptr;
    return font.release();
}

void Stb::FreeFont(FontHandle* font) { delete font; }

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
    stbtt_GetGlyphBitmapBox(&font->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
}

void Stb::MakeGlyphBitmap(const FontHandle* font, std::span<uint8_t> output, int width, int height, int stride,
                          int glyph, float scale)
{
    if (width <= 0 || height <= 0 || stride < width || output.size() < size_t(stride) * size_t(height))
        throw std::out_of_range("glyph bitmap larger than its buffer");
    stbtt_MakeGlyphBitmap(&font->info, output.data(), width, height, stride, scale, scale, glyph);
}

int Stb::GetGlyphKernAdvance(const FontHandle* font, int glyph1, int glyph2)
{
    return stbtt_GetGlyphKernAdvance(&font->info, glyph1, glyph2);
}

Stb::PackHandle* Stb::InitPackRect(int width, int height, int nodeCount)
{
    auto pack = std::make_unique<PackHandle>();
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
    const bool all = stbrp_pack_rects(&pack->context, pack->rects.data(), int(count)) != 0;
    for (const stbrp_rect& r : pack->rects) {
        outX[size_t(r.id)] = r.was_packed ? r.x : -1;
        outY[size_t(r.id)] = r.was_packed ? r.y : -1;
    }
    return all;
}

void Stb::FreePackRect(PackHandle* pack) { delete pack; }

} // namespace ostra
