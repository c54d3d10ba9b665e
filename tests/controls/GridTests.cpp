/*
 * Exercises a grid of mixed column kinds by pressing at pixel positions and comparing an ordered
 * log of the events raised. The scene builds the grid, fills it with ten rows and subscribes a
 * handler to each event it logs, so a test can check the order of events as well as their number.
 * Other tests read cell data directly or count the primitives of a rendered frame. The pixel
 * positions depend on a grid 400 wide with rows 20 high and, unless switched off, a header row on
 * top.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/grid/Grid.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

// Columns at x: check 0..20, radio 20..40, label 40..120, button 120..200,
// slider 200..300, numeric 300..400. Row 0 lies at y 20..40 under the header.
std::vector<ColumnDesc> MixedColumns()
{
    // The shares refer to the grid's width of 400: 0.2 gives 80 and 0.25 gives 100. Count has a
    // share of 0 and gets the 100 that remain.
    return {ColumnDesc("On", 0.0f, ColumnType::CheckBox),
            ColumnDesc("Pick", 0.0f, ColumnType::Radio),
            ColumnDesc("Name", 0.2f, ColumnType::Label),
            ColumnDesc("File", 0.2f, ColumnType::Button),
            ColumnDesc("Level", 0.25f, 0, 10, DefaultFormat),
            ColumnDesc("Count", 0.0f, 0, 3)};
}

GridTable MixedRows(int n)
{
    GridTable t;
    // Row 0 holds the chosen radio cell, and each value has the type its column kind works with.
    for (int i = 0; i < n; i++)
        t.push_back({false, i == 0, "row " + std::to_string(i), "a.wav", int32_t(5), int32_t(3)});
    return t;
}

std::string ValueText(const CellValue& v)
{
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? "true" : "false";
    if (const auto* i = std::get_if<int32_t>(&v))
        return std::to_string(*i);
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    // A value of another type shows up in the log as a question mark and fails the comparison.
    return "?";
}

struct GridScene {
    // Members are initialised in the order they are declared below, so the window exists before
    // the root and the grid that need it.
    explicit GridScene(std::vector<ColumnDesc> columns = MixedColumns(), int rows = 5, bool header = true)
        : root(window), grid(window.Ctx(), std::move(columns), rows, header)
    {
        grid.Move(0, 0, 400, grid.Height());
        root.AddControl(&grid);
        // The data goes in before the handlers are subscribed, so filling the grid cannot leave
        // entries in the log.
        grid.UpdateData(MixedRows(10));
        grid.ValueChanged.Subscribe([this](Control*, int r, int c, const CellValue& v) {
            log.push_back("value " + std::to_string(r) + "," + std::to_string(c) + "=" + ValueText(v));
        });
        grid.ButtonPressed.Subscribe(
            [this](Control*, int r, int c) { log.push_back("button " + std::to_string(r) + "," + std::to_string(c)); });
        grid.CellClicked.Subscribe([this](Control*, bool left, int r, int c) {
            log.push_back(std::string(left ? "click " : "rclick ") + std::to_string(r) + "," + std::to_string(c));
        });
        grid.CellDoubleClicked.Subscribe([this](Control*, int r, int c) {
            log.push_back("double " + std::to_string(r) + "," + std::to_string(c));
        });
        grid.HeaderCellClicked.Subscribe([this](Control*, int c) { log.push_back("header " + std::to_string(c)); });
    }
    void ClickAt(Point p, int button = 0)
    {
        // A second of fake time separates this click from the one before, so the two do not count
        // as a double click.
        window.now += 1.0;
        Click(window, p, button);
    }

    FakeWindow window;
    TestRoot root;
    Grid grid;
    std::vector<std::string> log;
};

TEST(Grid, HeightAndVisibleRowsFollowTheHeader)
{
    GridScene withHeader;
    EXPECT_EQ(withHeader.grid.Height(), 5 * 20);
    EXPECT_EQ(withHeader.grid.NumItemRows(), 4);
    GridScene without(MixedColumns(), 5, false);
    EXPECT_EQ(without.grid.NumItemRows(), 5);
    // The last entry is 399 although the last column is 100 wide, which is why x 400 belongs to no
    // column.
    EXPECT_EQ(withHeader.grid.ColumnOffsets(), (std::vector<int>{0, 20, 40, 120, 200, 300, 399}));
    EXPECT_EQ(withHeader.grid.ColumnWidths().back(), 100);
}

struct HitCase {
    const char* name;
    Point p;
    bool enabled;
    int row;
    int col;
    friend void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }
};

class GridHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(GridHitTest, PixelToCell)
{
    GridScene s;
    // Both start at a value no case expects, so an output left unwritten is noticed.
    int row = 99, col = 99;
    EXPECT_EQ(s.grid.PixelToCell(GetParam().p.x, GetParam().p.y, row, col), GetParam().enabled);
    EXPECT_EQ(row, GetParam().row);
    EXPECT_EQ(col, GetParam().col);
}

// A column includes its right boundary, so x 20 still belongs to column 0. The header reports row
// -1 with a valid column, and y 95 gives row (95 - 20) / 20 = 3. The grid is 100 high, so y 101 is
// outside.
INSTANTIATE_TEST_SUITE_P(Cases, GridHitTest,
                         ::testing::Values(HitCase{"FirstCell", {5, 25}, true, 0, 0},
                                           HitCase{"BoundaryBelongsLeft", {20, 25}, true, 0, 0},
                                           HitCase{"PastBoundary", {21, 25}, true, 0, 1},
                                           HitCase{"Header", {50, 5}, false, -1, 2},
                                           HitCase{"LastRowShown", {50, 95}, true, 3, 2},
                                           HitCase{"RightEdgeInNoColumn", {400, 25}, false, 0, -1},
                                           HitCase{"LeftOfGrid", {-1, 25}, false, -1, -1},
                                           HitCase{"BelowGrid", {50, 101}, false, -1, -1}));

struct PressCase {
    const char* name;
    Point p;
    int button;
    std::vector<std::string> log;
    friend void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }
};

class GridPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(GridPress, RaisesTheEventsOfTheColumnKind)
{
    GridScene s;
    s.ClickAt(GetParam().p, GetParam().button);
    EXPECT_EQ(s.log, GetParam().log);
}

// A value change is logged before its click. The slider press at 225 is a quarter of the way along
// 200 to 300, so 2.5 rounds to 2. The numeric cell raises its value event even when the value
// stays 3, at the maximum or on a press in the middle. A button column reacts as a button in the
// square at its right end, not on its text.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridPress,
    ::testing::Values(PressCase{"CheckBox", {10, 45}, 0, {"value 1,0=true", "click 1,0"}},
                      PressCase{"Radio", {30, 45}, 0, {"value 1,1=true", "click 1,1"}},
                      PressCase{"Label", {60, 45}, 0, {"click 1,2"}},
                      PressCase{"ButtonText", {130, 45}, 0, {"click 1,3"}},
                      PressCase{"ButtonSquare", {190, 45}, 0, {"button 1,3", "click 1,3"}},
                      PressCase{"SliderAtQuarter", {225, 25}, 0, {"value 0,4=2", "click 0,4"}},
                      PressCase{"NumericMinus", {305, 25}, 0, {"value 0,5=2", "click 0,5"}},
                      PressCase{"NumericPlusAtMax", {385, 25}, 0, {"value 0,5=3", "click 0,5"}},
                      PressCase{"NumericMiddle", {350, 25}, 0, {"value 0,5=3", "click 0,5"}},
                      PressCase{"RightOnCheckBox", {10, 45}, 1, {"rclick 1,0"}},
                      PressCase{"Header", {60, 5}, 0, {"header 2"}}));

TEST(Grid, RadioPressClearsTheOtherCellsOfTheColumn)
{
    GridScene s;
    // Y 65 lies in row 2. The loop also covers rows below the visible four, since the whole column
    // must be cleared.
    s.ClickAt({30, 65});
    for (int r = 0; r < 10; r++)
        EXPECT_EQ(std::get<bool>(s.grid.GetData(r, 1)), r == 2) << r;
}

TEST(Grid, DisabledCellsAndColumnsPastTheEighthTakeNoPress)
{
    GridScene s;
    s.grid.SetCellEnabled(0, 0, false);
    s.ClickAt({10, 25});
    EXPECT_TRUE(s.log.empty());
    EXPECT_FALSE(std::get<bool>(s.grid.GetData(0, 0)));

    std::vector<ColumnDesc> ten;
    // Eight columns of 20 pixels end at x 160, so the slider covers 160 to 280 and the numeric
    // column the rest, where the second press lands.
    for (int i = 0; i < 8; i++)
        ten.emplace_back("c" + std::to_string(i), 0.05f, ColumnType::Label);
    ten.emplace_back("s", 0.3f, 0, 10, DefaultFormat);
    ten.emplace_back("n", 0.0f, 0, 10);
    GridScene wide(ten);
    GridTable t(3, std::vector<CellValue>(10, std::string("x")));
    for (auto& row : t) {
        row[8] = int32_t(1);
        row[9] = int32_t(1);
    }
    wide.grid.UpdateData(t);
    wide.log.clear();
    EXPECT_FALSE(wide.grid.IsCellOrColumnEnabled(0, 8));
    EXPECT_FALSE(wide.grid.IsCellOrColumnEnabled(0, 9));
    wide.ClickAt({wide.grid.ColumnOffsets()[8] + 5, 25});
    wide.ClickAt({385, 25});
    EXPECT_TRUE(wide.log.empty());
    wide.window.Graphics().primitives.clear();
    wide.window.RenderFrame();
    int na = 0;
    for (const DrawnPrimitive& p : wide.window.Graphics().primitives)
        na += p.kind == PrimitiveKind::DrawText && p.text == "N/A";
    // Two disabled columns times the three rows of the table; the fourth visible row has no data
    // and draws no text.
    EXPECT_EQ(na, 2 * 3);
}

TEST(Grid, SliderDragRaisesOnlyWhenTheRoundedValueChanges)
{
    GridScene s;
    Press(s.window, {225, 25});
    MoveTo(s.window, {231, 25}); // 3.1 -> 3
    MoveTo(s.window, {233, 25}); // 3.3 -> 3
    MoveTo(s.window, {300, 25}); // 10
    // The drag has left the slider and lies over the numeric column, but it still belongs to the
    // slider. The value is already 10, so nothing is logged, and the numeric cell stays untouched.
    MoveTo(s.window, {390, 25}); // clamped 10
    Release(s.window);
    // After the release the pointer no longer changes the value, even at the slider's left end.
    MoveTo(s.window, {200, 25});
    EXPECT_EQ(s.log, (std::vector<std::string>{"value 0,4=2", "click 0,4", "value 0,4=3", "value 0,4=10"}));
    EXPECT_EQ(std::get<int32_t>(s.grid.GetData(0, 4)), 10);
}

TEST(Grid, SliderWithEqualBoundsStoresTheMinimumAndDrawsNoFill)
{
    GridScene s;
    // With equal bounds there is no range to divide by, so the position of the press must not
    // matter.
    s.grid.OverrideCellSlider(0, 4, 7, 7, DefaultFormat);
    s.ClickAt({290, 25});
    EXPECT_EQ(std::get<int32_t>(s.grid.GetData(0, 4)), 7);
    s.window.Graphics().primitives.clear();
    s.window.RenderFrame();
    for (const DrawnPrimitive& p : s.window.Graphics().primitives)
        if (p.kind == PrimitiveKind::FillRectangle && p.color == Theme::DarkGreyColor4) {
            // The other rows keep the range 0 to 10 and may draw a fill, so the check concerns the
            // slider row at y 20 alone.
            EXPECT_NE(p.rect.y, 20.0f) << "row 0 drew a fill";
        }
    // A cell the override array does not cover uses the column's bounds.
    s.grid.UpdateData(MixedRows(20));
    s.log.clear();
    // Scrolling by 15 rows of 20 pixels puts row 15 directly under the header, where y 25 hits it.
    s.grid.SetScrollY(15 * 20);
    s.ClickAt({225, 25});
    EXPECT_EQ(s.log.front(), "value 15,4=2");
}

TEST(Grid, DoubleClickTogglesACheckBoxTwice)
{
    GridScene s;
    // No fake time passes between these clicks, which makes the second one a double click. It
    // still works as a press too, so the box goes back to false.
    Click(s.window, {10, 25});
    Click(s.window, {10, 25});
    EXPECT_EQ(s.log, (std::vector<std::string>{"value 0,0=true", "click 0,0", "double 0,0", "value 0,0=false",
                                               "click 0,0"}));
    EXPECT_FALSE(std::get<bool>(s.grid.GetData(0, 0)));
}

TEST(Grid, SelectAllSetsDisabledCellsAndRaisesNothing)
{
    GridScene s;
    s.grid.SetCellEnabled(2, 0, false);
    s.ClickAt({10, 45}, 1);
    ASSERT_EQ(s.window.app.menusShown, std::vector<size_t>{2});
    // The right press itself logged a click, which must not be mistaken for an event of the calls
    // below.
    s.log.clear();
    s.grid.SelectAllCheckBoxes(true);
    for (int r = 0; r < 10; r++)
        EXPECT_TRUE(std::get<bool>(s.grid.GetData(r, 0)));
    s.grid.SelectAllCheckBoxes(false);
    EXPECT_FALSE(std::get<bool>(s.grid.GetData(2, 0)));
    EXPECT_TRUE(s.log.empty());
}

TEST(Grid, UpdateDataKeepsTheFlagsOfCellsInBothSizes)
{
    GridScene s;
    s.grid.SetCellEnabled(1, 2, false);
    s.grid.UpdateData(MixedRows(10));
    EXPECT_FALSE(s.grid.IsCellEnabled(1, 2));
    s.grid.UpdateData(MixedRows(12));
    // The flag of a cell present before and after survives the growth to 12 rows, while the added
    // rows start enabled.
    EXPECT_FALSE(s.grid.IsCellEnabled(1, 2));
    EXPECT_TRUE(s.grid.IsCellEnabled(11, 2));
    // Twelve rows and six columns make row 12 and column 6 the first indexes out of range.
    EXPECT_THROW(s.grid.GetData(12, 0), std::out_of_range);
    EXPECT_THROW(s.grid.SetCellEnabled(0, 6, false), std::out_of_range);
}

TEST(Grid, ARowColourTurnsTheHeaderBlackAndOnlyVisibleRowsAreDrawn)
{
    GridScene s;
    s.grid.UpdateData(MixedRows(1000));
    s.grid.SetRowColor(0, Color::FromAbgr(0xFF0000FFu));
    EXPECT_EQ(s.grid.ForeColor(), Theme::BlackColor);
    s.window.Graphics().primitives.clear();
    s.window.RenderFrame();
    int rowTexts = 0;
    for (const DrawnPrimitive& p : s.window.Graphics().primitives) {
        if (p.kind == PrimitiveKind::DrawText && p.text == "Name") {
            EXPECT_EQ(p.color, Theme::BlackColor);
        }
        // Searching backwards from position 0 can match only at the start, so this counts the
        // texts beginning with "row ". Four of the thousand rows fit under the header.
        rowTexts += p.kind == PrimitiveKind::DrawText && p.text.rfind("row ", 0) == 0;
    }
    EXPECT_EQ(rowTexts, 4);
}

} // namespace
} // namespace ostra::testing
