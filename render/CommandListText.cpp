// Text: DrawText queues an instance; the back end's request for the text
// hand-over records lays every queued text out into glyph quads, grouped by
// glyph texture, one draw call per texture per record.
#include <cmath>

#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/PrimitiveRecorder.h"
#include "render/text/ColorTag.h"
#include "render/text/Font.h"
#include "render/text/Utf8.h"

namespace ostra {

namespace {

// 16,384 quads of 8 position floats fill a record's vertex array.
constexpr size_t kGlyphsPerRecord = size_t(kVertexArrayFloats) / 8;

// Start and count are in quads. count is used twice: LayOutTexts totals the glyphs in it and
// zeroes it, then LayOut counts up again as it writes quads.
struct TextureRange {
    int texture = 0;
    int start = 0;
    int count = 0;
};

// Adding a range can move the others in memory, so a returned reference is good only until the
// next call.
TextureRange& RangeOf(std::vector<TextureRange>& ranges, int texture)
{
    for (TextureRange& r : ranges)
        if (r.texture == texture)
            return r;
    return ranges.emplace_back(TextureRange{texture, 0, 0});
}

// The cast drops the fraction, so 2.5 becomes 3 and -2.5 becomes -3.
int RoundHalfAway(float v) { return int(v < 0 ? v - 0.5f : v + 0.5f); }

struct GlyphWriter {
    TextDrawData& record;
    int slot = 0;
    Color color;
    uint8_t depth = 0;

    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1)
    {
        float* v = record.vtxArray.data() + size_t(slot) * 8;
        float* t = record.texArray.data() + size_t(slot) * 8;
        v[0] = x0, v[1] = y0, v[2] = x1, v[3] = y0, v[4] = x1, v[5] = y1, v[6] = x0, v[7] = y1;
        t[0] = u0, t[1] = v0, t[2] = u1, t[3] = v0, t[4] = u1, t[5] = v1, t[6] = u0, t[7] = v1;
        Color* c = record.colArray.data() + size_t(slot) * 4;
        c[0] = c[1] = c[2] = c[3] = color;
        uint8_t* d = record.depArray.data() + size_t(slot) * 4;
        d[0] = d[1] = d[2] = d[3] = depth;
    }
};

struct PreparedText {
    const TextInstance* instance;
    std::u32string chars;
};

// Changes the queued text itself, so it must run before decoding. The dots are allowed 4/3 of
// their width: if they measure 9 in a box of 100, an overlong text is cut to 88 before they are
// added.
void ApplyEllipsis(TextInstance& t)
{
    const bool mono = t.flags & TextMonospace;
    const int allowance = t.font->MeasureString("...", mono) * 4 / 3;
    if (float(t.font->MeasureString(t.text, mono)) > t.layoutRect.width &&
        t.font->TruncateString(t.text, int(t.layoutRect.width - float(allowance)), mono))
        t.text += "...";
}

// Except at the top, the digit 0 sets the position, so texts of one font line up whatever letters
// they hold. With a box of 20 and a zero of height 9 and yoffset 3, the middle case gives -3 + 12
// / 2 = 3, and the digit covers rows 6 to 14.
int VerticalOffset(const Font& font, int flags, float height)
{
    const int align = flags & (TextMiddle | TextBottom);
    if (align == TextTop)
        return font.OffsetY();
    const CharInfo& zero = font.GetCharInfo(U'0');
    if (align == TextMiddle)
        return -zero.yoffset + (int(height) - zero.height + 1) / 2;
    if (align == TextBottom)
        return -zero.yoffset + int(height) - zero.height;
    return -zero.yoffset;
}

// Goes negative when the text is wider than the box: centred text then spills over both sides,
// right-aligned text over the left.
int HorizontalOffset(const Font& font, const TextInstance& t)
{
    const int align = t.flags & (TextCenter | TextRight);
    if (align == TextLeft)
        return 0;
    const int measured = font.MeasureString(t.text, t.flags & TextMonospace);
    if (align == TextCenter)
        return (int(t.layoutRect.width) - measured) / 2;
    return int(t.layoutRect.width) - measured;
}

// Relies on the counting pass in LayOutTexts having made a range for each texture met here.
// Clipped glyphs and colour tags leave some of the counted slots unused.
void LayOut(const PreparedText& text, std::vector<TextureRange>& ranges, GlyphWriter& writer)
{
    const TextInstance& t = *text.instance;
    const Font& font = *t.font;
    const bool mono = t.flags & TextMonospace;
    const bool clip = t.flags & TextClip;
    const bool tags = (t.flags & TextColorTags) && !clip;
    const float monoAdvance = font.GetCharInfo(Font::MonospaceChar).xadvance;
    int penX = int(float(HorizontalOffset(font, t)) + t.layoutRect.x);
    const int penY = int(float(VerticalOffset(font, t.flags, t.layoutRect.height)) + t.layoutRect.y);
    const int clipLeft = int(t.clipRect.x), clipRight = int(t.clipRect.x + t.clipRect.width);
    writer.color = t.color;
    writer.depth = t.depth;
    const std::u32string& chars = text.chars;
    for (size_t i = 0; i < chars.size(); i++) {
        const char32_t c = chars[i];
        if (tags) {
            Color tag;
            if (ColorTag::Read(chars, i, tag)) {
                writer.color = tag;
                i += ColorTag::kLength - 1;
                continue;
            }
            // The closing mark brings back the text's own colour; it is not drawn and does not
            // move the pen.
            if (c == U'>') {
                writer.color = t.color;
                continue;
            }
        }
        const CharInfo& info = font.GetCharInfo(c);
        const int centring = mono ? RoundHalfAway((monoAdvance - info.xadvance) * 0.5f) : 0;
        if (info.texture != 0) {
            float x0 = float(penX + info.xoffset + centring), x1 = x0 + float(info.width);
            const float y0 = float(penY + info.yoffset), y1 = y0 + float(info.height);
            float u0 = info.u0, u1 = info.u1;
            bool visible = true;
            if (clip) {
                const float left = float(clipLeft), right = float(clipRight);
                // Both cuts measure from the unclipped edge, since the first may have moved x0. A
                // glyph at 10 that is 8 wide, clipped to 12 and 16, keeps the texture from 0.25 to
                // 0.75 of its span. A glyph of zero width never reaches the divisions.
                const float unclipped = x0, w = float(info.width);
                if (x1 <= left || x0 >= right) {
                    visible = false;
                } else {
                    if (x0 < left) {
                        const float s = (left - unclipped) / w;
                        u0 = info.u0 * (1 - s) + info.u1 * s;
                        x0 = left;
                    }
                    if (x1 > right) {
                        const float s = (right - unclipped) / w;
                        u1 = info.u0 * (1 - s) + info.u1 * s;
                        x1 = right;
                    }
                }
            }
            if (visible) {
                TextureRange& range = RangeOf(ranges, info.texture);
                writer.slot = range.start + range.count++;
                writer.Quad(x0, y0, x1, y1, u0, info.v0, u1, info.v1);
            }
        }
        // The pen also moves past glyphs that are clipped or have no texture. Kerning is added
        // before the advance is cut to whole pixels, and monospaced text ignores it.
        if (mono)
            penX += int(monoAdvance);
        else
            penX += int(info.xadvance + (i + 1 < chars.size() ? font.GetKerning(c, chars[i + 1]) : 0.0f));
    }
}

} // namespace

