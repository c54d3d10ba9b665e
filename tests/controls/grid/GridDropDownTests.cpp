/*
 * Clicks, types and scrolls on a grid with a drop-down column and checks how its choice list
 * opens, commits and closes. The scene puts the grid in an open dialog, fills ten rows and logs
 * each reported value change as "row,column=text". A press on a Mode cell moves the grid's
 * drop-down over that cell; picking an entry writes the cell and logs it, while Escape or the
 * wheel closes the list and leaves the data alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/DialogStackRoot.h"
#include "controls/dialogs/WindowDialog.h"
#include "controls/dropdown/DropDown.h"
#include "controls/grid/Grid.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

// In a dialog at the window's origin, which keeps the keyboard focus. Name
// 0..200, Mode 200..400; row r lies at y 20 (r + 1) .. 20 (r + 2).
struct DropDownGridScene {
    DropDownGridScene()
        : root(window), dialog(window, "Grid", DialogCanCancel | DialogNoTransition),
          grid(window.Ctx(),
               {ColumnDesc("Name", 0.5f, ColumnType::Label),
                ColumnDesc("Mode", 0.5f, std::vector<std::string>{"Loop", "Once", "Ping-pong"})},
               5, true)
    {
        dialog.SetInitialSize(600);
        dialog.InitControls();
        grid.Move(0, 0, 400, grid.Height());
        dialog.AddControl(&grid);
        dialog.ShowDialogAsync();
        GridTable data;
        // Odd rows hold "Once", which is choice 1; even rows hold "Custom", which is not among the
        // choices.
        for (int i = 0; i < 10; i++)
            data.push_back({"row " + std::to_string(i), std::string(i % 2 ? "Once" : "Custom")});
        grid.UpdateData(std::move(data));
        // Subscribed after the data is filled in, so the log starts with the user's edits.
        grid.ValueChanged.Subscribe([this](Control*, int r, int c, const CellValue& v) {
            log.push_back(std::to_string(r) + "," + std::to_string(c) + "=" + std::get<std::string>(v));
        });
    }
    void ClickAt(Point p)
    {
        // Moves the fake clock on so that two clicks in a row are not taken for a double click.
        window.now += 1.0;
        Click(window, p);
    }
    // The dialog holds a plain pointer to the grid, and the grid is destroyed first, so it has to
    // be taken out here.
    ~DropDownGridScene() { dialog.RemoveControl(&grid); }
    FakeWindow window;
    DialogStackRoot root;
    WindowDialog dialog;
    Grid grid;
    std::vector<std::string> log;
};

TEST(GridDropDown, APressOpensTheListOverTheCellAtTheCellsChoice)
{
    DropDownGridScene s;
    s.grid.SetScrollY(40);  // row 2 is the first shown
    // y 50 is in the second row below the 20 pixel header; with two rows scrolled away that is row
    // 3.
    s.ClickAt(Point(300, 20 * 2 + 10));  // row 3
    DropDown& d = *s.grid.ActiveDropDown();
    EXPECT_TRUE(d.Visible());
    EXPECT_TRUE(d.ListOpened());
    // The cell's place and width; the open list hangs below it.
    EXPECT_EQ(Point(d.Left(), d.Top()), Point(200, 40));
    EXPECT_EQ(d.Width(), 200);
    EXPECT_EQ(d.SelectedIndex(), 1);
    EXPECT_EQ(s.grid.DropDownRow(), 3);
    EXPECT_EQ(s.grid.DropDownCol(), 1);
    EXPECT_TRUE(s.log.empty());

    // The cell ends at y 60 and entries are 20 high, so the third spans 100 to 120 and is hit at
    // 110.
    s.ClickAt(Point(300, 40 + 20 + 2 * 20 + 10));  // the list's third row: "Ping-pong"
    EXPECT_EQ(s.log, std::vector<std::string>{"3,1=Ping-pong"});
    EXPECT_EQ(std::get<std::string>(s.grid.GetData(3, 1)), "Ping-pong");
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(s.grid.DropDownRow(), -1);
}

TEST(GridDropDown, EscapeOrTheWheelCloseTheListWithoutAChange)
{
    DropDownGridScene s;
    s.ClickAt(Point(300, 30));  // row 0 holds "Custom", which is not a choice
    DropDown& d = *s.grid.ActiveDropDown();
    // A text outside the choices opens the list with nothing selected.
    EXPECT_EQ(d.SelectedIndex(), -1);
    TypeKey(s.window, Keys::Escape);
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(std::get<std::string>(s.grid.GetData(0, 1)), "Custom");

    s.ClickAt(Point(300, 50));
    // Stops here if the list did not open, since the closing checks below would then prove
    // nothing.
    ASSERT_TRUE(d.Visible());
    // The pointer is over the Name column, so the wheel need not be on the list to close it.
    Wheel(s.window, Point(100, 50), 0, -1);
    EXPECT_FALSE(d.Visible());
    EXPECT_FALSE(d.ListOpened());
    EXPECT_EQ(s.grid.DropDownRow(), -1);
    EXPECT_TRUE(s.log.empty());
}

TEST(GridDropDown, AGridWithoutDropDownColumnsHasNoList)
{
    FakeWindow window;
    Grid grid(window.Ctx(), {ColumnDesc("Name", 1.0f, ColumnType::Label)}, 3, false);
    EXPECT_EQ(grid.ActiveDropDown(), nullptr);
}

} // namespace
} // namespace ostra::testing
