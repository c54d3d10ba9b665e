/*
 * Checks how a context menu is sized, placed, driven by pointer and keys, closed and drawn. Each
 * test builds its own RootScene, moves the pointer where placement matters, opens the menu through
 * the root container and then sends input to the fake window. Entries report their activation into
 * a list of strings, so a test sees both which entry ran and when. The drawing test reads the
 * primitives recorded for one frame instead.
 */
#include <gtest/gtest.h>

#include "RootFixture.h"
#include "controls/Panel.h"
#include "controls/menu/ContextMenuDialog.h"
#include "render/PrimitiveRecorder.h"

namespace ostra::testing {
namespace {

// Makes entries whose actions append their own index to `chosen`, so activating "Entry 1" adds
// "1". The actions keep the pointer, so the list must be alive whenever an entry is activated.
std::vector<ContextMenuOption> Entries(int count, std::vector<std::string>* chosen)
{
    std::vector<ContextMenuOption> options;
    for (int i = 0; i < count; i++)
        options.emplace_back("", "Entry " + std::to_string(i), [chosen, i] { chosen->push_back(std::to_string(i)); });
    return options;
}

TEST(ContextMenu, FlagsAndSizeAtMostHalfTheWindow)
{
    RootScene s;
    std::vector<std::string> chosen;
    ContextMenuDialog* menu = s.root.ShowContextMenu(Entries(100, &chosen), ContextMenuNone, Color());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(int(menu->Flags()), 1286);
    // A hundred entries of 22 each would need 2200, so a height of 400 shows the limit at work and
    // not the content size.
    EXPECT_EQ(menu->Height(), 400);
    EXPECT_EQ(menu->ItemSizeY(), 22);
    EXPECT_EQ(menu->Width(), 100);
    EXPECT_TRUE(s.root.IsContextMenuActive());
    // An empty option list gives no menu, even while another one is open.
    EXPECT_EQ(s.root.ShowContextMenu({}, ContextMenuNone, Color()), nullptr);
}

TEST(ContextMenu, ActsOnReleaseAndTheMenuLeavesFirst)
{
    RootScene s;
    std::vector<std::string> chosen;
    MoveTo(s.window, Point(100, 100));
    ContextMenuDialog* menu = s.root.ShowContextMenu(Entries(3, &chosen), ContextMenuNone, Color());
    EXPECT_EQ(menu->HoveredItemIndex(), 0) << "the entry under the pointer is hovered at once";
    // The menu starts at y 100 and an entry is 22 high, so entry 1 covers 122 to 144 and y 127
    // falls inside it. The press alone must not run the action.
    Press(s.window, Point(105, 100 + 22 + 5));
    EXPECT_TRUE(chosen.empty());
    Release(s.window);
    EXPECT_EQ(chosen, (std::vector<std::string>{"1"}));
    EXPECT_FALSE(s.root.IsContextMenuActive());
}

TEST(ContextMenu, KeysMoveTheHoverClampAndActivate)
{
    RootScene s;
    std::vector<std::string> chosen;
    MoveTo(s.window, Point(5, 500));
    ContextMenuDialog* menu = s.root.ShowContextMenu(Entries(3, &chosen), ContextMenuDontCloseOnClick, Color());
    // With nothing hovered, Up lands on the first entry and not on -2 or the last one.
    menu->SetHoveredItemIndex(-1);
    TypeKey(s.window, Keys::Up);
    EXPECT_EQ(menu->HoveredItemIndex(), 0);
    // Five steps down from entry 0 would reach 5, but the hover stops at 2, the last of three
    // entries, without wrapping round.
    for (int i = 0; i < 5; i++)
        TypeKey(s.window, Keys::Down);
    EXPECT_EQ(menu->HoveredItemIndex(), 2);
    TypeKey(s.window, Keys::KeypadEnter);
    EXPECT_EQ(chosen, (std::vector<std::string>{"2"}));
    EXPECT_TRUE(s.root.IsContextMenuActive()) << "DontCloseOnClick keeps it open";
    TypeKey(s.window, Keys::Escape);
    EXPECT_FALSE(s.root.IsContextMenuActive());
}

TEST(ContextMenu, APressOutsideClosesItAndIsSwallowedOnlyWhenAsked)
{
    for (const bool ignore : {false, true}) {
        RootScene s;
        s.HidePanes();
        Panel below(s.window.Ctx(), Color(1, 2, 3));
        below.Move(600, 600, 100, 100);
        s.root.AddControl(&below);
        int presses = 0;
        below.PointerDown.Subscribe([&](Control*, PointerEventArgs&) { presses++; });
        std::vector<std::string> chosen;
        MoveTo(s.window, Point(100, 100));
        s.root.ShowContextMenu(Entries(3, &chosen), ignore ? ContextMenuIgnoreFirstClickOutside : ContextMenuNone,
                               Color());
        // The point lies inside the panel, which spans 600 to 700 both ways, and far below the
        // menu. Both passes close the menu; they differ in whether the panel also gets the press.
        Click(s.window, Point(650, 650));
        EXPECT_FALSE(s.root.IsContextMenuActive());
        EXPECT_EQ(presses, ignore ? 0 : 1);
        s.window.TickFrame(0.01f);
    }
}

TEST(ContextMenu, OpensLeftOfThePointerNearTheRightEdge)
{
    RootScene s;
    std::vector<std::string> chosen;
    MoveTo(s.window, Point(950, 100));
    ContextMenuDialog* menu = s.root.ShowContextMenu(Entries(3, &chosen), ContextMenuNone, Color());
    // The right edge meets the pointer's x, so the menu extends leftwards from it.
    EXPECT_EQ(menu->Right(), 950);
}

// While a menu is on top the cursor position is the point the menu was
// placed from, in screen coordinates.
TEST(ContextMenu, CursorPositionReportsThePlacementPointInScreenCoordinates)
{
    RootScene s;
    std::vector<std::string> chosen;
    MoveTo(s.window, Point(200, 150));
    s.root.ShowContextMenu(Entries(3, &chosen), ContextMenuNone, Color());
    MoveTo(s.window, Point(210, 160));  // inside the menu: the placement point stays
    EXPECT_EQ(s.window.GetCursorPosition(), Point(200, 150) + s.window.screenOrigin);
    // The same point as above, but in window coordinates, without the screen origin.
    EXPECT_EQ(s.window.LastPointerPositionForDialog(), Point(200, 150));
}

TEST(ContextMenu, MarksSeparatorsAndRadioScroll)
{
    RootScene s;
    s.HidePanes();
    std::vector<ContextMenuOption> options;
    options.emplace_back("Checked", "", [] {}, [] { return ContextMenuCheckState::Checked; });
    options.emplace_back("Unchecked", "", [] {}, [] { return ContextMenuCheckState::Unchecked; }, SeparatorAfter);
    options.emplace_back("Radio", "", [] {}, [] { return ContextMenuCheckState::Radio; });
    options.emplace_back("Save", "Image", [] {}, SeparatorBefore);
    // Set on the first entry to show that a separator above the top of the list is not drawn.
    options.front().Separator = SeparatorBefore;
    MoveTo(s.window, Point(100, 100));
    ContextMenuDialog* menu = s.root.ShowContextMenu(std::move(options), ContextMenuNone, Color());
    EXPECT_EQ(menu->IconSize(), 24);
    // The icon decides the row height here: 24 plus a margin of 3 above and below gives 30. The
    // separators are therefore expected 60 and 90 below the menu's top.
    EXPECT_EQ(menu->ItemSizeY(), 2 * 3 + 24);
    s.window.RenderFrame();
    const RecordingGraphics& g = s.window.Graphics();
    // A separator at the top of entry 2 (after entry 1) and of entry 3; none
    // for "Before" on entry 0.
    const auto lines = g.Of(PrimitiveKind::DrawLine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].rect.y, float(menu->Top() + 2 * menu->ItemSizeY()));
    EXPECT_FLOAT_EQ(lines[1].rect.y, float(menu->Top() + 3 * menu->ItemSizeY()));
    // Checked: filled square and the check image; radio and the icon as images.
    EXPECT_EQ(g.Of(PrimitiveKind::FillRoundedRectangle).size(), 1u);
    // One image each for the check mark, the radio mark and the Save icon. The unchecked entry
    // adds neither an image nor a filled square.
    EXPECT_EQ(g.Of(PrimitiveKind::DrawTextureAtlas).size(), 3u);
    EXPECT_EQ(g.Texts(), (std::vector<std::string>{"Checked", "Unchecked", "Radio", "Image"}));
}

} // namespace
} // namespace ostra::testing
