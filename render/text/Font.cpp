/*
 * Turns the collection's font-unit metrics into pixel metrics for one size, caches them per
 * character, and builds measuring and line breaking on top. GetCharInfo is the centre: it fills an
 * entry on first use and adds the bitmap once it is called on the renderer's thread. The measuring
 * methods walk decoded characters with a pen moved by Advance, and SplitLongString repeats
 * CountCharacters on what remains of the text. The constructor must set the scale and baseline
 * before it asks for its first character.
 */
#include "render/text/Font.h"

#include <cmath>

#include "render/GraphicsBase.h"
#include "render/text/ColorTag.h"
#include "render/text/FontCollection.h"
#include "render/text/Utf8.h"

namespace ostra {

namespace {

// Static, so the reference GetCharInfo returns for a font without a collection stays valid.
const CharInfo kNoCharInfo{};

bool IsWhitespace(char32_t c) { return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x3000; }

} // namespace

Font::Font(GraphicsBase& graphics, FontCollection& collection, int size)
    : graphics(&graphics), collection(&collection), size(size)
{
    scale = collection.GetFontScale(float(size));
    int ascent = 0, descent = 0, lineGap = 0;
    if (collection.GetCharacterVerticalMetrics(U'0', ascent, descent, lineGap)) {
        baseValue = int(float(ascent) * scale);
        lineHeight = int(float(ascent - descent + lineGap) * scale);
    } else {
        baseValue = lineHeight = -1;
    }
    // Comes last because CreateCharInfo uses scale and baseValue.
    const CharInfo& zero = GetCharInfo(U'0');
    zeroHeight = zero.yoffset + zero.height;
    zeroHeightNoOffset = zero.height;
}

CharInfo Font::CreateCharInfo(char32_t c) const
{
    CharInfo info;
    int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (collection->GetCharacterMetrics(c, scale, advance, bearing, x0, y0, x1, y1)) {
        info.xadvance = float(advance) * scale;
        info.width = x1 - x0;
        info.height = y1 - y0;
        info.xoffset = x0;
        // Moves y0 from the baseline to the top of the line: baseline 12, y0 -9 and offset -1 give
        // 2.
        info.yoffset = baseValue + y0 + globalOffsetY;
    }
    return info;
}

void Font::Rasterize(char32_t c, CharInfo& info) const
{
    int w = info.width, h = info.height;
    const std::vector<uint8_t> bitmap = collection->RasterizeCharacter(c, scale, w, h);
    if (!bitmap.empty())
        info.texture = graphics->CacheGlyph(bitmap, w, h, info.u0, info.v0, info.u1, info.v1);
    // Set even when there is no bitmap, so a space is not rasterised again on each lookup.
    info.rasterized = true;
}

const CharInfo& Font::GetCharInfo(char32_t c) const
{
    // Only supported characters are ever known in the table.
    if (c < kDirectChars && directKnown[c] && directInfos[c].rasterized)
        return directInfos[c];
    if (!collection)
        return kNoCharInfo;
    collection->EnsureCharValid(c);
    CharInfo* info = nullptr;
    if (c < kDirectChars) {
        info = &directInfos[c];
        if (!directKnown[c]) {
            *info = CreateCharInfo(c);
            directKnown[c] = true;
        }
    } else {
        auto it = glyphInfos.find(c);
        // References into an unordered_map survive later insertions, so callers may hold an entry
        // while others are added.
        if (it == glyphInfos.end())
            it = glyphInfos.emplace(c, CreateCharInfo(c)).first;
        info = &it->second;
    }
    // On another thread the entry is returned with metrics alone; a later call on the renderer's
    // thread adds the bitmap.
    if (!info->rasterized && graphics->OwnedByCurrentThread())
        Rasterize(c, *info);
    return *info;
}

int Font::Advance(char32_t c, char32_t next, bool monospace) const
{
    if (monospace)
        return int(GetCharInfo(MonospaceChar).xadvance);
    // Kerning joins the advance before the cut: 7.6 - 0.8 gives 6. Monospace text uses the advance
    // of 'A' throughout and has no kerning.
    const float kerning = next != 0 ? GetKerning(c, next) : 0.0f;
    return int(GetCharInfo(c).xadvance + kerning);
}

int Font::MeasureString(std::string_view text, bool monospace) const
{
    if (text.empty())
        return 0;
    int width = 0;
    size_t i = 0;
    char32_t c = Utf8::Next(text, i);
    for (;;) {
        // Checked before reading ahead, because the look-ahead for kerning moves i past the next
        // character.
        const bool last = i >= text.size();
        const char32_t next = last ? 0 : Utf8::Next(text, i);
        width += Advance(c, next, monospace);
        if (last)
            return width;
        c = next;
    }
}

bool Font::TruncateString(std::string& text, int width, bool monospace) const
{
    std::u32string chars;
    Utf8::Decode(text, chars);
    int pen = 0;
    for (size_t i = 0; i < chars.size(); i++) {
        const CharInfo& info = GetCharInfo(chars[i]);
        // A glyph whose right edge just reaches the width is already cut, and whitespace before
        // the cut goes too. CountCharacters, by contrast, accepts an exact fit.
        if (pen + info.xoffset + info.width >= width) {
            while (i > 0 && IsWhitespace(chars[i - 1]))
                i--;
            text = Utf8::Encode(std::u32string_view(chars).substr(0, i));
            return true;
        }
        pen += Advance(chars[i], i + 1 < chars.size() ? chars[i + 1] : 0, monospace);
    }
    return false;
}

int Font::CountCharacters(std::u32string_view text, int width, Color& color, bool round, bool monospace,
                          bool markup) const
{
    int pen = 0, extent = 0;
    color = Color();
    for (size_t i = 0; i < text.size(); i++) {
        const char32_t c = text[i];
        if (markup) {
            Color tag;
            if (ColorTag::Read(text, i, tag)) {
                color = tag;
                // The loop's own increment supplies the last step, so the whole tag is passed
                // without moving the pen.
                i += ColorTag::kLength - 1;
                continue;
            }
            if (c == U'>') {
                color = Color();
                continue;
            }
            if (c == U'|')
                continue;
        }
        const CharInfo& info = GetCharInfo(c);
        const int right = info.xoffset + pen + info.width;
        extent = std::max(extent, right);
        // With round, a glyph more than half inside counts as well: for one from 20 to 30, width
        // 26 passes the middle at 25 and returns i + 1. Tag characters are included in the index.
        if (width < extent)
            return int(i) + (round && width >= (info.xoffset + pen + right) / 2 ? 1 : 0);
        pen += Advance(c, i + 1 < text.size() ? text[i + 1] : 0, monospace);
    }
    return int(text.size());
}

int Font::GetNumCharactersForSize(std::string_view text, int width, Color& color, bool round, bool monospace,
                                  bool markup) const
{
    // Counts are in decoded characters, not UTF-8 bytes.
    std::u32string chars;
    Utf8::Decode(text, chars);
    return CountCharacters(chars, width, color, round, monospace, markup);
}

int Font::GetNumCharactersForSize(std::string_view text, int width, bool round, bool monospace) const
{
    Color color;
    return GetNumCharactersForSize(text, width, color, round, monospace, false);
}

std::vector<std::string> Font::SplitLongString(std::string_view text, int width, bool markup) const
{
    std::vector<std::string> lines;
    std::u32string rest;
    Utf8::Decode(text, rest);
    while (!rest.empty()) {
        Color color;
        // At least one character per line, so a width narrower than any
        // character still makes progress.
        const size_t n = size_t(std::max(1, CountCharacters(rest, width, color, false, false, markup)));
        size_t lineFeed = rest.find(U'\n');
        size_t cut = n;
        if (lineFeed < n) {
            cut = lineFeed;
        } else if (n < rest.size()) {
            // Starts at the first character that did not fit, so a space right there keeps the
            // full line. For "hello world" with n = 7 the cut moves back to 5; without whitespace
            // the word is split at n.
            size_t space = n;
            while (space > 0 && !IsWhitespace(rest[space]))
                space--;
            if (IsWhitespace(rest[space]))
                cut = space;
        }
        lines.push_back(Utf8::Encode(std::u32string_view(rest).substr(0, cut)));

        // Finds the tag still open at the cut, so that its colour can be repeated at the start of
        // the next line.
        Color open;
        bool tagOpen = false;
        for (size_t i = 0; markup && i < cut; i++) {
            Color tag;
            if (ColorTag::Read(rest, i, tag)) {
                open = tag;
                tagOpen = true;
                i += ColorTag::kLength - 1;
            } else if (rest[i] == U'>') {
                tagOpen = false;
            }
        }
        size_t next = cut;
        // Whitespace at the break is dropped, line feeds included, so blank lines between
        // paragraphs do not appear in the result.
        while (next < rest.size() && IsWhitespace(rest[next]))
            next++;
        rest.erase(0, next);
        if (!rest.empty() && tagOpen) {
            std::u32string prefix;
            Utf8::Decode("<" + open.ToHexString() + "|", prefix);
            rest.insert(0, prefix);
        }
    }
    return lines;
}

void Font::ClearCachedData()
{
    // Table entries are rebuilt on their next lookup, bitmap included. References to map entries
    // obtained earlier become invalid here.
    directKnown.fill(false);
    glyphInfos.clear();
}

} // namespace ostra
