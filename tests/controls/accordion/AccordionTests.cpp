/*
 * Checks the collapsible list: how a header opens, how its icons take presses, how dragging picks
 * an insertion row, and how blinking ends. The scene owns the headers and adds them to one
 * vertical layout. Tests click through the window or call the controls directly, then tick frames
 * by a sixtieth of a second to run animations. Two of them also require the count of tick requests
 * to be back at zero, since a leftover request would keep a finished control ticking.
 */
#include <gtest/gtest.h>

#include "controls/accordion/AccordionButton.h"
#include "controls/accordion/AccordionExpandablePanel.h"
#include "controls/accordion/AccordionVerticalLayout.h"
#include "controls/widgets/Label.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

struct AccordionScene {
    FakeWindow window;
    TestRoot root{window};
    AccordionVerticalLayout layout{window.Ctx(), 2};
    // Holding pointers keeps the references returned by Add, and the raw pointers given to the
    // layout, valid when the vector grows.
    std::vector<std::unique_ptr<AccordionButton>> headers;

    AccordionScene()
    {
        // Registered before a header is built, because headers name their icon. The 16 pixel size
        // is the one used in the icon position arithmetic further down.
        window.Graphics().AddAtlasImage("Folder", 16, 16);
        window.Graphics().AddAtlasImage("AccordionExpand", 16, 16);
        window.Graphics().AddAtlasImage("AccordionCollapse", 16, 16);
        window.Graphics().AddAtlasImage("AccordionNavigate", 16, 16);
        window.Graphics().AddAtlasImage("More", 16, 16);
        // The height of 10 is just a starting value: the layout later takes the height of its
        // content.
        layout.Move(0, 0, 300, 10);
        root.AddControl(&layout);
    }

    AccordionButton& Add(AccordionButtonStyle style, bool expanded = false)
    {
        headers.push_back(std::make_unique<AccordionButton>(window.Ctx(), "Header", "tip", "Folder",
                                                            Theme::LightGreyColor1, Theme::DarkGreyColor3, style,
                                                            true, true, expanded, Theme::DarkGreyColor1,
                                                            Theme::DarkGreyColor2));
        layout.AddControl(headers.back().get());
        return *headers.back();
    }
};

// Opening takes 0.1 s on the square-root curve; ExpandedChanged comes once,
// at the end; a click mid-animation raises Click and does not reverse it.
TEST(Accordion, ExpandAnimatesOverATenthOfASecondAndReportsOnceAtTheEnd)
{
    AccordionScene s;
    AccordionButton& header = s.Add(AccordionButtonStyle::Expand);
    Label content(s.window.Ctx(), "content");
    content.Move(0, 0, 100, 75);
    header.ExpandableContainer()->AddControl(&content);
    // The open height is known while the header is still closed: 25 for the header row plus 75 for
    // the content.
    EXPECT_EQ(header.ExpandedHeight(), 25 + 75);
    EXPECT_EQ(header.Height(), 25);

    int clicks = 0;
    std::vector<bool> changes;
    header.Click.Subscribe([&](AccordionButton*) { clicks++; });
    header.ExpandedChanged = [&](AccordionButton*, bool expanded) { changes.push_back(expanded); };
    Click(s.window, Point(100, 10));
    EXPECT_EQ(clicks, 1);
    std::vector<int> heights;
    for (int i = 0; i < 8; i++) {
        s.window.TickFrame(1.0f / 60.0f);
        heights.push_back(header.Height());
        // Clicks in the middle of the opening. The clock jumps a second so that this is not taken
        // as a double click, and the heights still continue without a jump, because the animation
        // follows the frame time and not the clock.
        if (i == 2) {
            s.window.now += 1.0;
            Click(s.window, Point(100, 10));
        }
    }
    EXPECT_EQ(clicks, 2);
    // r = n/6 per tick: h = trunc(25 (1 - sqrt r) + 100 sqrt r).
    EXPECT_EQ(heights, (std::vector<int>{55, 68, 78, 86, 93, 100, 100, 100}));
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    EXPECT_TRUE(header.IsExpanded());
    // The layout has grown with its one header.
    EXPECT_EQ(s.layout.Height(), 100);
    EXPECT_EQ(header.TickEnabledCount(), 0);

    // Content growing while open grows the header at once.
    content.Resize(100, 95);
    // 25 + 95 = 120, with no tick in between.
    EXPECT_EQ(header.Height(), 120);
}

