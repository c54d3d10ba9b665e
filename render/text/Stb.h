#pragma once
// The font module: TrueType parsing, glyph rasterising and rectangle packing
// of Debian's stb_truetype and stb_rect_pack, behind the twelve operations
// the fonts use. Handles are opaque; a font handle keeps pointing into the
// file's bytes, which must outlive it.
#include <cstdint>
#include <span>

namespace ostra {

class Stb {
public:
    struct FontHandle;
    struct PackHandle;

    // Byte offset of face `index` of a file (a collection holds several), or
    // -1 when it has no such face.
    static int GetFontOffsetForIndex(std::span<const uint8_t> bytes, int index);
    // Null when the bytes are no font.
    static FontHandle* InitFont(std::span<const uint8_t> bytes, int offset);
    static void FreeFont(FontHandle* font);
    static float ScaleForMappingEmToPixels(const FontHandle* font, float pixels);
    static void GetFontVMetrics(const FontHandle* font, int& ascent, int& descent, int& lineGap);
    static void GetGlyphHMetrics(const FontHandle* font, int glyph, int& advanceWidth, int& leftSideBearing);
    static void GetGlyphBitmapBox(const FontHandle* font, int glyph, float scale, int& x0, int& y0, int& x1, int& y1);
    static void MakeGlyphBitmap(const FontHandle* font, std::span<uint8_t> output, int width, int height, int stride,
                                int glyph, float scale);
    static int GetGlyphKernAdvance(const FontHandle* font, int glyph1, int glyph2);

    static PackHandle* InitPackRect(int width, int height, int nodeCount);
    // True when every rectangle was placed.
    static bool PackRects(PackHandle* pack, std::span<const int> widths, std::span<const int> heights,
                          std::span<int> outX, std::span<int> outY);
    static void FreePackRect(PackHandle* pack);
};

} // namespace ostra
