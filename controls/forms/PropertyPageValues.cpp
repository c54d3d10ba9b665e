// Reading and writing the values of a property page's rows.
#include <algorithm>

#include "controls/dialogs/ProgressBar.h"
#include "controls/dropdown/DropDown.h"
#include "controls/forms/PropertyPage.h"
#include "controls/forms/RadioButton.h"
#include "controls/forms/WarningIcons.h"
#include "controls/grid/Grid.h"
#include "controls/images/ImageBox.h"
#include "controls/text/FileTextBox.h"
#include "controls/text/TextBox.h"
#include "controls/values/NumericUpDown.h"
#include "controls/widgets/Button.h"
#include "controls/widgets/CheckBox.h"
#include "controls/widgets/ColorPicker.h"
#include "controls/widgets/Label.h"
#include "controls/widgets/LargeButton.h"
#include "controls/widgets/LogTextBox.h"
#include "render/DpiScaling.h"

namespace ostra {

namespace {

// Puts line breaks between lines only, so "a", "" and "b" become "a\n\nb". No lines and a single
// empty line both give an empty string.
std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); i++) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    return text;
}

// Splits at each '\n' and keeps empty pieces, which makes it the counterpart of JoinLines: "a\n"
// becomes the two lines "a" and "".
void ReplaceLines(LogTextBox& log, const std::string& text)
{
    log.Clear();
    // Without this exit the loop would add one blank line for an empty text.
    if (text.empty())
        return;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        // The last piece has no '\n' after it and runs to the end of the text; the test below then
        // ends the loop.
        log.AddLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return;
        start = end + 1;
    }
}

// Shared by Want, for values being written, and ThrowWrongType, for values being read, so that
// both report a mismatch in the same words.
[[noreturn]] void ThrowWrongValueType(int idx, PropertyType type, const char* wanted, const PropertyValue& got)
{
    throw std::invalid_argument("property row " + std::to_string(idx) + " (" + PropertyTypeName(type) +
                                "): wants " + wanted + ", not " + PropertyValueTypeName(got));
}

// Returns a reference into the caller's value, without a copy and without conversion: an int32_t
// does not pass for a float. It throws before the control's setter is called, so a wrong type
// leaves the control unchanged.
template <typename T>
const T& Want(const PropertyValue& value, int idx, PropertyType type)
{
    if (const T* v = std::get_if<T>(&value))
        return *v;
    ThrowWrongValueType(idx, type, PropertyValueTypeNameOf<T>(), value);
}

} // namespace

void PropertyPage::ThrowWrongType(int idx, const char* wanted, const PropertyValue& got) const
{
    ThrowWrongValueType(idx, At(idx).type, wanted, got);
}

void PropertyPage::ThrowWrongCellType(int idx, int row, int col, const char* wanted, const CellValue& got) const
{
    throw std::invalid_argument("property row " + std::to_string(idx) + " cell " + std::to_string(row) + "," +
                                std::to_string(col) + ": holds " + CellValueTypeName(got) + ", not " + wanted);
}

// Check-box lists and radio lists are grids too, so these three types are the ones for which the
// cast holds. Callers either test the null through RequireKind or have already checked the kind of
// row.
Grid* PropertyPage::RowGrid(int idx) const
{
    const Property& p = At(idx);
    const bool isGrid =
        p.type == PropertyType::Grid || p.type == PropertyType::CheckBoxList || p.type == PropertyType::RadioList;
    return isGrid ? static_cast<Grid*>(p.control.get()) : nullptr;
}

// A caller asking a row for what only another kind has is a caller error.
static void RequireKind(const PropertyPage& page, int idx, bool ok, const char* wanted)
{
    if (!ok)
        throw std::invalid_argument("property row " + std::to_string(idx) + " (" +
                                    PropertyTypeName(page.GetProperty(idx).type) + ") is not a " + wanted + " row");
}

// The gate for access to single cells: a row without a grid throws std::invalid_argument, a cell
// outside the table throws std::out_of_range.
const CellValue& PropertyPage::GridCell(int idx, int row, int col) const
{
    const Grid* grid = RowGrid(idx);
    RequireKind(*this, idx, grid != nullptr, "grid");
    const GridTable& data = grid->Data();
    // The column is checked against the length of its own table row, so rows of unequal length are
    // handled. The negative tests come before the casts to size_t, which would turn -1 into a huge
    // index.
    if (row < 0 || row >= int(data.size()) || col < 0 || col >= int(data[size_t(row)].size()))
        throw std::out_of_range("property row " + std::to_string(idx) + ": cell " + std::to_string(row) + "," +
                                std::to_string(col) + " is outside the table");
    return data[size_t(row)][size_t(col)];
}

