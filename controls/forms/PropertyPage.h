/*
 * Keeps the rows in one vector, and a row's position there is the handle every other call takes.
 * The Add methods grow that vector, Build sizes and places the visible rows in the host, and the
 * value methods use a row's type tag to decide which concrete control to cast to. Visibility and
 * the warning column are only recorded when set, so Build must run again before they show. Typed
 * reads go through the untyped ones and throw when the stored type differs.
 */
#pragma once
// The form builder of every settings, export and input dialog: an ordered
// list of rows, each an optional label and one control, laid out into a
// host container top to bottom in two columns (labels left) or at full
// width. Values are read and written by row index; the page reports
// changes, clicks and requests to close.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/forms/PropertyType.h"
#include "controls/forms/PropertyValue.h"
#include "controls/grid/ColumnDesc.h"
#include "controls/grid/ColumnType.h"
#include "controls/values/Slider.h"
#include "model/base/Event.h"

namespace ostra {

class Container;
class Control;
class Grid;
class ImageBox;
class Label;
class StringFormatter;

// A row label: none, or its text.
using PropertyLabel = std::optional<std::string>;

// The host is held as a raw pointer and used by Build and SetPropertyWarning, so it has to stay
// alive while those can be called. The rows own their controls; the host is handed plain pointers
// to them.
class PropertyPage {
public:
    // The type must match the concrete class of the control, because the value methods use
    // static_cast on the strength of it alone.
    struct Property {
        PropertyType type = PropertyType::Label;
        // Null for a row without a label, which then gets the full layout width for its control.
        std::unique_ptr<Label> label;
        // Must be set: layout and SetPropertyEnabled dereference it without a test.
        std::unique_ptr<Control> control;
        // Null until the first SetPropertyWarning on the row; after that it is kept and hidden or
        // shown as the comment text changes.
        std::unique_ptr<ImageBox> warningIcon;
        // Read when the page is laid out; a hidden row is neither placed nor measured for the
        // label column.
        bool visible = true;
        bool forceKeepSize = false;
        // Not owned. May be null; otherwise it is enabled and disabled together with the row.
        Label* tooltipLabel = nullptr;
        // The full-width and multi-line bits put the label above the control; they change nothing
        // on a row without a label.
        PropertyFlags flags = PropertyFlagsNone;
    };

    PropertyPage(Container* cont, int width);
    // Needs a body where Label, Control and ImageBox are complete types, since they are only
    // forward-declared here and unique_ptr has to delete them.
    ~PropertyPage();
    PropertyPage(const PropertyPage&) = delete;
    PropertyPage& operator=(const PropertyPage&) = delete;

    Event<PropertyPage*, int, int, int, const PropertyValue&> PropertyChanged;
    Event<PropertyPage*, ClickType, int, int, int> PropertyClicked;
    Event<PropertyPage*, int> PropertyWantsClose;
    // Never raised by the page itself.
    Event<PropertyPage*> LayoutChanged;

    int PropertyCount() const { return int(properties.size()); }
    int LayoutWidth() const { return layoutWidth; }
    // Zero before the first Build, and afterwards the height of the last one, so it goes stale
    // when rows are added, hidden or resized.
    int LayoutHeight() const { return layoutHeight; }
    void* PropertiesUserData() const { return userData; }
    void SetPropertiesUserData(void* value) { userData = value; }
    bool ShowWarnings() const { return showWarnings; }
    // Reserves a strip at the right of the two-column rows for the warning icon. Layout reads it,
    // so set it before Build.
    void SetShowWarnings(bool value) { showWarnings = value; }
    Container* Host() const { return container; }

    void RemoveAllProperties();
    int GetPropertyIndexForControl(const Control* ctrl) const;
    // Empties the host, places the visible rows and returns the new layout height. Anything else
    // the caller put into the host is removed as well.
    int Build();

