// Text laid out into glyph quads on the recording back end with the real
// fonts: alignment, shadows, ellipsis, clipping, colour tags and records.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "render/CommandList.h"
#include "render/RecordingBackend.h"
#include "render/text/Fonts.h"
#include "tests/render/RecordingFrame.h"

namespace ostra {
namespace {

using testing::BeginFrame;

// DrawText only queues a text; reading Records() lays the queue out. The destructor's body closes
// the frame while fonts and graphics are still alive, since members are destroyed after it.
class TextLayout : public ::testing::Test {
protected:
    TextLayout() : graphics(dpi, true), fonts(graphics) { BeginFrame(graphics, 400, 300); }
    ~TextLayout() override { graphics.EndDrawFrame(); }

    CommandList& List() { return graphics.DefaultCommandList(); }
    const Font& Medium() const { return *fonts.FontMedium; }
    std::vector<TextDrawData>& Records() { return List().GetTextDrawData(); }
    // A glyph quad is two triangles, six indices in all. The sum runs over the draw calls because
    // one record's glyphs can lie on several textures.
    int Quads(const TextDrawData& r) const
    {
        int n = 0;
        for (const DrawData& d : r.drawCalls)
            n += d.count / 6;
        return n;
    }
    // Left edge of the first glyph quad of the first record.
    float FirstX() { return Records().at(0).vtxArray[0]; }

    // Declaration order matters here: graphics is built from dpi, and fonts from graphics.
    DpiScaling dpi;
    RecordingBackend graphics;
    Fonts fonts;
};

TEST_F(TextLayout, CentredTextStartsHalfTheSpareWidthIn)
{
    const std::string text = "Centre";
    const int measured = Medium().MeasureString(text);
    List().DrawText(text, &Medium(), 10, 0, Color::White, TextCenter, 100.5f, 20);
    const CharInfo& c = Medium().GetCharInfo(U'C');
    // The width of 100.5 counts as 100 and the halving is in whole pixels: a text 41 wide starts
    // at 10 + 59 / 2 = 39, plus the glyph's own offset.
    EXPECT_EQ(FirstX(), float(10 + (100 - measured) / 2 + c.xoffset));
}

TEST_F(TextLayout, RightAlignedInkEndsWithinTheBox)
{
    List().DrawText("Right", &Medium(), 0, 0, Color::White, TextRight, 100, 20);
    const TextDrawData& r = Records().at(0);
    float right = 0;
    for (int i = 0; i < r.vtxArraySize; i += 2)
        right = std::max(right, r.vtxArray[size_t(i)]);
    EXPECT_LE(right, 100.0f + 1.0f);
    EXPECT_GE(right, 90.0f);
}

TEST_F(TextLayout, VerticalPlacementUsesTheOffsetOrTheZeroGlyph)
{
    const CharInfo& zero = Medium().GetCharInfo(U'0');
    List().DrawText("0", &Medium(), 0, 10, Color::White, TextTop, 50, 40);
    List().DrawText("0", &Medium(), 100, 10, Color::White, TextMiddle, 50, 40);
    List().DrawText("0", &Medium(), 200, 10, Color::White, TextBottom, 50, 40);
    const TextDrawData& r = Records().at(0);
    ASSERT_EQ(Quads(r), 3);
    // A quad takes eight floats, an x and a y for each corner, so 8 + 1 and 16 + 1 are the top
    // edges of the second and third texts.
    EXPECT_EQ(r.vtxArray[1], float(10 + Medium().OffsetY() + zero.yoffset));
    // The added one rounds an odd spare height up: a zero 13 high gives 28 / 2 = 14, one 14 high
    // gives 27 / 2 = 13.
    EXPECT_EQ(r.vtxArray[8 + 1], float(10 + (40 - zero.height + 1) / 2));
    EXPECT_EQ(r.vtxArray[16 + 1], float(10 + 40 - zero.height));
}

TEST_F(TextLayout, DropShadowIsQueuedFirstOffsetByTheRoundedFontScale)
{
    List().PushTranslation(5, 7);
    List().DrawText("Hi", &Medium(), 1, 2, Color(255, 0, 0, 200), TextDropShadow, 40, 12);
    List().PopTransform();
    // The queue is read before any layout. The text lands at (5 + 1, 7 + 2) = (6, 9) and its
    // shadow one pixel further each way, black but with the text's alpha; being first, it is
    // covered by the text.
    const std::vector<TextInstance>& texts = List().QueuedTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].layoutRect, RectangleF(7, 10, 40, 12));
    EXPECT_EQ(texts[0].clipRect, texts[0].layoutRect);
    EXPECT_EQ(texts[0].color, Color(0, 0, 0, 200));
    EXPECT_EQ(texts[1].layoutRect, RectangleF(6, 9, 40, 12));
}

TEST_F(TextLayout, SpacesAdvanceWithoutAQuad)
{
    List().DrawText("a b", &Medium(), 0, 0, Color::White);
    const TextDrawData& r = Records().at(0);
    EXPECT_EQ(Quads(r), 2);
    const float second = r.vtxArray[8];
    const CharInfo& b = Medium().GetCharInfo(U'b');
    EXPECT_EQ(second, float(Medium().MeasureString("a ") + b.xoffset));
}

