/*
 * Turns pointer input into cell edits and keeps the layout and per-cell settings those edits
 * depend on. A press is mapped to a row and column by PixelToCell, PressCellOfKind changes the
 * value in data, and an event is raised after the write. Slider drags and drop-down edits outlast
 * the press, so they remember their cell until the pointer is released or the list closes. Row
 * numbers count data rows from zero, with the header at -1, and scrollY is converted to whole rows
 * wherever positions are computed. The table must be filled through UpdateData before single cells
 * can be set.
 */
#include "controls/grid/Grid.h"

#include <algorithm>
#include <cmath>

#include "controls/dropdown/DropDown.h"
#include "controls/menu/ContextMenuOption.h"
#include "controls/window/ToolkitApplication.h"
#include "platform/localization/LocalizedTexts.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

// Ties the two context menu labels to their text keys in the "Grid" group.
static const LocalizedTexts GridTexts("Grid", {
                                                  {"SelectAllLabel", &Grid::SelectAllLabel},
                                                  {"SelectNoneLabel", &Grid::SelectNoneLabel},
                                              });

// The rows argument includes the header: 10 rows with a header leave 9 for items. It sets the
// visible height, not the amount of data.
Grid::Grid(const ControlContext& ctx, std::vector<ColumnDesc> columnDescs, int rows, bool hasHeader)
    : ScrollContainer(ctx), numRows(rows), numItemRows(hasHeader ? rows - 1 : rows),
      numHeaderRows(hasHeader ? 1 : 0), font(GetFonts().FontMedium), fontBold(GetFonts().FontMediumBold),
      columns(std::move(columnDescs)), margin(Dpi().ScaleForWindow(4)), rowHeight(Dpi().ScaleForWindow(20)),
      checkBoxWidth(rowHeight), foreColor(Theme::LightGreyColor1)
{
    SetClipRegionRoundedCorners(GetTheme().CornerRadius, RoundedRectangleSides::AllSides,
                                RoundedCornerColors(Theme::LightGreyColor1), RoundedClipRegionOption::Outline);
    height = rowHeight * rows;
    // Hit testing and drawing both use scrollY / rowHeight and drop any remainder, so scrolling is
    // set up in row units.
    scrollRoundingY = rowHeight;
    scrollStepSize = 3 * rowHeight;
    scrollInSteps = true;
    SetClearFocusOnScroll(true);
    // Column kinds stay fixed after construction, so this flag and the drop-down below are decided
    // once.
    for (const ColumnDesc& c : columns)
        hasAnyCheckBoxes |= c.Type == ColumnType::CheckBox;
    GraphicsBase& g = Graphics();
    bmpCheckOn = g.GetTextureAtlasRef("CheckBoxYes");
    bmpCheckOff = g.GetTextureAtlasRef("CheckBoxNo");
    bmpRadioOn = g.GetTextureAtlasRef("RadioButtonOn");
    bmpRadioOff = g.GetTextureAtlasRef("RadioButtonOff");
    bmpUpDownPlus = g.GetTextureAtlasRef("UpDownPlus");
    bmpUpDownMinus = g.GetTextureAtlasRef("UpDownMinus");
    bmpDropDownArrow = g.GetTextureAtlasRef("DropDownArrow");
    const bool hasAnyDropDowns = std::any_of(columns.begin(), columns.end(),
                                             [](const ColumnDesc& c) { return c.Type == ColumnType::DropDown; });
    if (hasAnyDropDowns) {
        // One drop-down serves all drop-down cells; OpenDropDown moves it to the cell and fills in
        // that column's choices.
        auto dropDown = std::make_unique<DropDown>(ctx, std::vector<std::string>{""}, 0, true);
        dropDown->SetRowHeight(rowHeight);
        dropDown->SetVisible(false);
        dropDown->SetIsGridChild(true);
        // OpenDropDown subtracts the scroll position itself, so the container must not apply it a
        // second time.
        dropDown->SetApplyContainerScrollX(false);
        dropDown->SetApplyContainerScrollY(false);
        dropDown->ListClosing.Subscribe([this](Control*) { DropDownActive_ListClosing(); });
        dropDown->SelectedIndexChanged.Subscribe([this](Control*, int) { DropDownActive_SelectedIndexChanged(); });
        dropDownActive = AddOwnedControl(std::move(dropDown));
    }
    // Fills columnOffsets, which PixelToCell and drawing index without checking that it has been
    // built.
    UpdateLayout();
    supportsDoubleClick = true;
}