// The row's type picks the cast, and the control's getter decides which alternative the result
// holds. The result owns its data, so changing it does not touch the control.
PropertyValue PropertyPage::GetPropertyValue(int idx) const
{
    const Property& p = At(idx);
    Control* c = p.control.get();
    switch (p.type) {
    case PropertyType::TextBox:
    case PropertyType::ColoredTextBox:
        return static_cast<TextBox*>(c)->Text();
    case PropertyType::FileTextBox:
        return static_cast<FileTextBox*>(c)->Text();
    case PropertyType::NumericUpDown:
        return static_cast<NumericUpDown*>(c)->Value();
    case PropertyType::Slider:
        return static_cast<Slider*>(c)->Value();
    case PropertyType::CheckBox:
        return static_cast<CheckBox*>(c)->Checked();
    case PropertyType::DropDownList:
        // A null text becomes none, which keeps it distinct from an item whose text is empty.
        if (const std::string* text = static_cast<DropDown*>(c)->Text())
            return *text;
        return {};
    case PropertyType::CheckBoxList:
        return GetCheckBoxListValue(idx);
    case PropertyType::Grid:
        // Copies the whole table into the result; to read one cell, the overload with row and
        // column avoids that.
        return static_cast<Grid*>(c)->Data();
    case PropertyType::ColorPicker:
        return static_cast<ColorPicker*>(c)->SelectedColor();
    case PropertyType::Button:
        return static_cast<Button*>(c)->Text();
    case PropertyType::LargeButton:
        return static_cast<LargeButton*>(c)->Selected();
    case PropertyType::LogTextBox:
        return JoinLines(static_cast<LogTextBox*>(c)->Lines());
    case PropertyType::ProgressBar:
        return static_cast<ProgressBar*>(c)->Progress();
    case PropertyType::Radio:
        return static_cast<RadioButton*>(c)->Checked();
    // Rows that answer none. The choice in a radio list is read through GetSelectedIndex or
    // GetRadioListSelectedIndex instead.
    case PropertyType::Label:
    case PropertyType::LinkLabel:
    case PropertyType::RadioList:
    case PropertyType::ImageBox:
        break;
    }
    return {};
}

// Each kind of row takes exactly one type, checked by Want, and a text box also takes none. There
// is no default case, so a compiler that checks enum switches can point out a new row type that is
// not handled here.
void PropertyPage::SetPropertyValue(int idx, const PropertyValue& value)
{
    Property& p = At(idx);
    Control* c = p.control.get();
    switch (p.type) {
    case PropertyType::TextBox:
        // None clears the text box. The other rows that take a value reject none as a wrong type.
        static_cast<TextBox*>(c)->SetText(std::holds_alternative<std::monostate>(value)
                                              ? std::string()
                                              : Want<std::string>(value, idx, p.type));
        break;
    case PropertyType::FileTextBox:
        static_cast<FileTextBox*>(c)->SetText(Want<std::string>(value, idx, p.type));
        break;
    case PropertyType::NumericUpDown:
        // Only an int32_t is accepted. The conversion to float is exact for whole numbers up to
        // 16777216; beyond that, neighbouring values can fall together.
        static_cast<NumericUpDown*>(c)->SetValue(float(Want<int32_t>(value, idx, p.type)));
        break;
    case PropertyType::Slider:
        static_cast<Slider*>(c)->SetValue(Want<double>(value, idx, p.type));
        break;
    case PropertyType::CheckBox:
        static_cast<CheckBox*>(c)->SetChecked(Want<bool>(value, idx, p.type));
        break;
    case PropertyType::Label:
        SetLabelText(idx, Want<std::string>(value, idx, p.type));
        break;
    case PropertyType::Button:
        static_cast<Button*>(c)->SetText(Want<std::string>(value, idx, p.type));
        break;
    case PropertyType::LargeButton:
        static_cast<LargeButton*>(c)->SetSelected(Want<bool>(value, idx, p.type));
        break;
    case PropertyType::LogTextBox:
        // Replaces the whole log; AppendText is the way to add to it.
        ReplaceLines(*static_cast<LogTextBox*>(c), Want<std::string>(value, idx, p.type));
        break;
    case PropertyType::ProgressBar:
        static_cast<ProgressBar*>(c)->SetProgress(Want<float>(value, idx, p.type));
        break;
    // These rows change through their own operations.
    case PropertyType::ColoredTextBox:
    case PropertyType::DropDownList:
    case PropertyType::CheckBoxList:
    case PropertyType::Grid:
    case PropertyType::ColorPicker:
    case PropertyType::LinkLabel:
    case PropertyType::Radio:
    case PropertyType::RadioList:
    case PropertyType::ImageBox:
        break;
    }
}