    // Adding rows; each answers the new row's index.
    int AddTextBox(const PropertyLabel& label, const std::string& value, int maxLength = 0,
                   const std::string& tooltip = {});
    int AddFileTextBox(const PropertyLabel& label, const std::string& value, int maxLength = 0,
                       const std::string& tooltip = {}, PropertyFlags flags = PropertyFlagsNone);
    int AddColoredTextBox(const std::string& value, Color color);
    int AddLogTextBox(const PropertyLabel& label);
    int AddNumericUpDown(const PropertyLabel& label, float value, float min, float max, float increment,
                         const std::string& tooltip = {}, const StringFormatter* formatter = nullptr);
    int AddSlider(const PropertyLabel& label, double value, double min, double max,
                  Slider::FormatFunction fmt = nullptr, const std::string& tooltip = {});
    int AddCheckBox(const PropertyLabel& label, bool value, const std::string& tooltip = {});
    int AddLabelCheckBox(const std::string& label, bool value, const std::string& tooltip = {});
    int AddDropDownList(const PropertyLabel& label, const std::vector<std::string>& values,
                        const std::optional<std::string>& value, const std::string& tooltip = {},
                        PropertyFlags flags = PropertyFlagsNone);
    // selected: one per item, or none for every item checked.
    int AddCheckBoxList(const PropertyLabel& label, const std::vector<std::string>& values,
                        const std::vector<bool>* selected, const std::string& tooltip, int numRows,
                        PropertyFlags flags = PropertyFlagsNone);
    int AddRadioButtonList(const PropertyLabel& label, const std::vector<std::string>& values, int selectedIndex,
                           const std::string& tooltip, int numRows, PropertyFlags flags = PropertyFlagsNone);
    int AddGrid(const PropertyLabel& label, std::vector<ColumnDesc> columnDescs, const GridTable* data, int numRows,
                const std::string& tooltip = {}, GridOptions options = GridOptionsNone,
                PropertyFlags flags = PropertyFlagsNone);
    int AddColorPicker(Color color);
    int AddLabel(const PropertyLabel& label, const std::string& value, bool multiline = false,
                 const std::string& tooltip = {});
    int AddLinkLabel(const PropertyLabel& label, const std::string& value, const std::string& url,
                     const std::string& tooltip = {});
    int AddButton(const PropertyLabel& label, const std::string& value, const std::string& tooltip = {});
    int AddLargeButton(const std::string& image, const std::string& text, const std::string* description,
                       Color foreColor, Color backColor);
    int AddProgressBar(const PropertyLabel& label);
    int AddRadioButton(const PropertyLabel& label, const std::string& text, bool check, bool multiline = false,
                       PropertyFlags flags = PropertyFlagsNone);
    // Image rows are not offered: nothing is added.
    int AddImageBox(const PropertyLabel& label, const std::string& tooltip = {});

    // Values. Wrong types throw std::invalid_argument; rows and cells outside
    // the page or the table throw std::out_of_range.
    PropertyValue GetPropertyValue(int idx) const;
    // T must be one of the PropertyValue alternatives and match the stored one exactly; a float is
    // not converted to double or to int32_t.
    template <typename T>
    T GetPropertyValue(int idx) const;
    template <typename T>
    T GetPropertyValue(int idx, int rowIdx, int colIdx) const;
    void SetPropertyValue(int idx, const PropertyValue& value);
    void SetPropertyValue(int idx, int rowIdx, int colIdx, const CellValue& value);
    // Answers for drop-down and radio lists; other kinds of row give -1.
    int GetSelectedIndex(int idx) const;
    std::vector<bool> GetCheckBoxListValue(int idx) const;
    int GetRadioListSelectedIndex(int idx) const;
    void SetLabelText(int idx, const std::string& text);
    void AppendText(int idx, const std::string& line);
    void SetDropDownListIndex(int idx, int selIdx);
    void UpdateDropDownListItems(int idx, std::vector<std::string> values);
    void UpdateIntegerRange(int idx, int min, int max);
    void UpdateIntegerRange(int idx, int value, int min, int max);
    // Both vectors must have the same length, or the call throws and the list stays as it was.
    bool UpdateCheckBoxList(int idx, const std::vector<std::string>& values, const std::vector<bool>& selected);
    void UpdateGrid(int idx, GridTable data, const std::vector<std::string>* columnNames = nullptr);
    void UpdateGrid(int idx, int rowIdx, int colIdx, const CellValue& value);
    void SetColumnEnabled(int propIdx, int colIdx, bool enabled);
    void SetRowColor(int propIdx, int rowIdx, Color color);
    void OverrideCellSlider(int propIdx, int rowIdx, int colIdx, int min, int max, NumberFormatter fmt);
    void SetPropertyEnabled(int idx, int rowIdx, int colIdx, bool enabled);

