/*
 * Tests the bar of links that shows the path to the current object: its layout at different
 * widths, its drawing, and its answer to clicks and hovering. Text is measured with a fake font of
 * fixed glyph width, so expected positions can be written as sums. Link positions are produced by
 * the layout, so tests that read them call ConditionalBuildPath first. They count from the bar's
 * left edge, while drawn rectangles and pointer positions count from the window's.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/explorer/NavigationBar.h"
#include "render/TextFlags.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

constexpr int Glyph = FakeFont::kGlyphWidth;
// " → " is five bytes, and the fake font measures bytes.
constexpr int ArrowWidth = 5 * Glyph;

struct NavFixture {
    FakeWindow window;
    TestRoot root{window};
    NavigationBar bar{window.Ctx()};
    std::vector<std::string> clicked;

    NavFixture()
    {
        // The atlas gets just these three icons, so a link with another icon name has no image.
        // Song is 12 high instead of 16, which gives the centring test a second result.
        window.Graphics().AddAtlasImage("Project", 16, 16);
        window.Graphics().AddAtlasImage("Song", 16, 12);
        window.Graphics().AddAtlasImage("Square", 16, 16);
        root.AddControl(&bar);
        // The offset of 10 keeps bar and window coordinates apart, so mixing them up makes a test
        // fail.
        bar.Move(10, 10, 400, bar.Height());
        // Project "Demo", song "Song 1", channel "Square 1".
        Add("Project", "Demo");
        Add("Song", "Song 1");
        Add("Square", "Square 1");
    }
    void Add(const std::string& icon, const std::string& label)
    {
        // The callback keeps its own copy of `label`, because it runs after this call has
        // returned.
        bar.AddLink(icon, label, "Go to " + label, Color(255, 200, 100), [this, label] { clicked.push_back(label); });
    }
    std::vector<bool> Labelled()
    {
        // The layout decides which labels are kept, so it has to run before they are read; a
        // dropped one has no DisplayLabel.
        bar.ConditionalBuildPath();
        std::vector<bool> kept;
        for (const auto& link : bar.Links())
            kept.push_back(link.DisplayLabel.has_value());
        return kept;
    }
    std::vector<DrawnPrimitive> Texts()
    {
        window.RenderFrame();
        std::vector<DrawnPrimitive> texts;
        for (const auto& p : window.Graphics().primitives)
            if (!p.text.empty())
                texts.push_back(p);
        return texts;
    }
};

// Widths of the whole path: icon 16 + spacing 1 (+ label) per link and an
// arrow between links.
constexpr int Full = (17 + 4 * Glyph) + ArrowWidth + (17 + 6 * Glyph) + ArrowWidth + (17 + 8 * Glyph);
// A dropped label frees its own glyphs alone; the icon, the spacing and the arrow keep their room.
constexpr int WithoutFirst = Full - 4 * Glyph;
constexpr int WithoutTwo = WithoutFirst - 6 * Glyph;

struct LayoutCase {
    const char* name;
    int width;
    std::vector<bool> labelled;
    // Depends on which labels were dropped and not on the width itself, so "Wide" and "ExactFit"
    // share one value.
    int lastLabelX;
};

class NavigationBarLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(NavigationBarLayout, DropsLeadingLabelsButNeverTheLast)
{
    NavFixture f;
    f.bar.Resize(GetParam().width, f.bar.Height());
    EXPECT_EQ(f.Labelled(), GetParam().labelled);
    EXPECT_EQ(f.bar.Links()[2].LabelPosX, GetParam().lastLabelX);
    // -1 marks that no arrow follows the last link.
    EXPECT_EQ(f.bar.Links()[2].NextPosX, -1);
    // The arrows sit right after each link's end.
    EXPECT_EQ(f.bar.Links()[0].NextPosX, f.bar.Links()[0].HitMaxX);
    EXPECT_EQ(f.bar.Links()[1].HitMinX, f.bar.Links()[0].NextPosX + ArrowWidth);
}

// The limits are tried at the exact width and one pixel below: Full keeps the three labels, Full -
// 1 loses the first. At 60 the path is wider than the bar even without two labels, and the last
// one stays anyway.
INSTANTIATE_TEST_SUITE_P(
    Widths, NavigationBarLayout,
    ::testing::Values(LayoutCase{"Wide", 500, {true, true, true}, Full - 8 * Glyph},
                      LayoutCase{"ExactFit", Full, {true, true, true}, Full - 8 * Glyph},
                      LayoutCase{"OnePixelShort", Full - 1, {false, true, true}, WithoutFirst - 8 * Glyph},
                      LayoutCase{"FitsWithoutFirst", WithoutFirst, {false, true, true}, WithoutFirst - 8 * Glyph},
                      LayoutCase{"ShortOfThat", WithoutFirst - 1, {false, false, true}, WithoutTwo - 8 * Glyph},
                      LayoutCase{"Narrow", 60, {false, false, true}, WithoutTwo - 8 * Glyph}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavigationBarTests, LastLabelIsCutWithAnEllipsisInTheRoomLeftAndDroppedWhenNoneIsLeft)
{
    NavFixture f;
    const int lastX = WithoutTwo - 8 * Glyph;
    // Leaves 20 pixels between the start of the last label and the bar's right edge.
    f.bar.Resize(lastX + 20, f.bar.Height());
    auto texts = f.Texts();
    // The drawn text is still the whole label; the room it gets shows in the rectangle's width,
    // checked below.
    const auto last = std::find_if(texts.begin(), texts.end(), [](const auto& p) { return p.text == "Square 1"; });
    ASSERT_NE(last, texts.end());
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const auto& p) { return p.text == "Demo"; }), 0);
    EXPECT_EQ(int(last->rect.x), 10 + lastX);
    EXPECT_EQ(int(last->rect.width), 20);

    // Now the bar ends where the label would begin.
    f.bar.Resize(lastX, f.bar.Height());
    texts = f.Texts();
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const auto& p) { return p.text == "Square 1"; }), 0);
    // Both arrows are still drawn.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const auto& p) { return p.text == NavigationBar::Arrow; }),
              2);
}

TEST(NavigationBarTests, LinkWithoutImageTakesNoRoomAndCannotBeClicked)
{
    NavFixture f;
    f.bar.Clear();
    f.Add("Project", "Demo");
    f.Add("Missing", "Lost");
    f.Add("Square", "Square 1");
    f.bar.ConditionalBuildPath();
    const auto& links = f.bar.Links();
    EXPECT_EQ(links[1].HitMinX, -1);
    EXPECT_EQ(links[1].HitMaxX, -1);
    EXPECT_EQ(links[1].NextPosX, -1);
    // The link without an image keeps its index but takes up no space, not even for an arrow, so
    // one arrow separates the first and third links.
    EXPECT_EQ(links[2].HitMinX, links[0].NextPosX + ArrowWidth);
    for (int x = 0; x < 400; x++)
        EXPECT_NE(f.bar.GetLinkAt(x), 1);
    const auto texts = f.Texts();
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const auto& p) { return p.text == "Lost"; }), 0);
}

TEST(NavigationBarTests, ClicksRunTheLinkUnderThePointerAndNotTheArrow)
{
    NavFixture f;
    f.bar.ConditionalBuildPath();
    const auto& links = f.bar.Links();
    const Point origin = f.bar.WindowPosition();
    Click(f.window, origin + Point(links[0].IconPosX + 2, 5));
    Click(f.window, origin + Point(links[1].LabelPosX + 3, 5));
    // The middle of an arrow and, in the next click, a point 30 pixels past the end belong to no
    // link, so five clicks give three entries.
    Click(f.window, origin + Point(links[0].NextPosX + ArrowWidth / 2, 5));
    Click(f.window, origin + Point(links[2].HitMaxX + 30, 5), 1);
    // HitMaxX is the first position after the link, so one less is its last pixel.
    Click(f.window, origin + Point(links[2].HitMaxX - 1, 5), 1);
    EXPECT_EQ(f.clicked, (std::vector<std::string>{"Demo", "Song 1", "Square 1"}));
}

TEST(NavigationBarTests, TooltipFollowsThePointerAndClearsOffEveryLink)
{
    NavFixture f;
    f.bar.ConditionalBuildPath();
    const Point origin = f.bar.WindowPosition();
    MoveTo(f.window, origin + Point(f.bar.Links()[1].LabelPosX + 1, 5));
    EXPECT_EQ(f.bar.ToolTip(), "<MouseLeft> Go to Song 1");
    MoveTo(f.window, origin + Point(f.bar.Links()[1].NextPosX + 3, 5));
    EXPECT_EQ(f.bar.ToolTip(), "");
}

TEST(NavigationBarTests, IconsAreCentredVerticallyAndANewLinkRelaysOutTheBar)
{
    NavFixture f;
    f.bar.ConditionalBuildPath();
    // The bar is 20 high: the icon of 16 starts at 2 and the one of 12 at 4.
    EXPECT_EQ(f.bar.Links()[0].IconPosY, (20 - 16) / 2);
    EXPECT_EQ(f.bar.Links()[1].IconPosY, (20 - 12) / 2);
    f.bar.Resize(Full, f.bar.Height());
    EXPECT_EQ(f.Labelled(), (std::vector<bool>{true, true, true}));
    f.Add("Song", "More");
    // The new link needs an arrow, an icon with its spacing and four glyphs: 9 glyph widths and 17
    // pixels. Dropping the first two labels frees 10 glyph widths, which is still too little, so
    // the third label goes as well.
    EXPECT_EQ(f.Labelled(), (std::vector<bool>{false, false, false, true}));
}

} // namespace
} // namespace ostra::testing
