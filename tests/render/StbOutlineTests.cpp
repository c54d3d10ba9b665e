// The font module reads an outline (CJK) glyph's box from the same shape it
// rasterises; its boxes must equal stb_truetype's own, and its bitmaps (our
// own rasteriser on the same flattened outline) the library's to within one
// step of 255 per pixel, the rounding of a value that lies on a half step.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_truetype.h>

#include "platform/Resources.h"
#include "render/text/CffOutline.h"
#include "render/text/Stb.h"

namespace ostra {
namespace {

TEST(StbOutlineGlyphs, BoxesAndBitmapsMatchTheLibrarysOwn)
{
    const auto bytes = Resources::Find("OstraStudio.Resources.Fonts.NotoSansCJK-Bold.ttc");
    ASSERT_TRUE(bytes);
    for (int face : {0, 1, 2}) {
        const int offset = Stb::GetFontOffsetForIndex(*bytes, face);
        stbtt_fontinfo reference{};
        ASSERT_TRUE(stbtt_InitFont(&reference, bytes->data(), offset));
        Stb::FontHandle* font = Stb::InitFont(*bytes, offset);
        ASSERT_NE(font, nullptr);
        int compared = 0;
        size_t pixelsCompared = 0, pixelsEqual = 0;
        for (float pixels : {7.0f, 13.0f, 29.0f}) {
            const float scale = Stb::ScaleForMappingEmToPixels(font, pixels);
            for (int c = 0x21; c < 0xFFFD; c += 97) {
                const int glyph = stbtt_FindGlyphIndex(&reference, c);
                if (glyph == 0)
                    continue;
                int x0, y0, x1, y1, a0, b0, a1, b1;
                stbtt_GetGlyphBitmapBox(&reference, glyph, scale, scale, &x0, &y0, &x1, &y1);
                Stb::GetGlyphBitmapBox(font, glyph, scale, a0, b0, a1, b1);
                ASSERT_EQ(std::vector<int>({x0, y0, x1, y1}), std::vector<int>({a0, b0, a1, b1})) << c;
                const int w = x1 - x0, h = y1 - y0;
                if (w <= 0 || h <= 0)
                    continue;
                std::vector<uint8_t> expected(size_t(w) * size_t(h)), actual(expected.size());
                stbtt_MakeGlyphBitmap(&reference, expected.data(), w, h, w, scale, scale, glyph);
                Stb::MakeGlyphBitmap(font, actual, w, h, w, glyph, scale);
                for (size_t i = 0; i < expected.size(); i++) {
                    ASSERT_LE(std::abs(int(expected[i]) - int(actual[i])), 1)
                        << "U+" << std::hex << c << " at " << std::dec << pixels << ", pixel " << i;
                    pixelsEqual += expected[i] == actual[i] ? 1 : 0;
                }
                pixelsCompared += expected.size();
                compared++;
            }
        }
        EXPECT_GT(compared, 500);
        // Differences are rare rounding, not a shifted or thinner outline.
        EXPECT_GT(double(pixelsEqual), 0.995 * double(pixelsCompared)) << pixelsEqual << " of " << pixelsCompared;
        Stb::FreeFont(font);
    }
}

// Our one-pass charstring reader against the library's shapes, vertex for
// vertex: every glyph of the Chinese face and a sample of every other face
// of both weights; glyph numbers past the font's end (which the library
// asserts on) give no shape.
TEST(StbOutlineGlyphs, CharstringReaderGivesTheLibrarysShapes)
{
    for (const char* file : {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc"}) {
        const auto bytes = Resources::Find(std::string("OstraStudio.Resources.Fonts.") + file);
        ASSERT_TRUE(bytes);
        for (int face = 0; face < 5; face++) {
            stbtt_fontinfo info{};
            ASSERT_TRUE(stbtt_InitFont(&info, bytes->data(), stbtt_GetFontOffsetForIndex(bytes->data(), face)));
            const CffOutline reader(info);
            std::vector<GlyphRasterizer::Vertex> ours;
            const int step = face == 2 && std::string(file).find("Regular") != std::string::npos ? 1 : 61;
            int shapes = 0;
            for (int glyph = 0; glyph < info.numGlyphs; glyph += step) {
                stbtt_vertex* theirs = nullptr;
                const int count = stbtt_GetGlyphShape(&info, glyph, &theirs);
                reader.Read(glyph, ours);
                ASSERT_EQ(int(ours.size()), count) << file << " face " << face << " glyph " << glyph;
                for (int i = 0; i < count; i++) {
                    const stbtt_vertex& t = theirs[i];
                    const GlyphRasterizer::Vertex& o = ours[size_t(i)];
                    ASSERT_EQ(std::vector<int>({t.type, t.x, t.y, t.cx, t.cy, t.cx1, t.cy1}),
                              std::vector<int>({o.type, o.x, o.y, o.cx, o.cy, o.cx1, o.cy1}))
                        << file << " face " << face << " glyph " << glyph << " vertex " << i;
                }
                shapes += count > 0 ? 1 : 0;
                stbtt_FreeShape(&info, theirs);
            }
            EXPECT_GT(shapes, 500) << file << " face " << face;
            for (int glyph : {-1, info.numGlyphs, info.numGlyphs + 1000}) {
                EXPECT_FALSE(reader.Read(glyph, ours));
                EXPECT_TRUE(ours.empty());
            }
        }
    }
}

} // namespace
} // namespace ostra
