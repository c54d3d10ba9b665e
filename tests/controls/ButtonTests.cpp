/*
 * Checks buttons, check boxes, labels and large tiles in a fake window, by sending pointer input
 * and then reading counters, properties or the primitives that the fake graphics recorded.
 * ButtonFixture places one button from (10,10) to (90,34), which is why its tests press at
 * (20,20). Tests of the drawing clear the recorded list, render one frame and pick a primitive by
 * position or kind; they rely on the background being drawn first and the text last. The
 * parameterised tests take one table row per case and print its name on failure.
 */
#include <gtest/gtest.h>

#include "controls/widgets/Button.h"
#include "controls/widgets/CheckBox.h"
#include "controls/widgets/Label.h"
#include "controls/widgets/LargeButton.h"
#include "render/Theme.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

// The window comes first because the root and the button are built from it.
struct ButtonFixture {
    FakeWindow window;
    TestRoot root{window};
    Button button{window.Ctx(), "", "OK"};
    int clicks = 0;
    // Not connected here, because merely having a right click handler changes how the button
    // reacts to a right press. The test that needs it subscribes on its own.
    int rightClicks = 0;

    ButtonFixture()
    {
        button.Move(10, 10, 80, 24);
        root.AddControl(&button);
        button.Click.Subscribe([this](Control*) { clicks++; });
    }
    // Empties the list first, so that it holds this frame alone. The result is a copy and stays
    // unchanged when another frame is rendered.
    std::vector<DrawnPrimitive> Render()
    {
        window.Graphics().primitives.clear();
        window.RenderFrame();
        return window.Graphics().primitives;
    }
};

// Both counts are running totals since the start, so a click on press reads 1 and 1, not 1 and 0.
struct ClickCase {
    const char* name;
    bool clickOnMouseUp;
    int afterPress;
    int afterRelease;
    // GoogleTest finds this function by argument lookup and prints the name instead of the raw
    // bytes of the struct.
    friend void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }
};

class ButtonClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClicks, FireOnceOnPressOrOnRelease)
{
    ButtonFixture f;
    f.button.SetClickOnMouseUp(GetParam().clickOnMouseUp);
    Press(f.window, Point(20, 20));
    EXPECT_EQ(f.clicks, GetParam().afterPress);
    // The pressed state must not depend on when the click fires, so it is checked the same way in
    // both modes.
    EXPECT_TRUE(f.button.IsPressed());
    Release(f.window);
    EXPECT_EQ(f.clicks, GetParam().afterRelease);
    EXPECT_FALSE(f.button.IsPressed());
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonClicks,
                         ::testing::Values(ClickCase{"OnPress", false, 1, 1}, ClickCase{"OnRelease", true, 0, 1}));

TEST(Button, RightPressNeedsARightClickHandler)
{
    ButtonFixture f;
    // The last argument selects the mouse button; 1 is the right one here.
    Press(f.window, Point(20, 20), 1);
    EXPECT_FALSE(f.button.IsPressed());
    Release(f.window, 1);
    EXPECT_EQ(f.clicks, 0);
    f.button.RightClick.Subscribe([&](Control*) { f.rightClicks++; });
    // Puts a second between the two presses, so that they are not taken together as a double
    // click.
    f.window.now += 1.0;
    Press(f.window, Point(20, 20), 1);
    EXPECT_TRUE(f.button.IsPressed());
    Release(f.window, 1);
    EXPECT_EQ(f.rightClicks, 1);
    EXPECT_EQ(f.clicks, 0);
}

TEST(Button, PressShiftsContentDownOnePixel)
{
    ButtonFixture f;
    // The last primitive is the text. Only the difference between the two frames is compared,
    // which keeps the font's placement out of the test.
    const float y0 = f.Render().back().rect.y;
    Press(f.window, Point(20, 20));
    const float y1 = f.Render().back().rect.y;
    EXPECT_EQ(y1 - y0, 1.0f);
}

struct AlphaCase {
    const char* name;
    bool enabled;
    bool hovered;
    int dimming;
    int textAlpha;
    friend void PrintTo(const AlphaCase& c, std::ostream* os) { *os << c.name; }
};

