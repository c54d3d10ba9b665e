/*
 * Turns a character into a glyph number and a font index through one flat table, then answers
 * metrics, bitmaps and kerning from the file that index names. The constructor fills the table
 * without opening a font; GetFontData opens each file when a call first needs it. Measuring and
 * drawing both run GetGlyphIndex, then GetFontData, then Stb, and report failure if either lookup
 * fails. Kerning is cached in font units, apart from the handles, so it survives ReleaseFontData.
 */
#include "render/text/FontCollection.h"

#include <stdexcept>

#include "platform/Resources.h"
#include "platform/log/Log.h"

namespace ostra {

namespace {

// One record is the code unit (two bytes, low byte first), the font index (one byte) and the glyph
// number (two bytes, low byte first).
constexpr size_t kDictionaryRecord = 5;
constexpr size_t kCodeUnits = 65536;

} // namespace

// Index order is the font index of the glyph dictionary: Latin, Simplified
// Chinese, Japanese, Korean (faces of one collection file), music.
const std::vector<FontListEntry>& FontCollection::FontListRegular()
{
    static const std::vector<FontListEntry> list = {{"NotoSans-Regular.ttf", 0},
                                                    {"NotoSansCJK-Regular.ttc", 2},
                                                    {"NotoSansCJK-Regular.ttc", 0},
                                                    {"NotoSansCJK-Regular.ttc", 1},
                                                    {"NotoMusic-Regular.ttf", 0}};
    return list;
}

// Must keep the index order of the regular list: both lists are read through the same dictionary,
// so a font index has to mean the same script in each.
const std::vector<FontListEntry>& FontCollection::FontListBold()
{
    static const std::vector<FontListEntry> list = {{"NotoSans-Bold.ttf", 0},
                                                    {"NotoSansCJK-Bold.ttc", 2},
                                                    {"NotoSansCJK-Bold.ttc", 0},
                                                    {"NotoSansCJK-Bold.ttc", 1},
                                                    {"NotoMusic-Regular.ttf", 0}};
    return list;
}

FontCollection::FontCollection(std::vector<FontListEntry> list)
    : asciiKerning(size_t(kAsciiKernSide * kAsciiKernSide), kKernUnknown)
{
    for (FontListEntry& entry : list)
        fontData.push_back({std::move(entry), nullptr, {}});
    // Needs fontData filled first, because records are checked against its size.
    LoadGlyphDictionary();
}

FontCollection::~FontCollection() { Dispose(); }

void FontCollection::LoadGlyphDictionary()
{
    // Font 255 marks a code unit as unsupported, so with no dictionary GetGlyphIndex answers -1
    // for everything.
    glyphDictionary.assign(kCodeUnits, GlyphEntry{});
    const auto bytes = Resources::Find(kGlyphDictionaryName);
    if (!bytes) {
        Log::LogMessage(LogSeverity::Error, "The glyph dictionary is missing; no character can be drawn");
        return;
    }
    // A cut-off record at the end is ignored: of 12 bytes, the records at 0 and 5 are read and the
    // last two bytes are not.
    for (size_t i = 0; i + kDictionaryRecord <= bytes->size(); i += kDictionaryRecord) {
        const uint8_t* r = bytes->data() + i;
        const int font = r[2];
        // Dropping records for fonts outside the list keeps every stored index valid for fontData.
        if (font >= int(fontData.size()))
            continue;
        // Bytes 41 00 00 24 00 (hex) store glyph 0x24 of font 0 for U+0041. A later record for the
        // same code unit replaces an earlier one.
        glyphDictionary[size_t(r[0] | r[1] << 8)] = GlyphEntry{uint16_t(r[3] | r[4] << 8), uint8_t(font)};
    }
}

// A failed load leaves the handle null, so the next call tries, and logs, again.
const Stb::FontHandle* FontCollection::GetFontData(int index)
{
    if (index < 0 || index >= int(fontData.size()))
        return nullptr;
    FontData& data = fontData[size_t(index)];
    if (data.handle)
        return data.handle;
    const auto bytes = Resources::Find(std::string(kResourcePrefix) + data.entry.file);
    if (!bytes) {
        Log::LogMessage(LogSeverity::Error, "The font " + data.entry.file + " is missing");
        return nullptr;
    }
    data.info = *bytes;
    // A face the file lacks gives offset -1, which InitFont turns into a null handle.
    data.handle = Stb::InitFont(data.info, Stb::GetFontOffsetForIndex(data.info, data.entry.face));
    if (!data.handle)
        Log::LogMessage(LogSeverity::Error, "The font " + data.entry.file + " cannot be read");
    return data.handle;
}

// Handles handed out earlier for these fonts dangle afterwards; the next GetFontData loads the
// file anew. A negative index releases all, one past the end nothing.
void FontCollection::ReleaseFontData(int firstIndex)
{
    for (size_t i = size_t(std::max(firstIndex, 0)); i < fontData.size(); i++) {
        if (fontData[i].handle) {
            Stb::FreeFont(fontData[i].handle);
            fontData[i].handle = nullptr;
            fontData[i].info = {};
        }
    }
}

int FontCollection::GetGlyphIndex(char32_t c, int& fontIndex) const
{
    // Characters above U+FFFF have no table entry and count as unsupported.
    if (c < kCodeUnits) {
        const GlyphEntry e = glyphDictionary[c];
        if (e.font != 255) {
            fontIndex = e.font;
            return e.glyph;
        }
    }
    fontIndex = -1;
    return -1;
}

// The '?' itself is not looked up, so a caller must still handle -1 from GetGlyphIndex.
bool FontCollection::EnsureCharValid(char32_t& c) const
{
    int font = 0;
    if (GetGlyphIndex(c, font) >= 0)
        return true;
    c = U'?';
    return false;
}

// Font 0 alone decides the scale; 0 means that it could not be loaded.
float FontCollection::GetFontScale(float pixelSize)
{
    const Stb::FontHandle* font = GetFontData(0);
    return font ? Stb::ScaleForMappingEmToPixels(font, pixelSize) : 0.0f;
}

bool FontCollection::GetCharacterVerticalMetrics(char32_t c, int& ascent, int& descent, int& lineGap)
{
    int fontIndex = 0;
    if (GetGlyphIndex(c, fontIndex) < 0)
        return false;
    const Stb::FontHandle* font = GetFontData(fontIndex);
    if (!font)
        return false;
    Stb::GetFontVMetrics(font, ascent, descent, lineGap);
    return true;
}

bool FontCollection::GetCharacterMetrics(char32_t c, float scale, int& advance, int& leftSideBearing, int& x0,
                                         int& y0, int& x1, int& y1)
{
    int fontIndex = 0;
    const int glyph = GetGlyphIndex(c, fontIndex);
    const Stb::FontHandle* font = glyph >= 0 ? GetFontData(fontIndex) : nullptr;
    if (!font)
        return false;
    Stb::GetGlyphHMetrics(font, glyph, advance, leftSideBearing);
    Stb::GetGlyphBitmapBox(font, glyph, scale, x0, y0, x1, y1);
    return true;
}

std::vector<uint8_t> FontCollection::RasterizeCharacter(char32_t c, float scale, int& width, int& height)
{
    int fontIndex = 0;
    const int glyph = GetGlyphIndex(c, fontIndex);
    const Stb::FontHandle* font = glyph >= 0 ? GetFontData(fontIndex) : nullptr;
    if (!font)
        return {};
    // One negative size is enough to replace both. A box from (1, -9) to (8, 0) gives 7 by 9.
    if (width < 0 || height < 0) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        Stb::GetGlyphBitmapBox(font, glyph, scale, x0, y0, x1, y1);
        width = x1 - x0;
        height = y1 - y0;
    }
    // A space ends here; MakeGlyphBitmap would throw for an empty size.
    if (width <= 0 || height <= 0)
        return {};
    std::vector<uint8_t> bitmap(size_t(width) * size_t(height));
    Stb::MakeGlyphBitmap(font, bitmap, width, height, width, glyph, scale);
    return bitmap;
}

