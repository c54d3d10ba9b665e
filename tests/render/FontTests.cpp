// Fonts over the real embedded files on the recording back end: sizes,
// the glyph dictionary, measuring, truncation, counting with markup, word
// wrap, font choice, glyph textures and unloading.
#include <gtest/gtest.h>

#include "render/RecordingBackend.h"
#include "render/text/FontCollection.h"
#include "render/text/Fonts.h"
#include "render/text/GlyphCache.h"
#include "render/text/Utf8.h"

namespace ostra {
namespace {

// Gives each test its own font set on an off-screen recording back end, so glyphs rasterised by
// one test cannot change what another finds loaded.
class FontTest : public ::testing::Test {
protected:
    explicit FontTest(float fontScale = 1.0f) : dpi(1.0f, fontScale), graphics(dpi, true), fonts(graphics) {}

    const Font& Medium() const { return *fonts.FontMedium; }
    // Cuts the advance to whole pixels just as MeasureString does, so tests can add up widths for
    // text without kerning.
    static int CharWidth(const Font& font, char32_t c) { return int(font.GetCharInfo(c).xadvance); }

    // Declaration order matters: graphics is built from dpi and fonts from graphics. Members are
    // constructed in this order and destroyed in reverse, so neither outlives what it was built
    // from.
    DpiScaling dpi;
    RecordingBackend graphics;
    Fonts fonts;
};

TEST_F(FontTest, PixelSizesFollowTheDefinitionsAtScaleOne)
{
    // One pixel size for each style, in enumerator order. The loop runs up to
    // RenderFontStyle::Max, so a style added to the enumeration needs an entry here too, or the
    // loop reads past the array.
    const int expected[] = {7, 7, 9, 9, 11, 11, 13, 13, 17, 21, 21, 29};
    for (int i = 0; i < int(RenderFontStyle::Max); i++) {
        EXPECT_EQ(fonts.Get(RenderFontStyle(i))->Size(), expected[i]) << i;
        EXPECT_EQ(fonts.Get(RenderFontStyle(i))->Collection(), Fonts::FontDefinitions[size_t(i)].Bold
                                                                    ? fonts.Bold()
                                                                    : fonts.Regular());
    }
}

// The sizes at scale one are 7, 13 and 29. Times 1.5 they end in a half, which tells flooring from
// rounding: 19.5 must give 19, where rounding to nearest would give 20.
TEST(FontScaling, PixelSizesAreTheFlooredProductOfTheFontScale)
{
    const DpiScaling dpi(1.0f, 1.5f);
    RecordingBackend graphics(dpi, true);
    Fonts fonts(graphics);
    EXPECT_EQ(fonts.FontExtremelySmall->Size(), 10); // 10.5
    EXPECT_EQ(fonts.FontMedium->Size(), 19);         // 19.5
    EXPECT_EQ(fonts.FontHuge->Size(), 43);           // 43.5
}

// GetGlyphIndex returns the glyph number and writes the index of the font file that holds it. File
// 0 serves Latin, Cyrillic and Greek, file 1 the Chinese sample, file 2 kana and file 3 Hangul.
TEST_F(FontTest, GlyphDictionaryPicksTheFaceOfEachScript)
{
    struct Case {
        char32_t c;
        int font;
    };
    const Case cases[] = {{U'A', 0}, {U'Ж', 0}, {U'Ω', 0}, {0x4E2D, 1}, {0x3042, 2}, {0x30AB, 2}, {0xAC00, 3}};
    for (const Case& k : cases) {
        // Starts at a value that is no file index, so a call that leaves the output untouched
        // fails the comparison below.
        int font = -9;
        // Glyph 0 is the missing-glyph shape in TrueType and OpenType fonts, so a real match is at
        // least 1.
        EXPECT_GE(fonts.Regular()->GetGlyphIndex(k.c, font), 1) << uint32_t(k.c);
        EXPECT_EQ(font, k.font) << uint32_t(k.c);
    }
    int font = 0;
    EXPECT_EQ(fonts.Regular()->GetGlyphIndex(U'A', font), 36);
    // A private-use character has no glyph in the set: both the result and the file index become
    // -1, overwriting the 0 left by the lookup of A.
    EXPECT_EQ(fonts.Regular()->GetGlyphIndex(0xE000, font), -1);
    EXPECT_EQ(font, -1);
    EXPECT_EQ(fonts.Regular()->GetGlyphIndex(0x1F600, font), -1); // beyond the 16-bit table
    char32_t c = 0xE000;
    // The character is passed by reference and replaced by a question mark, while the false result
    // tells the caller that a replacement took place.
    EXPECT_FALSE(fonts.Regular()->EnsureCharValid(c));
    EXPECT_EQ(c, U'?');
}

TEST_F(FontTest, FilesLoadOnFirstUseAndClearingKeepsOnlyTheLatinFont)
{
    FontCollection& regular = *fonts.Regular();
    EXPECT_TRUE(regular.IsLoaded(0));
    // Only the Latin file is loaded up front. The others wait until a character needs them, so the
    // hiragana letter below loads file 2 and leaves file 1 alone.
    for (int i = 1; i < FontCollection::kFontCount; i++)
        EXPECT_FALSE(regular.IsLoaded(i)) << i;
    const CharInfo& a = Medium().GetCharInfo(0x3042);
    EXPECT_NE(a.texture, 0);
    EXPECT_TRUE(regular.IsLoaded(2));
    EXPECT_FALSE(regular.IsLoaded(1));

    // Clearing removes the atlases as well as the extra font files. Texture ids taken before this
    // call are stale, which is why the character is asked for again instead of reading the earlier
    // reference.
    fonts.ClearGlyphCache(graphics);
    EXPECT_TRUE(regular.IsLoaded(0));
    EXPECT_FALSE(regular.IsLoaded(2));
    EXPECT_TRUE(graphics.GlyphCaches().empty());
    // Empties the log so that the UpdateTextureBytes found below can only come from rasterising
    // the glyph a second time.
    graphics.ClearLog();
    const CharInfo& again = Medium().GetCharInfo(0x3042);
    EXPECT_TRUE(regular.IsLoaded(2));
    EXPECT_TRUE(again.rasterized);
    EXPECT_NE(again.texture, 0);
    EXPECT_EQ(graphics.GlyphCaches().size(), 1u);
    EXPECT_NE(graphics.Transcript().find("UpdateTextureBytes"), std::string::npos) << graphics.Transcript();
}

TEST_F(FontTest, MeasuringTruncatesEveryAdvanceAndIgnoresKerningAtTheEnd)
{
    EXPECT_EQ(Medium().MeasureString(""), 0);
    EXPECT_EQ(Medium().MeasureString("W"), CharWidth(Medium(), U'W'));
    // Per character: the truncated advance plus kerning with the next one.
    const std::string text = "AVAToWa, Привет";
    // Decoding is needed because the Cyrillic letters take two bytes each in UTF-8, and advances
    // and kerning belong to characters, not bytes.
    std::u32string chars;
    Utf8::Decode(text, chars);
    int expected = 0;
    for (size_t i = 0; i < chars.size(); i++) {
        const float kern = i + 1 < chars.size() ? Medium().GetKerning(chars[i], chars[i + 1]) : 0.0f;
        // Kerning is added before the cut to whole pixels. An advance of 8.6 with kerning of -0.7
        // adds int(7.9) = 7; cutting the advance first would lead to another sum.
        expected += int(Medium().GetCharInfo(chars[i]).xadvance + kern);
    }
    EXPECT_EQ(Medium().MeasureString(text), expected);
    EXPECT_NE(Medium().GetKerning(U'A', U'V'), 0.0f); // the pair kerns in Noto Sans
    // With the flag set each character counts as wide as A and kerning is left out, so the narrow
    // "i.i" measures the same as "AAA".
    EXPECT_EQ(Medium().MeasureString("AAA", true), 3 * CharWidth(Medium(), U'A'));
    EXPECT_EQ(Medium().MeasureString("i.i", true), 3 * CharWidth(Medium(), U'A'));
}

TEST_F(FontTest, UnsupportedCharactersActAsQuestionMarks)
{
    EXPECT_EQ(Medium().MeasureString("\xEE\x80\x80"), Medium().MeasureString("?")); // U+E000
    // Compares addresses, not contents: an unsupported character must share the question mark's
    // entry instead of getting a copy of its own.
    EXPECT_EQ(&Medium().GetCharInfo(0xE000), &Medium().GetCharInfo(U'?'));
    // The replacement also has to happen before the kerning lookup, or the pair would be searched
    // under a character the font lacks.
    EXPECT_EQ(Medium().GetKerning(0xE000, U'A'), Medium().GetKerning(U'?', U'A'));
}

// The three samples come from font files 1, 2 and 3 while A and V come from file 0. Kerning pairs
// exist only within one font, so both orders must yield zero.
TEST_F(FontTest, CharactersOfTwoFontsNeverKern)
{
    for (char32_t cjk : {char32_t(0x4E2D), char32_t(0x3042), char32_t(0xAC00)}) {
        EXPECT_EQ(Medium().GetKerning(U'A', cjk), 0.0f);
        EXPECT_EQ(Medium().GetKerning(cjk, U'V'), 0.0f);
    }
}

TEST_F(FontTest, TruncationCutsBeforeTheFirstGlyphThatReachesTheWidthAndDropsTrailingSpaces)
{
    std::string text = "Hello world";
    // The limit is one pixel past "Hello ", so the w is the first glyph that reaches it. The cut
    // leaves "Hello " and the trailing space then goes too.
    const int hello = Medium().MeasureString("Hello ");
    EXPECT_TRUE(Medium().TruncateString(text, hello + 1));
    EXPECT_EQ(text, "Hello");
    std::string fits = "Hi";
    // The result tells whether the text was shortened. The string is edited in place, so one that
    // fits must come back unchanged.
    EXPECT_FALSE(Medium().TruncateString(fits, 100));
    EXPECT_EQ(fits, "Hi");
}

TEST_F(FontTest, CountingRoundsUpPastTheMiddleOfTheInk)
{
    const std::string text = "MMMM";
    const CharInfo& m = Medium().GetCharInfo(U'M');
    // The third M starts after two whole-pixel advances. With an advance of 12, an offset of 1 and
    // a width of 10, pen is 24, right is 35 and middle is (25 + 35) / 2 = 30. A width of 35 then
    // counts three characters and 34 counts two; with rounding on, 30 is already enough for three
    // and 29 is not.
    const int pen = 2 * int(m.xadvance);
    const int right = m.xoffset + pen + m.width;
    const int middle = (m.xoffset + pen + right) / 2;
    EXPECT_EQ(Medium().GetNumCharactersForSize(text, right), 3);
    EXPECT_EQ(Medium().GetNumCharactersForSize(text, right - 1), 2);
    EXPECT_EQ(Medium().GetNumCharactersForSize(text, middle, true), 3);
    EXPECT_EQ(Medium().GetNumCharactersForSize(text, middle - 1, true), 2);
    EXPECT_EQ(Medium().GetNumCharactersForSize(text, 1000), 4);
}

TEST_F(FontTest, MarkupMarksHaveNoWidthAndTheColourFollowsTheTags)
{
    const std::string text = "<ff0000|ab>c";
    const int ab = Medium().MeasureString("ab");
    Color color;
    // The count is a position in the text, marks included: eight for the opening tag, two for a
    // and b, one for the closing mark and one for c make 12.
    EXPECT_EQ(Medium().GetNumCharactersForSize(text, 1000, color, false, false, true), int(text.size()));
    EXPECT_EQ(color, Color()); // closed at the end
    // Cut inside "ab": the tag is still open.
    EXPECT_EQ(Medium().GetNumCharactersForSize(text, ab - 1, color, false, false, true), 9);
    EXPECT_EQ(color, Color(255, 0, 0));
    // Cut at "c": a and b and the mark counted, colour reset.
    const int abc = Medium().MeasureString("abc");
    // The closing mark takes no width, so it is counted even though c does not fit: 8 + 2 + 1 =
    // 11.
    EXPECT_EQ(Medium().GetNumCharactersForSize(text, abc - 1, color, false, false, true), 11);
    EXPECT_EQ(color, Color());
    // A malformed tag is ordinary text.
    EXPECT_EQ(Medium().GetNumCharactersForSize("<zz0000|ab", 1000, color, false, false, true), 10);
    EXPECT_EQ(color, Color());
}

TEST_F(FontTest, WordWrapBreaksAtSpacesAndLineFeedsAndCarriesTheColour)
{
    // The limit is exactly the width of the first two words, so a line that just fills it must not
    // be broken earlier. The space at the break belongs to neither line.
    const int width = Medium().MeasureString("alpha beta");
    EXPECT_EQ(Medium().SplitLongString("alpha beta gamma", width),
              (std::vector<std::string>{"alpha beta", "gamma"}));
    EXPECT_EQ(Medium().SplitLongString("ab\ncd", 1000), (std::vector<std::string>{"ab", "cd"}));

    const std::string coloured = "<00ff00|alpha beta gamma> end";
    const std::vector<std::string> tagged = Medium().SplitLongString(coloured, width, true);
    // Stops the test here if the split failed, since the second element is read below.
    ASSERT_GE(tagged.size(), 2u);
    EXPECT_EQ(tagged[0], "<00ff00|alpha beta");
    // The tag still open at the break is repeated at the start of the next line. The first line
    // gets no closing mark, so each line has to be read with its own colour state.
    EXPECT_EQ(tagged[1].substr(0, 8), "<00ff00|");
}

// A line takes at least one character even at width 0; otherwise the wrapping would never advance.
// The split falls between characters, not inside the three bytes that each of the two Chinese ones
// takes in UTF-8.
TEST_F(FontTest, WordWrapTakesOneCharacterPerLineWhenNothingFits)
{
    const std::vector<std::string> lines = Medium().SplitLongString("WWW", 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"W", "W", "W"}));
    EXPECT_EQ(Medium().SplitLongString("漢字", 0), (std::vector<std::string>{"漢", "字"}));
}

