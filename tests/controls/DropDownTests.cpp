/*
 * Drives a drop-down through simulated mouse, wheel and key input and checks its selection,
 * highlight, scroll position and events. A fixture hangs the control in a form under a root, and
 * the helpers send input to the fake window, so a press takes the route through the control tree
 * rather than calling the control directly. Tests open the list with a click on the closed box,
 * act on the rows and then read the state back. Selection events gather in the fixture's list,
 * which shows both missing and surplus notifications.
 */
#include <gtest/gtest.h>

#include "controls/dropdown/DropDown.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

std::vector<std::string> Items(int count)
{
    std::vector<std::string> items;
    for (int i = 0; i < count; i++)
        items.push_back("Item " + std::to_string(i));
    return items;
}

struct FocusScope : Container {
    explicit FocusScope(const ControlContext& ctx) : Container(ctx) { SetManagesKeyboardFocus(true); }
};

// Member order matters: the root and both controls are built from the window, so it comes first
// and is destroyed last.
struct DropDownFixture {
    FakeWindow window;
    TestRoot root{window};
    FocusScope form{window.Ctx()};
    DropDown dropDown;
    std::vector<int> events;

    DropDownFixture(int count, int index) : dropDown(window.Ctx(), Items(count), index)
    {
        form.Move(0, 0, 600, 700);
        root.AddControl(&form);
        dropDown.Move(10, 10, 200, 24);
        form.AddControl(&dropDown);
        dropDown.SelectedIndexChanged.Subscribe([this](Control*, int i) { events.push_back(i); });
    }
    // The closed box covers y 10 to 34, so y 20 hits it whether or not the list hangs below.
    void Open() { Click(window, Point(50, 20)); }
};

TEST(DropDown, OpensToAtMostTenRowsWithTheSelectionCentred)
{
    DropDownFixture f(25, 15);
    f.Open();
    ASSERT_TRUE(f.dropDown.ListOpened());
    EXPECT_TRUE(f.dropDown.HasKeyboardFocus());
    // One row for the closed box plus ten list rows. With 25 items and item 15 selected, scroll 10
    // shows items 10 to 19 and puts five rows above the selection.
    EXPECT_EQ(f.dropDown.Height(), 24 * 11);
    EXPECT_EQ(f.dropDown.GetListScroll(), 10);
}

TEST(DropDown, WithoutItemsItDoesNotOpen)
{
    DropDownFixture f(0, -1);
    f.Open();
    EXPECT_FALSE(f.dropDown.ListOpened());
    EXPECT_EQ(f.dropDown.Height(), 24);
}

struct WheelCase {
    int count;
    int rowsPerStep;
};

TEST(DropDown, WheelStepGrowsWithTheItemCount)
{
    for (WheelCase c : {WheelCase{25, 1}, WheelCase{45, 2}, WheelCase{100, 4}}) {
        DropDownFixture f(c.count, 0);
        f.Open();
        ASSERT_EQ(f.dropDown.GetListScroll(), 0);
        // Y 100 lies on the open list, below the box, so the wheel scrolls the rows and leaves the
        // list open.
        Wheel(f.window, Point(50, 100), 0, -1);
        EXPECT_EQ(f.dropDown.GetListScroll(), c.rowsPerStep) << c.count;
        EXPECT_TRUE(f.dropDown.ListOpened());
    }
}

TEST(DropDown, PressOnARowChoosesItAndAPressOutsideChoosesNothing)
{
    DropDownFixture f(5, 0);
    f.Open();
    // Box top 10, closed box 24, two full rows of 24 and 5 more give y 87, which is inside row 2
    // while the list is unscrolled.
    Click(f.window, Point(50, 10 + 24 + 2 * 24 + 5));
    EXPECT_FALSE(f.dropDown.ListOpened());
    EXPECT_EQ(f.dropDown.SelectedIndex(), 2);
    f.window.now += 1.0;
    f.Open();
    f.window.now += 1.0;
    Click(f.window, Point(500, 600));
    EXPECT_FALSE(f.dropDown.ListOpened());
    EXPECT_EQ(f.dropDown.SelectedIndex(), 2);
    // The press outside closes the list without adding a second event.
    EXPECT_EQ(f.events, (std::vector<int>{2}));
}