class ButtonAlpha : public ::testing::TestWithParam<AlphaCase> {};

// The text keeps the content alpha (255 or 64 when disabled, capped by
// dimming); hover only dims a transparent button's image tint.
TEST_P(ButtonAlpha, TextAlphaFollowsEnablingAndDimming)
{
    ButtonFixture f;
    f.button.SetEnabled(GetParam().enabled);
    f.button.SetDimming(GetParam().dimming);
    if (GetParam().hovered)
        MoveTo(f.window, Point(20, 20));
    const auto drawn = f.Render();
    // Stops here if the last primitive is not the text, since the alpha below would then belong to
    // something else.
    ASSERT_EQ(drawn.back().kind, PrimitiveKind::DrawText);
    EXPECT_EQ(drawn.back().color.A(), GetParam().textAlpha);
}

// The result is the smaller of the content alpha and the dimming: min(255, 100) = 100 for the
// dimmed button, min(64, 40) = 40 for the disabled one.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonAlpha,
                         ::testing::Values(AlphaCase{"Enabled", true, false, 255, 255},
                                           AlphaCase{"Hovered", true, true, 255, 255},
                                           AlphaCase{"Disabled", false, false, 255, 64},
                                           AlphaCase{"Dimmed", true, false, 100, 100},
                                           AlphaCase{"DisabledDimmedBelow64", false, false, 40, 40}));

struct CornerCase {
    const char* name;
    bool top;
    bool bottom;
    Color border;
    PrimitiveKind kind;
    friend void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.name; }
};

class ButtonBackground : public ::testing::TestWithParam<CornerCase> {};

TEST_P(ButtonBackground, PicksTheShapeFromCornersAndBorder)
{
    ButtonFixture f;
    // The fixture's "OK" has to go, or a text primitive would follow the background.
    f.button.SetText("");
    f.button.SetRoundedTop(GetParam().top);
    f.button.SetRoundedBottom(GetParam().bottom);
    f.button.SetBorderColor(GetParam().border);
    const auto drawn = f.Render();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front().kind, GetParam().kind);
    // Neither text nor image: the background is all that is drawn.
    for (const auto& p : drawn)
        EXPECT_NE(p.kind, PrimitiveKind::DrawText);
}

// Color(0u) means no border. Rounding the top alone is enough to change the shape, and a border on
// top of that switches to the primitive that fills and outlines in one go.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonBackground,
    ::testing::Values(CornerCase{"Square", false, false, Color(0u), PrimitiveKind::FillRectangle},
                      CornerCase{"TopOnly", true, false, Color(0u), PrimitiveKind::FillRoundedRectangle},
                      CornerCase{"TopWithBorder", true, false, Theme::WhiteColor,
                                 PrimitiveKind::FillAndDrawRoundedRectangle}));

TEST(Button, AutosizeWidthOfTextAndOfNothing)
{
    ButtonFixture f;
    EXPECT_EQ(f.button.AutosizeWidth(1.0f), 2 * FakeFont::kGlyphWidth);
    Button empty(f.window.Ctx(), "", "");
    empty.Resize(33, 10);
    // With nothing to measure, the button keeps its present width.
    EXPECT_EQ(empty.AutosizeWidth(1.0f), 33);
    // The scale applies to the text width: 1.5 times the 14 of two glyphs is 21.
    EXPECT_EQ(f.button.AutosizeWidth(1.5f), 21);
}

TEST(Button, ToStringFallsBackToTheImageName)
{
    FakeWindow window;
    // The text is two blanks, not empty: blank text also counts as none.
    Button b(window.Ctx(), "Play", "  ");
    EXPECT_EQ(b.ToString(), "Play");
    b.SetText("Go");
    EXPECT_EQ(b.ToString(), "Go");
}

// The knob is the height less 10, so 24 gives 14 and 25 gives 15. With equal parity the margin is
// a whole 5 pixels above and below.
struct KnobCase {
    int height;
    int knob;
};