TEST_F(FontTest, BestFontByHeightAndWidth)
{
    // Too much room gives the largest font of the requested weight. Too little falls back to
    // FontExtremelySmall, even when bold is asked for.
    EXPECT_EQ(fonts.GetBestMatchingFontByHeight(graphics, 1000, false), fonts.FontHuge);
    EXPECT_EQ(fonts.GetBestMatchingFontByHeight(graphics, 1000, true), fonts.FontVeryLargeBold);
    EXPECT_EQ(fonts.GetBestMatchingFontByHeight(graphics, 1, false), fonts.FontExtremelySmall);
    EXPECT_EQ(fonts.GetBestMatchingFontByHeight(graphics, 1, true), fonts.FontExtremelySmall);
    EXPECT_EQ(fonts.GetBestMatchingFontByHeight(graphics, 13, false), fonts.FontMedium);
    const int medium = fonts.FontMedium->MeasureString("Some text");
    // A width equal to the measured text still counts as a fit.
    EXPECT_EQ(fonts.GetBestMatchingFontByWidth("Some text", medium, false), fonts.FontMedium);
    EXPECT_EQ(fonts.GetBestMatchingFontByWidth("Some text", 100000, true), fonts.FontVeryLargeBold);
    EXPECT_EQ(fonts.GetBestMatchingFontByWidth("Some text", 1, false), fonts.FontExtremelySmall);
}