TEST_F(TextLayout, EllipsisEndsTheTextWithinTheBoxLessTheAllowance)
{
    const std::string text = "A rather long label that cannot fit";
    const float width = 80;
    List().DrawText(text, &Medium(), 0, 0, Color::White, TextEllipsis, width, 20);
    Records();
    // The instance was rewritten by the layout; lay out a copy to compare.
    std::string cut = text;
    // Multiplying before dividing keeps the fraction: dots 10 wide reserve 40 / 3 = 13 pixels,
    // leaving 67 of the 80 for the cut text.
    const int allowance = Medium().MeasureString("...") * 4 / 3;
    ASSERT_TRUE(Medium().TruncateString(cut, int(width) - allowance));
    EXPECT_LE(Medium().MeasureString(cut), int(width) - allowance);
    EXPECT_EQ(Quads(Records().at(0)), int((cut + "...").size()) - int(std::count(cut.begin(), cut.end(), ' ')));
}

TEST_F(TextLayout, ClippedGlyphsAreCutWithTheirTextureCoordinates)
{
    const CharInfo& w = Medium().GetCharInfo(U'W');
    // The clip ends three pixels into the second W's advance, so the first W stays whole, the
    // second is cut and the third gets no quad.
    List().DrawText("WWW", &Medium(), 0, 0, Color::White, TextClip, 200, 20, 0, float(int(w.xadvance) + 3));
    const TextDrawData& r = Records().at(0);
    ASSERT_EQ(Quads(r), 2);
    const float x0 = float(int(w.xadvance) + w.xoffset);
    const float edge = float(int(w.xadvance) + 3);
    EXPECT_EQ(r.vtxArray[8 + 2], edge);
    // The share of the glyph left of the cut; u must move by the same share or the image would be
    // squeezed. With 3 of 12 pixels kept, u ends a quarter of the way from u0 to u1.
    const float t = (edge - x0) / float(w.width);
    EXPECT_FLOAT_EQ(r.texArray[8 + 2], w.u0 * (1 - t) + w.u1 * t);
    EXPECT_FLOAT_EQ(r.texArray[8 + 0], w.u0);
}

TEST_F(TextLayout, ColourTagsPaintTheirSpanAndAreNotDrawn)
{
    List().DrawText("<FF0000>A>B", &Medium(), 0, 0, Color(0, 0, 255), TextColorTags);
    const TextDrawData& r = Records().at(0);
    ASSERT_EQ(Quads(r), 2);
    // Colours are stored per corner, four to a quad, so index 4 belongs to B. The second ">" ends
    // the span, and B returns to the colour passed in.
    EXPECT_EQ(r.colArray[0], Color(255, 0, 0));
    EXPECT_EQ(r.colArray[4], Color(0, 0, 255));
}

TEST_F(TextLayout, MalformedColourTagsAreOrdinaryCharacters)
{
    List().DrawText("<FF00>A", &Medium(), 0, 0, Color::White, TextColorTags);
    List().DrawText("<12", &Medium(), 0, 20, Color::White, TextColorTags);
    EXPECT_EQ(Quads(Records().at(0)), 7 + 3 - 1); // the ">" of the first text closes nothing
}

TEST_F(TextLayout, OneDrawCallPerGlyphTextureAndTextsNeverSplitAcrossRecords)
{
    List().DrawText("Hello", &Medium(), 0, 0, Color::White);
    List().DrawText("World", fonts.FontLarge, 0, 20, Color::White);
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0].drawCalls.size(), graphics.GlyphCaches().size());
    EXPECT_EQ(Quads(Records()[0]), 10);
}

TEST_F(TextLayout, RecordsHoldAtMost16384GlyphsAndLongerTextsAreCut)
{
    const std::string half(10000, 'x');
    List().DrawText(half, &Medium(), 0, 0, Color::White);
    List().DrawText(half, &Medium(), 0, 20, Color::White);
    List().DrawText(std::string(20000, 'y'), &Medium(), 0, 40, Color::White);
    std::vector<TextDrawData>& records = Records();
    // The second text does not fit in the 6384 glyphs left after the first, so it opens a new
    // record whole. The third exceeds even an empty record and is cut, not continued in a fourth.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(Quads(records[0]), 10000);
    EXPECT_EQ(Quads(records[1]), 10000);
    EXPECT_EQ(Quads(records[2]), 16384);
    EXPECT_EQ(records[2].vtxArraySize, 16384 * 8);
}

TEST_F(TextLayout, NothingIsQueuedForAnEmptyText)
{
    List().DrawText("", &Medium(), 0, 0, Color::White);
    EXPECT_FALSE(List().HasAnything());
}

TEST_F(TextLayout, MonospaceCentresGlyphsInTheCellOfA)
{
    List().DrawText("i", &Medium(), 0, 0, Color::White, TextMonospace);
    const CharInfo& a = Medium().GetCharInfo(U'A'), &i = Medium().GetCharInfo(U'i');
    // A half rounds away from zero: advances of 10 and 5 shift the i by 3 pixels.
    const float centring = std::round((a.xadvance - i.xadvance) * 0.5f);
    EXPECT_EQ(FirstX(), float(i.xoffset) + centring);
}

} // namespace
} // namespace ostra