// The text is copied, but the font is held by pointer and must live until the layout has run. Only
// the position goes through the transform; width and height are used as given.
void CommandList::DrawText(std::string_view text, const Font* font, float x, float y, Color color, int flags,
                           float width, float height, float clipMinX, float clipMaxX)
{
    if (text.empty() || !font)
        return;
    Notify(int(PrimitiveKind::DrawText), x, y, x + width, y + height, color, text);
    xform->TransformPoint(x, y);
    // The shadow is queued first so that its quads come before the text's within a texture's
    // range. It takes the text's alpha, and its offset is the font scaling in whole pixels: 1.5
    // gives 2.
    if (flags & TextDropShadow) {
        const float r = float(DpiScaling::RoundToInt(double(graphics->Dpi().Font())));
        const RectangleF box(x + r, y + r, width, height);
        texts.push_back(TextInstance{box, box, flags, font, std::string(text), Color::FromArgb(color.A(), Color(0, 0, 0)),
                                     graphics->DepthValue()});
    }
    RectangleF clipBox(x, y, width, height);
    if (clipMaxX > clipMinX) {
        float unusedY = 0.0f;
        xform->TransformPoint(clipMinX, unusedY);
        xform->TransformPoint(clipMaxX, unusedY);
        clipBox = RectangleF(clipMinX, y, clipMaxX - clipMinX, height);
    }
    texts.push_back(
        TextInstance{RectangleF(x, y, width, height), clipBox, flags, font, std::string(text), color, graphics->DepthValue()});
}