TEST_F(FontTest, VerticalMetricsComeFromTheZeroGlyph)
{
    const CharInfo& zero = Medium().GetCharInfo(U'0');
    EXPECT_EQ(Medium().ZeroHeight(), zero.yoffset + zero.height);
    EXPECT_EQ(Medium().ZeroHeightNoOffset(), zero.height);
    EXPECT_GT(Medium().LineHeight(), Medium().Size());
    const CharInfo& space = Medium().GetCharInfo(U' ');
    // A space has no ink and so no texture, even once it is rasterised. Code that wants to know
    // whether a glyph is still pending must look at the flag, not at a texture of 0.
    EXPECT_TRUE(space.rasterized);
    EXPECT_EQ(space.texture, 0);
    EXPECT_GT(space.xadvance, 0.0f);
}

struct GlyphAtlasCase {
    float fontScale;
    int side;
};

// GoogleTest finds this by argument-dependent lookup and uses it in messages; without it the case
// would be printed as raw bytes.
void PrintTo(const GlyphAtlasCase& c, std::ostream* os)
{
    *os << "font scale " << c.fontScale;
}

class GlyphAtlasSize : public ::testing::TestWithParam<GlyphAtlasCase> {};

TEST_P(GlyphAtlasSize, FirstGlyphCreatesAnAtlasOfTheScaledSide)
{
    const DpiScaling dpi(1.0f, GetParam().fontScale);
    RecordingBackend graphics(dpi, true);
    // One byte per pixel, four wide and five high. The texture coordinates must span exactly that
    // share of the atlas, 4/512 at scale one.
    const std::vector<uint8_t> glyph(4 * 5, 200);
    float u0, v0, u1, v1;
    const int texture = graphics.CacheGlyph(glyph, 4, 5, u0, v0, u1, v1);
    ASSERT_EQ(graphics.GlyphCaches().size(), 1u);
    EXPECT_EQ(graphics.GlyphCaches()[0]->TextureSize(), GetParam().side);
    EXPECT_EQ(texture, graphics.GlyphCaches()[0]->TextureId());
    EXPECT_FLOAT_EQ(u1 - u0, 4.0f / float(GetParam().side));
    EXPECT_FLOAT_EQ(v1 - v0, 5.0f / float(GetParam().side));
}