Grid::~Grid() = default;

// Check box, radio and image columns get a fixed width, the others a share of the grid's width,
// and the last column whatever remains, so rounding leaves no gap. With width 200 and
// checkBoxWidth 20, a check box, a 0.5 column and a last column get widths 20, 100 and 80, with
// offsets 0, 20, 120 and 199.
void Grid::UpdateLayout()
{
    const int n = int(columns.size());
    columnWidths.assign(n, 0);
    columnOffsets.assign(n + 1, 0);
    int x = 0;
    for (int i = 0; i < n; i++) {
        columnOffsets[i] = x;
        if (i == n - 1) {
            columnWidths[i] = width - x;
            break;
        }
        const ColumnType t = columns[i].Type;
        const bool fixed = t == ColumnType::CheckBox || t == ColumnType::Radio || t == ColumnType::Image;
        columnWidths[i] = fixed ? checkBoxWidth : DpiScaling::RoundToInt(double(columns[i].Width) * width);
        x += columnWidths[i];
    }
    // The extra entry closes the last column, so columnOffsets[col + 1] is valid for every column.
    columnOffsets[n] = width - 1;
}

void Grid::OnResize(ResizeEventArgs& e)
{
    ScrollContainer::OnResize(e);
    UpdateLayout();
    MarkDirty();
}

// Rows may differ in length, so the column is checked against both the column list and this row's
// own cells.
bool Grid::InData(int row, int col) const
{
    return row >= 0 && row < ItemCount() && col >= 0 && col < int(columns.size()) && col < int(data[row].size());
}

// Replaces the whole table. Disabled flags are rebuilt only when the row count or the first row's
// length changes, and flags of cells present in both shapes survive: going from 3 to 5 rows keeps
// three rows of flags and enables the two new ones. Row colors and slider overrides are left as
// they are. No ValueChanged is raised.
void Grid::UpdateData(GridTable newData)
{
    const size_t rows = newData.size();
    const size_t cols = rows ? newData[0].size() : 0;
    const size_t oldCols = data.empty() ? 0 : data[0].size();
    if (data.empty() || rows != data.size() || cols != oldCols) {
        std::vector<std::vector<bool>> flags(rows, std::vector<bool>(cols, false));
        for (size_t r = 0; r < std::min(rows, cellDisabled.size()); r++)
            for (size_t c = 0; c < std::min(cols, cellDisabled[r].size()); c++)
                flags[r][c] = cellDisabled[r][c];
        cellDisabled = std::move(flags);
    }
    data = std::move(newData);
    if (window)
        UpdateLayout();
    // The content height must be current before the scroll position is applied again, since fewer
    // rows may no longer reach it.
    SetVirtualSizeY(rowHeight * int(rows));
    SetScrollY(scrollY);
    SetupVerticalScrollbar(rowHeight * numHeaderRows, 0);
    MarkDirty();
}

// Throws for a cell outside the data instead of growing the table, and raises no ValueChanged, so
// a handler may call it without being called again.
void Grid::UpdateData(int row, int col, CellValue value)
{
    if (!InData(row, col))
        throw std::out_of_range("grid cell " + std::to_string(row) + "," + std::to_string(col) + " is outside the data");
    data[row][col] = std::move(value);
    MarkDirty();
}

const CellValue& Grid::GetData(int row, int col) const
{
    if (!InData(row, col))
        throw std::out_of_range("grid cell " + std::to_string(row) + "," + std::to_string(col) + " is outside the data");
    return data[row][col];
}

// Marks one row and clears the rest of the column without raising ValueChanged, unlike a press on
// the cell. A row outside the data, such as -1, clears them all.
void Grid::SetRadio(int row, int col)
{
    for (int r = 0; r < ItemCount(); r++)
        if (InData(r, col))
            data[r][col] = r == row;
    MarkDirty();
}