void PropertyPage::SetPropertyValue(int idx, int rowIdx, int colIdx, const CellValue& value)
{
    // Other kinds of row are left alone without an error, check-box and radio lists included,
    // although they are grids inside. The row index is still checked.
    if (At(idx).type == PropertyType::Grid)
        UpdateGrid(idx, rowIdx, colIdx, value);
}

int PropertyPage::GetSelectedIndex(int idx) const
{
    const Property& p = At(idx);
    if (p.type == PropertyType::DropDownList)
        return static_cast<DropDown*>(p.control.get())->SelectedIndex();
    // A radio list has no selection field of its own; the index is found by searching its table
    // for the marked row.
    if (p.type == PropertyType::RadioList)
        return GetRadioListSelectedIndex(idx);
    return -1;
}

std::vector<bool> PropertyPage::GetCheckBoxListValue(int idx) const
{
    RequireKind(*this, idx, At(idx).type == PropertyType::CheckBoxList, "check-box list");
    std::vector<bool> values;
    // The check state sits in column 0. A row that is empty or holds something other than a bool
    // there counts as unchecked, so the result has one entry per table row.
    for (const auto& row : RowGrid(idx)->Data())
        values.push_back(!row.empty() && std::holds_alternative<bool>(row[0]) && std::get<bool>(row[0]));
    return values;
}

int PropertyPage::GetRadioListSelectedIndex(int idx) const
{
    RequireKind(*this, idx, At(idx).type == PropertyType::RadioList, "radio list");
    const GridTable& data = RowGrid(idx)->Data();
    // The first marked row wins, and -1 means that none is marked.
    for (size_t i = 0; i < data.size(); i++)
        if (!data[i].empty() && std::holds_alternative<bool>(data[i][0]) && std::get<bool>(data[i][0]))
            return int(i);
    return -1;
}

void PropertyPage::SetLabelText(int idx, const std::string& text)
{
    // The kind check has to come before the static_cast below, which would otherwise treat another
    // control as a Label. The other setters here follow the same order.
    RequireKind(*this, idx, At(idx).type == PropertyType::Label, "label");
    // The label re-measures its height itself when the text changes.
    static_cast<Label*>(At(idx).control.get())->SetText(text);
}

// Passes the text on as one line; unlike a write through SetPropertyValue, it is not split at '\n'
// here.
void PropertyPage::AppendText(int idx, const std::string& line)
{
    RequireKind(*this, idx, At(idx).type == PropertyType::LogTextBox, "log");
    static_cast<LogTextBox*>(At(idx).control.get())->AddLine(line);
}

void PropertyPage::SetDropDownListIndex(int idx, int selIdx)
{
    RequireKind(*this, idx, At(idx).type == PropertyType::DropDownList, "drop-down");
    static_cast<DropDown*>(At(idx).control.get())->SetSelectedIndex(selIdx);
}

void PropertyPage::UpdateDropDownListItems(int idx, std::vector<std::string> values)
{
    RequireKind(*this, idx, At(idx).type == PropertyType::DropDownList, "drop-down");
    // The list was taken by value so that it can be moved into the control; a caller that is done
    // with its own can move it in too.
    static_cast<DropDown*>(At(idx).control.get())->SetItems(std::move(values));
}

void PropertyPage::UpdateIntegerRange(int idx, int min, int max)
{
    RequireKind(*this, idx, At(idx).type == PropertyType::NumericUpDown, "numeric");
    auto* nud = static_cast<NumericUpDown*>(At(idx).control.get());
    nud->SetMinimum(float(min));
    nud->SetMaximum(float(max));
}

void PropertyPage::UpdateIntegerRange(int idx, int value, int min, int max)
{
    // The range goes first so that the value is set under the new limits. Going from 0..10 to
    // 20..30 with the value 25, the old maximum no longer applies when 25 arrives.
    UpdateIntegerRange(idx, min, max);
    static_cast<NumericUpDown*>(At(idx).control.get())->SetValue(float(value));
}