// The layout empties the queue, so calling this again with nothing new queued returns the same
// records.
std::vector<TextDrawData>& CommandList::GetTextDrawData()
{
    if (!texts.empty())
        LayOutTexts();
    return textDrawData;
}

// Fills each record in two passes: one counts glyphs per texture to fix where the ranges start,
// the other writes the quads. The pointers in prepared aim into texts, which must not grow until
// the end, and are set afresh on each call.
void CommandList::LayOutTexts()
{
    static thread_local std::vector<PreparedText> prepared;
    static thread_local std::vector<TextureRange> ranges;
    prepared.resize(texts.size());
    for (size_t i = 0; i < texts.size(); i++) {
        TextInstance& t = texts[i];
        if (t.flags & TextEllipsis)
            ApplyEllipsis(t);
        prepared[i].instance = &t;
        Utf8::Decode(t.text, prepared[i].chars);
        // Longer than a whole record: the rest is cut off.
        if (prepared[i].chars.size() > kGlyphsPerRecord)
            prepared[i].chars.resize(kGlyphsPerRecord);
    }

    size_t next = 0;
    while (next < prepared.size()) {
        TextDrawData& record = textDrawData.emplace_back();
        record.Acquire(*graphics);
        ranges.clear();
        const size_t first = next;
        size_t glyphs = 0;
        for (; next < prepared.size(); next++) {
            const PreparedText& p = prepared[next];
            // The character count is an upper limit for the quads: after 16,000 glyphs, a text of
            // 500 characters opens a new record. The first text skips the test, so the loop always
            // advances; the cut above makes sure it fits.
            if (next > first && glyphs + p.chars.size() > kGlyphsPerRecord)
                break;
            for (char32_t c : p.chars) {
                const int texture = p.instance->font->GetCharInfo(c).texture;
                if (texture != 0) {
                    RangeOf(ranges, texture).count++;
                    glyphs++;
                }
            }
        }
        // Turns counts into start slots: 5 glyphs on one texture and 2 on the next give starts 0
        // and 5, and the second draw call then begins at index 30 with 12 indices.
        int start = 0;
        for (TextureRange& r : ranges) {
            r.start = start;
            start += r.count;
            r.count = 0;
        }
        GlyphWriter writer{record, 0, Color(), 0};
        for (size_t i = first; i < next; i++)
            LayOut(prepared[i], ranges, writer);
        for (const TextureRange& r : ranges)
            record.drawCalls.push_back(DrawData{r.texture, r.start * 6, r.count * 6});
        // start is now the total of counted slots, so the sizes also cover slots left unwritten,
        // which lie outside the draw calls.
        record.vtxArraySize = record.texArraySize = 8 * start;
        record.colArraySize = record.depArraySize = 4 * start;
        if (record.drawCalls.empty()) {
            record.Release(*graphics);
            textDrawData.pop_back();
        }
    }
    texts.clear();
}

} // namespace ostra