void Grid::RenameColumns(const std::vector<std::string>& columnNames)
{
    for (size_t i = 0; i < columnNames.size() && i < columns.size(); i++)
        columns[i].Name = columnNames[i];
    MarkDirty();
}

void Grid::SetColumnEnabled(int col, bool enabled)
{
    if (col < 0 || col >= MaxMaskedColumns)
        return;
    // Each column owns one bit: disabling column 2 clears bit value 4, turning 0xFF into 0xFB.
    const uint8_t bit = uint8_t(1u << col);
    SetAndMarkDirty(columnEnabledMask, uint8_t(enabled ? columnEnabledMask | bit : columnEnabledMask & ~bit));
}

bool Grid::IsColumnEnabled(int col) const
{
    return col >= 0 && col < MaxMaskedColumns && (columnEnabledMask & (1u << col)) != 0;
}

// The flags exist only after UpdateData has given the table its shape, so calling this on an empty
// grid throws.
void Grid::SetCellEnabled(int row, int col, bool enabled)
{
    if (row < 0 || row >= int(cellDisabled.size()) || col < 0 || col >= int(cellDisabled[row].size()))
        throw std::out_of_range("grid cell " + std::to_string(row) + "," + std::to_string(col) + " is outside the data");
    cellDisabled[row][col] = !enabled;
    MarkDirty();
}

bool Grid::IsCellEnabled(int row, int col) const
{
    // A cell without a flag counts as enabled; only SetCellEnabled treats it as an error.
    if (row < 0 || row >= int(cellDisabled.size()) || col < 0 || col >= int(cellDisabled[row].size()))
        return true;
    return !cellDisabled[row][col];
}

bool Grid::IsCellOrColumnEnabled(int row, int col) const
{
    if (!IsColumnEnabled(col) || !IsCellEnabled(row, col))
        return false;
    return Enabled();
}

// The first call sizes the color list to the current data, so on an empty grid no color is stored.
// Rows outside the list are ignored. Every call also turns the header text and its line black.
void Grid::SetRowColor(int row, Color color)
{
    if (rowColors.empty())
        rowColors.assign(data.size(), Color());
    if (row >= 0 && row < int(rowColors.size()))
        rowColors[row] = color;
    foreColor = Theme::BlackColor;
    MarkDirty();
}

// Gives one cell its own bounds and formatter in place of its column's. The returned reference
// points into the override table, so a later call that enlarges the table can invalidate it.
Grid::CellSliderData& Grid::OverrideCellSlider(int row, int col, int min, int max, NumberFormatter formatter)
{
    if (!InData(row, col))
        throw std::out_of_range("grid cell " + std::to_string(row) + "," + std::to_string(col) + " is outside the data");
    if (cellSliderData.empty()) {
        cellSliderData.resize(data.size());
        for (size_t r = 0; r < data.size(); r++)
            cellSliderData[r].resize(data[r].size());
    }
    if (row >= int(cellSliderData.size()))
        cellSliderData.resize(row + 1);
    if (col >= int(cellSliderData[row].size()))
        cellSliderData[row].resize(col + 1);
    auto& entry = cellSliderData[row][col];
    entry = CellSliderData{min, max, std::move(formatter)};
    return *entry;
}

// Arrays made for fewer cells than the data now has read as "no entry" there.
void Grid::GetCellSliderData(int row, int col, int& min, int& max, NumberFormatter& fmt) const
{
    if (row >= 0 && row < int(cellSliderData.size()) && col >= 0 && col < int(cellSliderData[row].size()) &&
        cellSliderData[row][col]) {
        const CellSliderData& d = *cellSliderData[row][col];
        min = d.MinValue;
        max = d.MaxValue;
        fmt = d.Formatter;
        return;
    }
    // Without an override the column's own settings apply; col must be a valid column here, as it
    // isn't checked.
    min = columns[col].MinValue;
    max = columns[col].MaxValue;
    fmt = columns[col].Formatter;
}