    // Row state.
    void SetPropertyEnabled(int idx, bool enabled);
    void SetPropertyVisible(int idx, bool visible);
    void SetPropertyWarning(int idx, CommentType type, const std::string& comment);

    const Property& GetProperty(int idx) const { return At(idx); }
    Control* GetControl(int idx) const { return At(idx).control.get(); }
    // Null when the control is not a T, so the result needs a test. Control must be a complete
    // type where this is used, because of the dynamic_cast.
    template <typename T>
    T* GetControl(int idx) const;
    Label* GetLabel(int idx) const { return At(idx).label.get(); }

private:
    const Property& At(int idx) const;
    Property& At(int idx);
    int AddProperty(PropertyType type, const PropertyLabel& label, bool labelTooltip, const std::string& tooltip,
                    std::unique_ptr<Control> control, PropertyFlags flags = PropertyFlagsNone);
    // Null, not an exception, when the row is not backed by a grid.
    Grid* RowGrid(int idx) const;
    std::unique_ptr<Grid> MakeListGrid(ColumnType markType, int numRows) const;
    static GridTable CheckBoxListData(const std::vector<std::string>& values, const std::vector<bool>* selected);
    void HookGrid(int idx, Grid& grid);
    void RaiseChanged(int idx, int row, int col, const PropertyValue& value);
    void RaiseClicked(ClickType click, int idx, int row, int col);
    void OnColorPicked(Color color);
    [[noreturn]] void ThrowWrongType(int idx, const char* wanted, const PropertyValue& got) const;
    [[noreturn]] void ThrowWrongCellType(int idx, int row, int col, const char* wanted, const CellValue& got) const;
    // The reference points into the grid's own table; copy the value before updating that table.
    const CellValue& GridCell(int idx, int row, int col) const;
    int LabelColumnWidth();
    // Places one row with its top at y and hands its height back through rowHeight, without the
    // margin that follows.
    void PlaceRow(Property& p, int y, int labelWidth, int& rowHeight);

    int layoutWidth;
    int layoutHeight = 0;
    // Growing the vector can move its elements, so a Property reference must not be kept across an
    // Add call.
    std::vector<Property> properties;
    Container* container;
    void* userData = nullptr;
    bool showWarnings = false;
};

template <typename T>
T PropertyPage::GetPropertyValue(int idx) const
{
    // Picks the non-template overload, as T cannot be deduced from the argument; that is why this
    // does not call itself.
    const PropertyValue v = GetPropertyValue(idx);
    if (const T* t = std::get_if<T>(&v))
        return *t;
    ThrowWrongType(idx, PropertyValueTypeNameOf<T>(), v);
}

template <typename T>
T PropertyPage::GetPropertyValue(int idx, int rowIdx, int colIdx) const
{
    // T has to be an alternative of both CellValue, for the lookup, and PropertyValue, for the
    // type name in the error text.
    const CellValue& cell = GridCell(idx, rowIdx, colIdx);
    if (const T* t = std::get_if<T>(&cell))
        return *t;
    ThrowWrongCellType(idx, rowIdx, colIdx, PropertyValueTypeNameOf<T>(), cell);
}

template <typename T>
T* PropertyPage::GetControl(int idx) const
{
    return dynamic_cast<T*>(GetControl(idx));
}

} // namespace ostra
