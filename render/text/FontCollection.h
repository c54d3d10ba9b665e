#pragma once
// The font files of one list (regular or bold), loaded on first use, and the
// glyph dictionary that says which file draws each character, so Latin and
// CJK text mix in one string without any fallback search.
#include <array>
#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/text/Stb.h"

namespace ostra {

// A file of the embedded fonts and the face of it to use.
struct FontListEntry {
    std::string file;
    int face = 0;
};

class FontCollection {
    static constexpr int kAsciiKernSide = 128;
    static constexpr int16_t kKernUnknown = INT16_MIN;

public:
    static constexpr std::string_view kResourcePrefix = "OstraStudio.Resources.Fonts.";
    static constexpr std::string_view kGlyphDictionaryName = "OstraStudio.Resources.Fonts.GlyphDictionary.bin";
    static constexpr int kFontCount = 5;

    static const std::vector<FontListEntry>& FontListRegular();
    static const std::vector<FontListEntry>& FontListBold();

    explicit FontCollection(std::vector<FontListEntry> list);
    ~FontCollection();
    FontCollection(const FontCollection&) = delete;
    FontCollection& operator=(const FontCollection&) = delete;

    // The font's handle, loading it on first use; null when it cannot load.
    const Stb::FontHandle* GetFontData(int index);
    // Unloads every font from that index on.
    void ReleaseFontData(int firstIndex);
    bool IsLoaded(int index) const { return fontData[size_t(index)].handle != nullptr; }
    int FontCount() const { return int(fontData.size()); }

    // The glyph of c and the font that draws it; -1 and -1 when unsupported.
    int GetGlyphIndex(char32_t c, int& fontIndex) const;
    // False, with c replaced by '?', when c is unsupported.
    bool EnsureCharValid(char32_t& c) const;
    float GetFontScale(float pixelSize);

    bool GetCharacterVerticalMetrics(char32_t c, int& ascent, int& descent, int& lineGap);
    // Advance and bearing in font units; the bitmap box in pixels at scale.
    bool GetCharacterMetrics(char32_t c, float scale, int& advance, int& leftSideBearing, int& x0, int& y0, int& x1,
                             int& y1);
    // 8-bit coverage of c at scale; empty for a glyph without pixels. A
    // negative width or height is taken from the glyph's box.
    std::vector<uint8_t> RasterizeCharacter(char32_t c, float scale, int& width, int& height);
    float GetKerning(char32_t a, char32_t b, float scale)
    {
        // Inline for the common pair of two known ASCII characters.
        if (a < kAsciiKernSide && b < kAsciiKernSide) {
            const int16_t cached = asciiKerning[size_t(b) * kAsciiKernSide + a];
            if (cached != kKernUnknown)
                return float(cached) * scale;
        }
        return GetKerningSlow(a, b, scale);
    }

    void Dispose() { ReleaseFontData(0); }

private:
    struct FontData {
        FontListEntry entry;
        Stb::FontHandle* handle = nullptr;
        // The embedded file: its bytes live for the whole process, so the
        // handle's pointers into them stay valid.
        std::span<const uint8_t> info;
    };
    struct GlyphEntry {
        uint16_t glyph = 0xFFFF;
        uint8_t font = 255;
    };

    void LoadGlyphDictionary();
    float GetKerningSlow(char32_t a, char32_t b, float scale);
    int RawKerning(char32_t a, char32_t b);

    std::vector<FontData> fontData;
    std::vector<GlyphEntry> glyphDictionary;
    // Unscaled kern advances by (b << 16 | a); the ASCII pairs in a table.
    std::unordered_map<uint32_t, int> kerningPairs;
    std::vector<int16_t> asciiKerning;
};

} // namespace ostra