// Returns true only for an enabled data cell, but row and col are filled in other cases too. Over
// the header row is -1 and col stays set, which is how header clicks are recognized. Below the
// last item col becomes -1. Over a disabled cell both are set although the result is false.
bool Grid::PixelToCell(int x, int y, int& row, int& col) const
{
    row = -1;
    col = -1;
    if (x < 0 || x > width || y > height)
        return false;
    for (int i = 0; i < int(columns.size()); i++) {
        // A boundary pixel belongs to the column on its left: with offsets 0, 20 and 120, x = 20
        // is column 0 and x = 21 is column 1.
        if (columnOffsets[i + 1] >= x) {
            col = i;
            break;
        }
    }
    row = y / rowHeight - numHeaderRows;
    if (row < 0)
        return false;
    // With rowHeight 20, one header row and scrollY 60, y = 50 gives 2 - 1 + 3, so row 4.
    row += scrollY / rowHeight;
    if (row >= ItemCount() || col < 0) {
        col = -1;
        return false;
    }
    return IsCellOrColumnEnabled(row, col);
}

// The button is a square of rowHeight at the cell's right end. The column's kind isn't tested
// here, so callers that care must check it.
bool Grid::IsPointInButton(int x, int row, int col) const
{
    if (row < 0 || col < 0 || !IsCellOrColumnEnabled(row, col))
        return false;
    const int end = columnOffsets[col] + columnWidths[col];
    return x >= end - rowHeight && x < end;
}

void Grid::RaiseValueChanged(int row, int col)
{
    if (!ValueChanged.Empty())
        ValueChanged.Raise(this, row, col, data[row][col]);
}

// A bar whose bounds meet has no span to divide: every point means the minimum.
int Grid::SliderValueAt(int x, int row, int col) const
{
    int min, max;
    NumberFormatter fmt;
    GetCellSliderData(row, col, min, max, fmt);
    if (max == min || columnWidths[col] <= 0)
        return min;
    // Clamping keeps a drag beyond the cell's ends at its bounds. For bounds 0 to 10 in a cell at
    // offset 100 and width 200, x = 150 gives t = 0.25 and 2.5, which rounds to the even 2 in the
    // default rounding mode.
    const double t = std::clamp(double(x - columnOffsets[col]) / columnWidths[col], 0.0, 1.0);
    return int(std::nearbyint(min * (1.0 - t) + max * t));
}

template <typename T>
static T CellAs(const CellValue& v, T fallback)
{
    const T* p = std::get_if<T>(&v);
    return p ? *p : fallback;
}

// Applies a left press to an enabled cell. Values are written before ValueChanged is raised, so
// handlers already see the new table. Labels and images don't react, and a button cell raises only
// its own event.
void Grid::PressCellOfKind(int x, int row, int col)
{
    CellValue& cell = data[row][col];
    switch (columns[col].Type) {
    case ColumnType::CheckBox:
        // A cell that holds no bool counts as unchecked, so its first press checks it.
        cell = !CellAs<bool>(cell, false);
        RaiseValueChanged(row, col);
        break;
    case ColumnType::Radio:
        for (int r = 0; r < ItemCount(); r++)
            if (InData(r, col))
                data[r][col] = r == row;
        RaiseValueChanged(row, col);
        break;
    case ColumnType::Button:
        if (IsPointInButton(x, row, col) && !ButtonPressed.Empty())
            ButtonPressed.Raise(this, row, col);
        break;
    case ColumnType::Slider:
        sliderRow = row;
        sliderCol = col;
        draggingSlider = true;
        // The captured pointer lets the drag go on outside the cell; OnPointerUp releases it.
        CapturePointer();
        cell = int32_t(SliderValueAt(x, row, col));
        RaiseValueChanged(row, col);
        break;
    case ColumnType::NumericUpDown: {
        int step = 0;
        // With the cell from 100 to 200 and rowHeight 20, x from 180 up adds one and x up to 120
        // subtracts one. A press in between steps by zero but still raises ValueChanged.
        if (x >= columnOffsets[col + 1] - rowHeight)
            step = 1;
        else if (x <= columnOffsets[col] + rowHeight)
            step = -1;
        const ColumnDesc& d = columns[col];
        const int value = CellAs<int32_t>(cell, d.MinValue) + step;
        // std::clamp needs its low bound first, so bounds given in reverse are put in order.
        cell = int32_t(std::clamp(value, std::min(d.MinValue, d.MaxValue), std::max(d.MinValue, d.MaxValue)));
        RaiseValueChanged(row, col);
        break;
    }
    case ColumnType::DropDown:
        OpenDropDown(row, col);
        break;
    case ColumnType::Label:
    case ColumnType::Image:
        break;
    }
}