// Test names must be unique and free of dots. Two cases share the side 1024, so the scale is added
// times ten, giving Side1024_15 and Side1024_20.
INSTANTIATE_TEST_SUITE_P(Scales, GlyphAtlasSize,
                         ::testing::Values(GlyphAtlasCase{1.0f, 512}, GlyphAtlasCase{1.5f, 1024},
                                           GlyphAtlasCase{2.0f, 1024}),
                         [](const auto& info) { return "Side" + std::to_string(info.param.side) + "_" +
                                                       std::to_string(int(info.param.fontScale * 10)); });

// Two 300-pixel glyphs need 600 pixels side by side or stacked, more than an atlas side of 512, so
// the second opens another atlas. A 600-pixel glyph fits in none and yields texture 0.
TEST(GlyphCaches, AFullAtlasLeadsToANewOneAndAnOversizedGlyphToNone)
{
    const DpiScaling dpi;
    RecordingBackend graphics(dpi, true);
    const std::vector<uint8_t> big(size_t(300) * 300, 1);
    float u0, v0, u1, v1;
    const int first = graphics.CacheGlyph(big, 300, 300, u0, v0, u1, v1);
    const int second = graphics.CacheGlyph(big, 300, 300, u0, v0, u1, v1);
    EXPECT_NE(first, second);
    EXPECT_EQ(graphics.GlyphCaches().size(), 2u);
    const std::vector<uint8_t> huge(size_t(600) * 600, 1);
    EXPECT_EQ(graphics.CacheGlyph(huge, 600, 600, u0, v0, u1, v1), 0);
    graphics.ClearGlyphCache();
    EXPECT_TRUE(graphics.GlyphCaches().empty());
}

TEST(FontThreads, MetricsOffTheRenderersThreadDoNotRasterise)
{
    const DpiScaling dpi;
    RecordingBackend graphics(dpi, true);
    Fonts fonts(graphics);
    CharInfo seen;
    // The join ends the thread before seen is read. The entry is copied, so the later rasterising
    // of the same glyph cannot alter what the thread saw.
    std::thread([&] { seen = fonts.FontMedium->GetCharInfo(U'Q'); }).join();
    EXPECT_FALSE(seen.rasterized);
    EXPECT_EQ(seen.texture, 0);
    EXPECT_GT(seen.width, 0);
    // The entry made on the other thread must not count as finished: the first request on this
    // thread still has to produce the texture.
    EXPECT_NE(fonts.FontMedium->GetCharInfo(U'Q').texture, 0); // now on the renderer's thread
}

} // namespace
} // namespace ostra