bool PropertyPage::UpdateCheckBoxList(int idx, const std::vector<std::string>& values,
                                      const std::vector<bool>& selected)
{
    RequireKind(*this, idx, At(idx).type == PropertyType::CheckBoxList, "check-box list");
    // Tested before the grid is touched. CheckBoxListData takes the states through a pointer,
    // where null would mean all checked, so here it is always given the real vector.
    if (values.size() != selected.size())
        throw std::invalid_argument("property row " + std::to_string(idx) + ": " + std::to_string(values.size()) +
                                    " items but " + std::to_string(selected.size()) + " check states");
    RowGrid(idx)->UpdateData(CheckBoxListData(values, &selected));
    return false;
}

// Replaces the whole table, on check-box and radio lists as well as on grid rows. A null
// columnNames leaves the column titles as they are.
void PropertyPage::UpdateGrid(int idx, GridTable data, const std::vector<std::string>* columnNames)
{
    Grid* grid = RowGrid(idx);
    RequireKind(*this, idx, grid != nullptr, "grid");
    grid->UpdateData(std::move(data));
    if (columnNames)
        grid->RenameColumns(*columnNames);
}

void PropertyPage::UpdateGrid(int idx, int rowIdx, int colIdx, const CellValue& value)
{
    // Called for its checks only: it throws for a row without a grid or a cell outside the table.
    // After it, RowGrid cannot return null on the next line.
    GridCell(idx, rowIdx, colIdx);
    RowGrid(idx)->UpdateData(rowIdx, colIdx, value);
}

void PropertyPage::SetColumnEnabled(int propIdx, int colIdx, bool enabled)
{
    Grid* grid = RowGrid(propIdx);
    RequireKind(*this, propIdx, grid != nullptr, "grid");
    grid->SetColumnEnabled(colIdx, enabled);
}

void PropertyPage::SetRowColor(int propIdx, int rowIdx, Color color)
{
    Grid* grid = RowGrid(propIdx);
    RequireKind(*this, propIdx, grid != nullptr, "grid");
    // A colour belongs to a whole table row, so there is no column to check and GridCell is not
    // used.
    if (rowIdx < 0 || rowIdx >= grid->ItemCount())
        throw std::out_of_range("property row " + std::to_string(propIdx) + ": grid row " + std::to_string(rowIdx) +
                                " is outside the table");
    grid->SetRowColor(rowIdx, color);
}

void PropertyPage::OverrideCellSlider(int propIdx, int rowIdx, int colIdx, int min, int max, NumberFormatter fmt)
{
    // Checks the row kind and the cell before the grid is asked to change anything.
    GridCell(propIdx, rowIdx, colIdx);
    RowGrid(propIdx)->OverrideCellSlider(rowIdx, colIdx, min, max, std::move(fmt));
}

// Enables or disables one cell; the overload without row and column acts on the label and the
// whole control.
void PropertyPage::SetPropertyEnabled(int idx, int rowIdx, int colIdx, bool enabled)
{
    GridCell(idx, rowIdx, colIdx);
    RowGrid(idx)->SetCellEnabled(rowIdx, colIdx, enabled);
}

void PropertyPage::SetPropertyEnabled(int idx, bool enabled)
{
    Property& p = At(idx);
    // Either pointer may be null: a row need not have a label or a separate tooltip label.
    for (Label* label : {p.label.get(), p.tooltipLabel})
        if (label) {
            label->SetEnabled(enabled);
            // Comes after SetEnabled so that it works from the new state; a label that has just
            // been disabled should not keep the focus.
            label->ClearFocusIfInvisibleOrDisabled();
        }
    p.control->SetEnabled(enabled);
}

// Only records the flag. The row appears or disappears, and the rows below it move, at the next
// Build.
void PropertyPage::SetPropertyVisible(int idx, bool visible) { At(idx).visible = visible; }

// The icon is created on first use but not added to the host here. Build does that and positions
// it, so the first warning on a row needs a Build to show; later calls change the same icon in
// place.
void PropertyPage::SetPropertyWarning(int idx, CommentType type, const std::string& comment)
{
    Property& p = At(idx);
    const std::string image = WarningIcons::ImageName(type);
    if (!p.warningIcon) {
        p.warningIcon = std::make_unique<ImageBox>(container->Context(), image);
        // The same 16 units, scaled, that PlaceRow reserves for the warning strip; change both
        // together.
        const int size = p.warningIcon->Dpi().ScaleForWindow(16);
        p.warningIcon->Resize(size, size);
    } else {
        p.warningIcon->SetAtlasImageName(image);
    }
    // An empty comment clears the warning by hiding the icon, which stays with the row for the
    // next one.
    p.warningIcon->SetVisible(!comment.empty());
    p.warningIcon->SetToolTip(comment);
}

} // namespace ostra