int FontCollection::RawKerning(char32_t a, char32_t b)
{
    int fontA = 0, fontB = 0;
    const int glyphA = GetGlyphIndex(a, fontA);
    const int glyphB = GetGlyphIndex(b, fontB);
    // Glyph indices mean nothing in another font's file, so characters of two
    // different fonts never kern.
    if (glyphA < 0 || glyphB < 0 || fontA != fontB)
        return 0;
    const Stb::FontHandle* font = GetFontData(fontA);
    return font ? Stb::GetGlyphKernAdvance(font, glyphA, glyphB) : 0;
}

float FontCollection::GetKerningSlow(char32_t a, char32_t b, float scale)
{
    // An unsupported ASCII character kerns as '?': its entry holds that.
    if (a < kAsciiKernSide && b < kAsciiKernSide) {
        // Rows go by b, as in GetKerning: 'A' (65) before 'V' (86) is entry 86 * 128 + 65 = 11073.
        // The reference is taken before '?' can replace a or b, so the result lands under the pair
        // that was asked for.
        int16_t& cached = asciiKerning[size_t(b) * kAsciiKernSide + a];
        if (cached == kKernUnknown) {
            EnsureCharValid(a);
            EnsureCharValid(b);
            cached = int16_t(RawKerning(a, b));
        }
        return float(cached) * scale;
    }
    EnsureCharValid(a);
    EnsureCharValid(b);
    // After the substitution both characters are below 65536, so two pairs cannot share a key, and
    // all unsupported characters share the entries of '?'.
    const uint32_t key = uint32_t(b) << 16 | uint32_t(a & 0xFFFF);
    auto it = kerningPairs.find(key);
    if (it == kerningPairs.end())
        it = kerningPairs.emplace(key, RawKerning(a, b)).first;
    // Scaling after the lookup lets one entry serve every text size.
    return float(it->second) * scale;
}

} // namespace ostra