TEST(CheckBox, KnobKeepsTheParityOfTheHeight)
{
    FakeWindow window;
    for (KnobCase c : {KnobCase{24, 14}, KnobCase{25, 15}}) {
        CheckBox box(window.Ctx(), false, "x");
        box.Resize(100, c.height);
        EXPECT_EQ(box.CheckInnerSize(), c.knob) << c.height;
        // The switch is twice as wide as high and sits at the right edge; at height 24 it covers x
        // from 52 to 100.
        EXPECT_EQ(box.GetCheckBoxRect(), Rectangle(100 - 2 * c.height, 0, 2 * c.height, c.height));
    }
}

TEST(CheckBox, OnlyTheSwitchToggles)
{
    FakeWindow window;
    TestRoot root(window);
    CheckBox box(window.Ctx(), false, "Loop");
    box.Move(0, 0, 200, 24);
    root.AddControl(&box);
    std::vector<bool> changes;
    box.CheckedChanged.Subscribe([&](CheckBox*, bool on) { changes.push_back(on); });
    // The switch covers x from 152 to 200, so this click lands on the label's side and the one at
    // 190 on the switch.
    Click(window, Point(10, 10));
    EXPECT_FALSE(box.Checked());
    Click(window, Point(190, 10));
    EXPECT_TRUE(box.Checked());
    // Already checked, so no event follows. The list below holds one true from the click and one
    // false from the last call.
    box.SetChecked(true);
    box.SetChecked(false);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(CheckBox, KnobMovesRightWhenChecked)
{
    FakeWindow window;
    TestRoot root(window);
    CheckBox box(window.Ctx(), false, "");
    // Exactly as wide as the switch at this height, so the switch starts at x = 0.
    box.Move(0, 0, 48, 24);
    root.AddControl(&box);
    // Takes the second rounded shape of a fresh frame, which is the knob; the switch's track comes
    // before it. at() throws if the knob was not drawn.
    auto knobX = [&] {
        window.Graphics().primitives.clear();
        window.RenderFrame();
        return window.Graphics().Of(PrimitiveKind::FillAndDrawRoundedRectangle).at(1).rect.x;
    };
    EXPECT_EQ(knobX(), 5.0f);
    box.SetChecked(true);
    // Mirrors the margin on the other side: 48 - 5 - 14 = 29.
    EXPECT_EQ(knobX(), 48.0f - 5.0f - 14.0f);
}

TEST(Label, NullTextIsEmptyAndSingleLineKeepsItsHeight)
{
    FakeWindow window;
    Label label(window.Ctx(), nullptr);
    EXPECT_EQ(label.Text(), "");
    EXPECT_EQ(label.Height(), 24);
}

TEST(Label, MultilineHeightIsAtLeastTheMinimumNumberOfLines)
{
    FakeWindow window;
    Label label(window.Ctx(), "one line", false);
    label.Resize(300, 24);
    label.SetMinimumNumberOfLines(3);
    label.SetMultiline(true);
    // The text needs a single line, so the minimum of three decides the height.
    EXPECT_EQ(label.Height(), 3 * FakeFont::kLineHeight);
}

} // namespace
} // namespace ostra::testing

namespace ostra::testing {
namespace {

TEST(LargeButton, DescriptionSetsTheHeightAndAPressOnAChildClicksOnce)
{
    FakeWindow window;
    TestRoot root(window);
    // Long enough to wrap at the tile's width. The tile receives a pointer to it, so it is
    // declared first and outlives the tile.
    const std::string description(300, 'x');
    LargeButton tile(window.Ctx(), "", "Title", &description, Theme::LightGreyColor1, Theme::DarkGreyColor3);
    // Passes the tile's own height back in, to keep what the description made of it.
    tile.Move(0, 0, 400, tile.Height());
    root.AddControl(&tile);
    int clicks = 0;
    tile.Click.Subscribe([&](Control*) { clicks++; });
    LargeButton plain(window.Ctx(), "", "Title", nullptr, Theme::LightGreyColor1, Theme::DarkGreyColor3);
    EXPECT_GT(tile.Height(), plain.Height());
    Click(window, Point(200, 5));
    EXPECT_EQ(clicks, 1);
    // The pointer is over a child at this moment, yet the tile as a whole counts as hovered.
    EXPECT_TRUE(tile.IsHovered());
}

} // namespace
} // namespace ostra::testing