// The open list lies over the rows its form holds after it; a press on an item
// there chooses the item instead of reaching the row below.
TEST(DropDown, AnOpenListTakesPressesOverTheRowsAfterIt)
{
    DropDownFixture f(5, 0);
    FocusScope laterRow(f.window.Ctx());
    // In form coordinates this row spans y 40 to 240, so the press at y 111 falls on both it and
    // item 3 of the list.
    laterRow.Move(0, 40, 600, 200);
    f.form.AddControl(&laterRow);
    f.Open();
    ASSERT_TRUE(f.dropDown.ListOpened());
    Click(f.window, Point(50, 10 + 24 + 3 * 24 + 5));
    EXPECT_FALSE(f.dropDown.ListOpened());
    EXPECT_EQ(f.dropDown.SelectedIndex(), 3);
    // Closing must also give up the pointer claim, or later presses would still go to the
    // drop-down.
    EXPECT_EQ(f.window.pointerClaimant, nullptr);
    f.form.RemoveControl(&laterRow);
}

// The open list claims every point, so the pointer can rest far below the
// rows; Enter must not store that position as an index.
TEST(DropDown, EnterWithThePointerBelowTheRowsKeepsTheSelection)
{
    DropDownFixture f(3, 1);
    f.Open();
    // Three rows end at y 106, so y 500 is far past the last one.
    MoveTo(f.window, Point(50, 500));
    EXPECT_EQ(f.dropDown.HighlightedIndex(), -1);
    TypeKey(f.window, Keys::Enter);
    EXPECT_FALSE(f.dropDown.ListOpened());
    EXPECT_EQ(f.dropDown.SelectedIndex(), 1);
    EXPECT_TRUE(f.events.empty());
    // Too large an index is clamped to the last item, while a negative one becomes -1, no
    // selection.
    f.dropDown.SetSelectedIndex(99);
    EXPECT_EQ(f.dropDown.SelectedIndex(), 2);
    f.dropDown.SetSelectedIndex(-7);
    EXPECT_EQ(f.dropDown.SelectedIndex(), -1);
}

TEST(DropDown, DownStopsAtTheLastItemAndEnterSelectsIt)
{
    DropDownFixture f(3, 1);
    f.Open();
    // From item 1 the first press reaches item 2, and the other three must neither wrap nor run
    // past the end.
    for (int i = 0; i < 4; i++)
        TypeKey(f.window, Keys::Down);
    EXPECT_EQ(f.dropDown.HighlightedIndex(), 2);
    TypeKey(f.window, Keys::Enter);
    EXPECT_EQ(f.dropDown.SelectedIndex(), 2);
    EXPECT_FALSE(f.dropDown.HasKeyboardFocus());
}

TEST(DropDown, ClosedWheelStepsTheSelectionWithinTheItems)
{
    DropDownFixture f(3, 0);
    Wheel(f.window, Point(50, 20), 0, 1);
    EXPECT_EQ(f.dropDown.SelectedIndex(), 0);
    EXPECT_TRUE(f.events.empty());
    Wheel(f.window, Point(50, 20), 0, -1);
    EXPECT_EQ(f.dropDown.SelectedIndex(), 1);
}

TEST(DropDown, SetItemsResetsAnOutOfRangeSelectionWithoutAnEvent)
{
    DropDownFixture f(10, 7);
    f.dropDown.SetItems(Items(4));
    // The selection falls back to the first item; index 7 is not clamped to the new last index 3.
    EXPECT_EQ(f.dropDown.SelectedIndex(), 0);
    EXPECT_TRUE(f.events.empty());
}

TEST(DropDown, EveryClosingRaisesListClosing)
{
    DropDownFixture f(5, 0);
    int closings = 0;
    f.dropDown.ListClosing.Subscribe([&](Control*) { closings++; });
    f.Open();
    TypeKey(f.window, Keys::Escape);
    EXPECT_EQ(closings, 1);
    // The list is already closed here, so this call must not count as another closing.
    f.dropDown.SetListOpened(false);
    EXPECT_EQ(closings, 1);
}

} // namespace
} // namespace ostra::testing

namespace ostra::testing {
namespace {

TEST(DropDown, AListThatFitsHasNoScrollBar)
{
    // Ten rows is the most the list shows, so 10 is the last count that fits and 11 the first that
    // needs a bar.
    for (int count : {6, 10}) {
        DropDownFixture f(count, 0);
        f.Open();
        EXPECT_FALSE(f.dropDown.HasVerticalScrollBar()) << count;
    }
    DropDownFixture f(11, 0);
    f.Open();
    EXPECT_TRUE(f.dropDown.HasVerticalScrollBar());
}

} // namespace
} // namespace ostra::testing
