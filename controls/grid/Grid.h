/*
 * Holds the cell values in one table and the optional extras, such as disabled flags, slider
 * overrides and row colors, in separate tables that can be smaller, so their readers check bounds
 * and fall back to a default. Pointer handlers locate a cell through the column offsets and
 * scrollY, change the table and raise events, while OnRender draws from the same state.
 * Single-cell access throws outside the data, so UpdateData with a full table comes first.
 */
#pragma once
// A scrollable table under a fixed header row whose cells are edited in
// place by their column's kind: check boxes, radio cells, buttons, value
// bars dragged by the pointer, numeric cells stepped at their ends, and
// drop-down cells edited through a list opened over the cell.
#include <cstdint>
#include <optional>
#include <vector>

#include "controls/ScrollContainer.h"
#include "controls/grid/CellValue.h"
#include "controls/grid/ColumnDesc.h"
#include "platform/localization/LocalizedString.h"

namespace ostra {

class DropDown;
class Font;

class Grid : public ScrollContainer {
public:
    // Bounds and formatter that replace the column's for a single slider cell.
    struct CellSliderData {
        int MinValue = 0;
        int MaxValue = 0;
        NumberFormatter Formatter = DefaultFormat;
    };

    static inline LocalizedString SelectAllLabel{"Select All"};
    static inline LocalizedString SelectNoneLabel{"Select None"};
    // Columns past this many always count as disabled.
    static constexpr int MaxMaskedColumns = 8;

    Grid(const ControlContext& ctx, std::vector<ColumnDesc> columnDescs, int rows, bool hasHeader);
    ~Grid() override;

    // Raised after edits by the user, not by UpdateData, SetRadio or SelectAllCheckBoxes. The
    // value refers to the stored cell, so it lasts only until the table is replaced.
    Event<Control*, int, int, const CellValue&> ValueChanged;
    Event<Control*, int, int> ButtonPressed;
    // The flag is true for the left button and false for the right.
    Event<Control*, bool, int, int> CellClicked;
    Event<Control*, int, int> CellDoubleClicked;
    Event<Control*, int> HeaderCellClicked;

    int ItemCount() const { return int(data.size()); }
    const GridTable& Data() const { return data; }
    bool FullRowSelect() const { return fullRowSelect; }
    void SetFullRowSelect(bool value) { SetAndMarkDirty(fullRowSelect, value); }
    int RowHeight() const { return rowHeight; }
    int NumRows() const { return numRows; }
    // Rows that fit below the header, whereas ItemCount is the number of rows loaded.
    int NumItemRows() const { return numItemRows; }
    const std::vector<ColumnDesc>& Columns() const { return columns; }
    const std::vector<int>& ColumnOffsets() const { return columnOffsets; }
    const std::vector<int>& ColumnWidths() const { return columnWidths; }
    Color ForeColor() const { return foreColor; }

    void UpdateData(GridTable newData);
    void UpdateData(int row, int col, CellValue value);
    void SetData(int row, int col, CellValue value) { UpdateData(row, col, std::move(value)); }
    const CellValue& GetData(int row, int col) const;
    void SetRadio(int row, int col);
    void RenameColumns(const std::vector<std::string>& columnNames);
    void SetColumnEnabled(int col, bool enabled);
    bool IsColumnEnabled(int col) const;
    void SetCellEnabled(int row, int col, bool enabled);
    bool IsCellEnabled(int row, int col) const;
    bool IsCellOrColumnEnabled(int row, int col) const;
    void SetRowColor(int row, Color color);
    CellSliderData& OverrideCellSlider(int row, int col, int min, int max, NumberFormatter formatter);
    void GetCellSliderData(int row, int col, int& min, int& max, NumberFormatter& fmt) const;
    int GetListScroll() const { return scrollY / rowHeight; }
    void ResetScroll() { SetScrollY(0); }
    // Fills row and col even when it returns false, with -1 for what wasn't found.
    bool PixelToCell(int x, int y, int& row, int& col) const;
    bool IsPointInButton(int x, int row, int col) const;
    void UpdateLayout();
    void SelectAllCheckBoxes(bool check);
    // The drop-down that edits a cell; none without drop-down columns.
    DropDown* ActiveDropDown() const { return dropDownActive; }
    int DropDownRow() const { return dropDownRow; }
    int DropDownCol() const { return dropDownCol; }
    void OnRender(GraphicsBase& g) override;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnMouseDoubleClick(PointerEventArgs& e) override;
    void OnResize(ResizeEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnPointerLeave() override;
    void OnMouseWheel(PointerEventArgs& e) override;

private:
    void PressCell(PointerEventArgs& e);
    void PressCellOfKind(int x, int row, int col);
    int SliderValueAt(int x, int row, int col) const;
    void UpdateHover(PointerEventArgs& e);
    void RaiseValueChanged(int row, int col);
    bool InData(int row, int col) const;
    void RenderCell(CommandList& c, int row, int col, bool enabled, Color color);
    void RenderSliderCell(CommandList& c, int row, int col, bool enabled, Color color);
    void OpenDropDown(int row, int col);
    void EndDropDownEditing();
    void DropDownActive_SelectedIndexChanged();
    void DropDownActive_ListClosing();

    // Data row and column under the pointer, -1 for none.
    int hoverRow = -1;
    int hoverCol = -1;
    bool hoverButton = false;
    // The cell being edited through the list; both are -1 when there is none, and OnRender skips
    // this cell.
    int dropDownRow = -1;
    int dropDownCol = -1;
    bool isClosingList = false;
    // Not owned through this pointer; the control was handed over with AddOwnedControl.
    DropDown* dropDownActive = nullptr;
    int numRows;
    int numItemRows;
    int numHeaderRows;
    GridTable data;
    std::vector<int> columnWidths;
    // One entry more than there are columns; the last is the right edge.
    std::vector<int> columnOffsets;
    // One bit per column, all enabled at the start.
    uint8_t columnEnabledMask = 0xFF;
    bool hasAnyCheckBoxes = false;
    bool fullRowSelect = false;
    const Font* font;
    const Font* fontBold;
    std::vector<ColumnDesc> columns;
    // Empty until SetRowColor is first called on a filled grid.
    std::vector<Color> rowColors;
    // An entry without a value means the column's settings apply.
    std::vector<std::vector<std::optional<CellSliderData>>> cellSliderData;
    // Stored as disabled rather than enabled, so newly added false entries leave cells usable.
    std::vector<std::vector<bool>> cellDisabled;
    bool draggingSlider = false;
    // Meaningful only while draggingSlider is true; the last cell stays here afterwards.
    int sliderCol = -1;
    int sliderRow = -1;
    TextureAtlasRef bmpCheckOn, bmpCheckOff, bmpRadioOn, bmpRadioOff, bmpUpDownPlus, bmpUpDownMinus, bmpDropDownArrow;
    int margin;
    // Must stay declared before checkBoxWidth, which the constructor initializes from it.
    int rowHeight;
    int checkBoxWidth;
    Color foreColor;
};

} // namespace ostra
