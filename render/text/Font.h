#pragma once
// One font style at one pixel size: glyph metrics (asked from any thread),
// rasterised glyphs (made only on the renderer's thread), measuring,
// truncating and word wrap. Every advance, kerning included, is truncated to
// whole pixels per character, here and in the text layout, so measured and
// drawn widths agree.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/text/CharInfo.h"
#include "render/text/FontCollection.h"
#include "render/types/Color.h"

namespace ostra {

class GraphicsBase;

class Font {
public:
    static constexpr char32_t MonospaceChar = U'A';

    Font(GraphicsBase& graphics, FontCollection& collection, int size);
    virtual ~Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int Size() const { return size; }
    virtual int LineHeight() const { return lineHeight; }
    virtual int ZeroHeight() const { return zeroHeight; }
    int ZeroHeightNoOffset() const { return zeroHeightNoOffset; }
    int OffsetY() const { return size - baseValue; }
    float Scale() const { return scale; }
    FontCollection* Collection() const { return collection; }

    // Unsupported characters answer as '?'.
    const CharInfo& GetCharInfo(char32_t c) const;
    float GetKerning(char32_t a, char32_t b) const
    {
        return collection ? collection->GetKerning(a, b, scale) : 0.0f;
    }
    // The advance of c followed by next (0 for none), truncated.
    int Advance(char32_t c, char32_t next, bool monospace) const;

    virtual int MeasureString(std::string_view text, bool monospace = false) const;
    bool TruncateString(std::string& text, int width, bool monospace = false) const;
    int GetNumCharactersForSize(std::string_view text, int width, Color& color, bool round, bool monospace,
                                bool markup) const;
    int GetNumCharactersForSize(std::string_view text, int width, bool round = false, bool monospace = false) const;
    // Never an empty result for a non-empty text, and at least one character
    // per line however narrow the width.
    std::vector<std::string> SplitLongString(std::string_view text, int width, bool markup = false) const;
    static bool IsMonospaceChar(char32_t) { return true; }
    void ClearCachedData();

protected:
    // Test doubles that only measure.
    Font() = default;

private:
    static constexpr char32_t kDirectChars = 256;

    CharInfo CreateCharInfo(char32_t c) const;
    void Rasterize(char32_t c, CharInfo& info) const;
    int CountCharacters(std::u32string_view text, int width, Color& color, bool round, bool monospace,
                        bool markup) const;

    GraphicsBase* graphics = nullptr;
    FontCollection* collection = nullptr;
    float scale = 0.0f;
    int size = 0;
    int baseValue = 0;
    int lineHeight = 0;
    int zeroHeight = 0;
    int zeroHeightNoOffset = 0;
    int globalOffsetY = -1;
    // Latin-1 in a table, everything else in the map (whose elements stay put).
    mutable std::array<CharInfo, kDirectChars> directInfos{};
    mutable std::array<bool, kDirectChars> directKnown{};
    mutable std::unordered_map<char32_t, CharInfo> glyphInfos;
};

} // namespace ostra