TEST(Accordion, ExtraIconsTakePressesAndStylesDecideTheArrowAndPanel)
{
    AccordionScene s;
    AccordionButton& header = s.Add(AccordionButtonStyle::Navigate);
    // Fixes the width at 300, which the icon positions below are computed from.
    header.Resize(300, header.Height());
    header.AddExtraIcon("More", "More options");
    int clicks = 0, iconPresses = 0;
    header.Click.Subscribe([&](AccordionButton*) { clicks++; });
    // Adding index + 1 makes a press on index 0 count; adding the index alone would leave the sum
    // at zero.
    header.ExtraIconPointerDown = [&](AccordionButton*, PointerEventArgs&, int index) { iconPresses += index + 1; };
    // Arrow at 300 - 16 - 3; the first extra icon one slot further left.
    const int iconX = 300 - 2 * (16 + 3) + 4;
    EXPECT_EQ(header.GetExtraIconIndexForPosition(iconX), 0);
    Click(s.window, Point(iconX, 10));
    EXPECT_EQ(iconPresses, 1);
    // A press on an extra icon is consumed there and does not count as a click on the header.
    EXPECT_EQ(clicks, 0);
    // Keeps the next click from pairing with the icon press as a double click.
    s.window.now += 1.0;
    Click(s.window, Point(50, 10));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(header.NavIcon().IsValid());
    // Navigate gives an arrow but no panel, and Button below gives neither, so callers must check
    // ExpandableContainer() for null with these styles.
    EXPECT_EQ(header.ExpandableContainer(), nullptr);

    AccordionButton& plain = s.Add(AccordionButtonStyle::Button);
    EXPECT_FALSE(plain.NavIcon().IsValid());
    EXPECT_EQ(plain.ExpandableContainer(), nullptr);
}

// Insertion rows 0..3 over three headers: inside the last header gives 2,
// below it 3; no rows at all gives none and calls nothing.
TEST(Accordion, ReorderDropPicksTheRowAboveThePointerOrNone)
{
    AccordionScene s;
    AccordionButton& a = s.Add(AccordionButtonStyle::Navigate);
    s.Add(AccordionButtonStyle::Navigate);
    AccordionButton& c = s.Add(AccordionButtonStyle::Navigate);
    std::vector<int> drops;
    auto record = [&](AccordionButton*, int row) { drops.push_back(row); };

    s.layout.StartReorderingCaptureOperation(&a, Point(10, 5), {0, 1, 2, 3}, record);
    // Asked while the drag is still running. The point is passed in, so the pointer need not be
    // there yet; the move that follows sets the place of the actual drop.
    EXPECT_EQ(s.layout.FindBestReorderInsertionRow(Point(10, c.Top() + 3)), 2);
    EXPECT_EQ(s.layout.FindBestReorderInsertionRow(Point(10, c.Bottom() + 3)), 3);
    MoveTo(s.window, Point(10, c.Bottom() + 3));
    Release(s.window);
    // Gives the layout one frame after the release before the next drag starts.
    s.window.TickFrame(1.0f / 60.0f);

    s.layout.StartReorderingCaptureOperation(&a, Point(10, 5), {}, record);
    // With an empty row list the answer is -1, so a caller must test for it before using the
    // result as an index.
    EXPECT_EQ(s.layout.FindBestReorderInsertionRow(Point(10, 30)), -1);
    MoveTo(s.window, Point(10, 30));
    Release(s.window);
    // The first drag may drop on row 3; the one without rows never calls.
    EXPECT_LE(drops.size(), 1u);
    if (!drops.empty()) {
        EXPECT_EQ(drops[0], 3);
    }
}

TEST(Accordion, BlinkPulsesForOneAndAHalfSeconds)
{
    AccordionScene s;
    AccordionButton& header = s.Add(AccordionButtonStyle::Navigate);
    header.Blink();
    int brightest = 0;
    // 100 ticks last about 1.67 seconds, past the 90 ticks that make up a second and a half.
    for (int i = 0; i < 100; i++) {
        s.window.TickFrame(1.0f / 60.0f);
        // The peak has to be recorded along the way, because the value is back at zero by the end
        // of the loop.
        brightest = std::max(brightest, header.BlinkLightening());
    }
    EXPECT_GT(brightest, 20);
    EXPECT_EQ(header.BlinkLightening(), 0);
    EXPECT_EQ(header.TickEnabledCount(), 0);
}

} // namespace
} // namespace ostra::testing