// Left presses edit the cell first and then raise CellClicked, so ValueChanged comes before it.
// Right presses only raise CellClicked. A disabled cell raises neither, and a left press on the
// header raises HeaderCellClicked.
void Grid::PressCell(PointerEventArgs& e)
{
    int row, col;
    const bool enabled = PixelToCell(e.pos.x, e.pos.y, row, col);
    if (e.Left()) {
        MarkDirty();
        if (e.pos.y > rowHeight * numHeaderRows && enabled)
            PressCellOfKind(e.pos.x, row, col);
    }
    if (enabled && row >= 0 && (e.Left() || e.Right())) {
        if (!CellClicked.Empty())
            CellClicked.Raise(this, e.Left(), row, col);
    } else if (e.Left() && row < 0 && col >= 0) {
        if (!HeaderCellClicked.Empty())
            HeaderCellClicked.Raise(this, col);
    }
}

void Grid::OnPointerDown(PointerEventArgs& e)
{
    ScrollContainer::OnPointerDown(e);
    if (e.Handled())
        return;
    PressCell(e);
}

void Grid::OnPointerMove(PointerEventArgs& e)
{
    ScrollContainer::OnPointerMove(e);
    if (e.Handled())
        return;
    if (!draggingSlider) {
        UpdateHover(e);
        return;
    }
    // The table may have been replaced with a smaller one during the drag.
    if (!InData(sliderRow, sliderCol))
        return;
    const int32_t value = SliderValueAt(e.pos.x, sliderRow, sliderCol);
    // The fallback differs from the new value on purpose, so a cell without an integer is always
    // written. Moves that stay on the same integer raise nothing.
    if (CellAs<int32_t>(data[sliderRow][sliderCol], value + 1) != value) {
        data[sliderRow][sliderCol] = value;
        RaiseValueChanged(sliderRow, sliderCol);
        MarkDirty();
    }
}

void Grid::UpdateHover(PointerEventArgs& e)
{
    int row, col;
    // The result is ignored because hover also follows disabled cells; only the row and column
    // matter.
    PixelToCell(e.pos.x, e.pos.y, row, col);
    if (e.IsTouchEvent())
        return;
    SetAndMarkDirty(hoverRow, row);
    SetAndMarkDirty(hoverCol, col);
    SetAndMarkDirty(hoverButton, IsPointInButton(e.pos.x, row, col));
}

void Grid::OnPointerUp(PointerEventArgs& e)
{
    ScrollContainer::OnPointerUp(e);
    if (e.Handled())
        return;
    // Ending a drag comes first, so a release that finishes a slider never opens the menu.
    if (draggingSlider) {
        draggingSlider = false;
        ReleasePointer();
        MarkDirty();
        return;
    }
    if (e.Right() && hasAnyCheckBoxes && App()) {
        std::vector<ContextMenuOption> options;
        options.emplace_back("SelectAll", SelectAllLabel.Value(), [this] { SelectAllCheckBoxes(true); });
        options.emplace_back("SelectNone", SelectNoneLabel.Value(), [this] { SelectAllCheckBoxes(false); });
        App()->ShowContextMenuAsync(std::move(options), ContextMenuNone, Color());
        e.MarkHandled();
    }
}

// Sets disabled check boxes as well and raises no ValueChanged, so listeners have to read the
// table to notice.
void Grid::SelectAllCheckBoxes(bool check)
{
    for (auto& row : data)
        for (size_t c = 0; c < row.size() && c < columns.size(); c++)
            if (columns[c].Type == ColumnType::CheckBox)
                row[c] = check;
    MarkDirty();
}

void Grid::OnMouseDoubleClick(PointerEventArgs& e)
{
    if (!e.Left())
        return;
    int row, col;
    if (!PixelToCell(e.pos.x, e.pos.y, row, col))
        return;
    if (!CellDoubleClicked.Empty())
        CellDoubleClicked.Raise(this, row, col);
    const ColumnType t = columns[col].Type;
    // The double click counts as one more press for check boxes and numeric cells, so quick
    // repeated clicks keep toggling or stepping. Other kinds only get the event above.
    if (e.pos.y > rowHeight * numHeaderRows && (t == ColumnType::CheckBox || t == ColumnType::NumericUpDown))
        PressCell(e);
}

void Grid::OnMouseWheel(PointerEventArgs& e)
{
    ScrollContainer::OnMouseWheel(e);
    // Scrolling puts another row under a pointer that hasn't moved, so hover is computed after the
    // base class has scrolled.
    UpdateHover(e);
    if (dropDownActive && dropDownActive->Visible()) {
        dropDownActive->SetListOpened(false);
        EndDropDownEditing();
        e.MarkHandled();
    }
}

// The list opens over the cell; while it is open the grid neither shows
// its scroll bars nor scrolls on wheel notifies.
void Grid::OpenDropDown(int row, int col)
{
    if (!dropDownActive)
        return;
    const int first = scrollY / rowHeight;
    DropDown& d = *dropDownActive;
    d.SetVisible(true);
    // The position is relative to the first visible row: row 7 with one header row and 5 rows
    // scrolled away lands at (7 + 1 - 5) * rowHeight.
    d.Move(columnOffsets[col], (row + numHeaderRows - first) * rowHeight, columnWidths[col], rowHeight);
    d.SetItems(columns[col].DropDownValues);
    const auto& values = columns[col].DropDownValues;
    const auto* text = std::get_if<std::string>(&data[row][col]);
    const auto it = text ? std::find(values.begin(), values.end(), *text) : values.end();
    // No cell is being edited yet, so this selection raises no value change.
    d.SetSelectedIndex(it == values.end() ? -1 : int(it - values.begin()));
    d.SetListOpened(true);
    d.GrabKeyboardFocus();
    showScrollBars = false;
    scrollOnMouseWheelNotify = false;
    // From here on, selections in the list are written to this cell.
    dropDownRow = row;
    dropDownCol = col;
    MarkDirty();
}

// Undoes what OpenDropDown set up. It assigns fixed values, so running it twice for one edit does
// no harm, but dropDownActive must exist.
void Grid::EndDropDownEditing()
{
    dropDownActive->SetVisible(false);
    showScrollBars = true;
    scrollOnMouseWheelNotify = true;
    dropDownRow = -1;
    dropDownCol = -1;
    GrabKeyboardFocus();
    MarkDirty();
}

void Grid::DropDownActive_SelectedIndexChanged()
{
    // Rejects selections made while no edit is under way, such as the one OpenDropDown makes, and
    // cells that have since left the table.
    if (dropDownRow < 0 || dropDownCol < 0 || !dropDownActive->Visible() || !InData(dropDownRow, dropDownCol))
        return;
    const std::string* text = dropDownActive->Text();
    data[dropDownRow][dropDownCol] = text ? *text : std::string();
    RaiseValueChanged(dropDownRow, dropDownCol);
    MarkDirty();
}

void Grid::DropDownActive_ListClosing()
{
    // Ending the edit hides the drop-down and moves the focus; should that raise ListClosing
    // again, the flag stops the recursion.
    if (isClosingList)
        return;
    isClosingList = true;
    EndDropDownEditing();
    isClosingList = false;
}

void Grid::OnPointerLeave()
{
    ScrollContainer::OnPointerLeave();
    SetAndMarkDirty(hoverRow, -1);
    SetAndMarkDirty(hoverCol, -1);
    SetAndMarkDirty(hoverButton, false);
}

} // namespace ostra
