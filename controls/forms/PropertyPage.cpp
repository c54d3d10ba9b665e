/*
 * Builds the rows of a property page and turns the separate events of their controls into
 * page-level events that carry a row index. A typical Add method creates a control, subscribes
 * handlers that capture the coming index, and passes ownership to AddProperty, which appends the
 * row. Those captured indexes stay right only while rows are appended at the end and removed all
 * together. The handlers also capture the page itself, so it must stay at the same address while
 * its controls live.
 */
#include "controls/forms/PropertyPage.h"

#include <algorithm>

#include "controls/Container.h"
#include "controls/dialogs/ProgressBar.h"
#include "controls/dropdown/DropDown.h"
#include "controls/forms/RadioButton.h"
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
#include "controls/widgets/LinkLabel.h"
#include "controls/widgets/LogTextBox.h"
#include "render/DpiScaling.h"
#include "render/Theme.h"

namespace ostra {

// The container is kept as a plain pointer and is not owned. The Add methods take their control
// context from it, so it must be set before rows are added.
PropertyPage::PropertyPage(Container* cont, int width) : layoutWidth(width), container(cont) {}

// The host outlives the page in every owner, but the controls it lists are
// the page's: they leave it before they are destroyed.
PropertyPage::~PropertyPage()
{
    // A page without a container can still be destroyed.
    if (container)
        container->RemoveAllControls();
}

void PropertyPage::RemoveAllProperties()
{
    // The container lets go of the controls first, because clearing the rows destroys them. Row
    // indexes start again from 0 afterwards, so indexes kept by callers no longer apply.
    container->RemoveAllControls();
    properties.clear();
}

// Compares addresses with the main control of each row. A row's label, or a control nested inside
// a grid, is therefore not found and gives -1.
int PropertyPage::GetPropertyIndexForControl(const Control* ctrl) const
{
    for (size_t i = 0; i < properties.size(); i++)
        if (properties[i].control.get() == ctrl)
            return int(i);
    return -1;
}

const PropertyPage::Property& PropertyPage::At(int idx) const
{
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // index. With three rows, 0 to 2 pass, while 3 and the -1 of a failed search throw.
    if (idx < 0 || idx >= PropertyCount())
        throw std::out_of_range("property row " + std::to_string(idx) + " is outside the page of " +
                                std::to_string(PropertyCount()) + " rows");
    return properties[size_t(idx)];
}

PropertyPage::Property& PropertyPage::At(int idx)
{
    // Reuses the range check of the const overload. Casting const away is valid because this
    // overload runs only on a page that is not const.
    return const_cast<Property&>(static_cast<const PropertyPage*>(this)->At(idx));
}

// The common last step of the Add methods. It takes ownership of the control, which must not be
// null, and returns the index of the new row. That index equals PropertyCount() before the call,
// which is what the event handlers rely on.
int PropertyPage::AddProperty(PropertyType type, const PropertyLabel& label, bool labelTooltip,
                              const std::string& tooltip, std::unique_ptr<Control> control, PropertyFlags flags)
{
    Property p;
    p.type = type;
    p.flags = flags;
    // Tests whether a label was given, not whether it has text: an empty string still creates a
    // Label, while nullopt creates none.
    if (label) {
        p.label = std::make_unique<Label>(container->Context(), *label, (flags & PropertyMultiLineLabel) != 0);
        if (labelTooltip)
            p.label->SetToolTip(tooltip);
    }
    control->SetToolTip(tooltip);
    p.control = std::move(control);
    // A row owns its label and control, so it can only be moved. The control itself stays where it
    // is on the heap, and pointers captured by handlers remain valid.
    properties.push_back(std::move(p));
    return PropertyCount() - 1;
}

// Passes a changed value on to the page's listeners. Row and column are -1 for controls that have
// no cells.
void PropertyPage::RaiseChanged(int idx, int row, int col, const PropertyValue& value)
{
    if (!PropertyChanged.Empty())
        PropertyChanged.Raise(this, idx, row, col, value);
}

void PropertyPage::RaiseClicked(ClickType click, int idx, int row, int col)
{
    if (!PropertyClicked.Empty())
        PropertyClicked.Raise(this, click, idx, row, col);
}

int PropertyPage::AddTextBox(const PropertyLabel& label, const std::string& value, int maxLength,
                             const std::string& tooltip)
{
    auto box = std::make_unique<TextBox>(container->Context(), value, maxLength);
    // The row label doubles as the prompt of the box, and a missing label gives an empty prompt.
    // No event is hooked here, so typing does not raise PropertyChanged through this method.
    box->SetPrompt(label.value_or(std::string()));
    return AddProperty(PropertyType::TextBox, label, true, tooltip, std::move(box));
}

int PropertyPage::AddFileTextBox(const PropertyLabel& label, const std::string& value, int maxLength,
                                 const std::string& tooltip, PropertyFlags flags)
{
    auto box = std::make_unique<FileTextBox>(container->Context(), value, maxLength);
    // Read before AddProperty appends the row, so it is the index the row is about to get. On a
    // page with two rows it is 2, and AddProperty then returns 2. Adding another row between these
    // steps would make the handler report the wrong one.
    const int idx = PropertyCount();
    box->Click.Subscribe([this, idx](Control*) { RaiseClicked(ClickType::Button, idx, -1, -1); });
    return AddProperty(PropertyType::FileTextBox, label, true, tooltip, std::move(box), flags);
}

int PropertyPage::AddColoredTextBox(const std::string& value, Color color)
{
    auto box = std::make_unique<TextBox>(container->Context(), value, 0);
    box->SetBackColor(color);
    box->SetForeColor(Color(0xFF000000u));
    // The type is what OnColorPicked looks for when it recolours boxes, so it must differ from
    // that of an ordinary text box.
    return AddProperty(PropertyType::ColoredTextBox, std::nullopt, false, {}, std::move(box));
}

int PropertyPage::AddLogTextBox(const PropertyLabel& label)
{
    return AddProperty(PropertyType::LogTextBox, label, false, {},
                       std::make_unique<LogTextBox>(container->Context(), 15), PropertyForceFullWidth);
}

int PropertyPage::AddNumericUpDown(const PropertyLabel& label, float value, float min, float max, float increment,
                                   const std::string& tooltip, const StringFormatter* formatter)
{
    auto nud = std::make_unique<NumericUpDown>(container->Context(), value, min, max, increment, formatter);
    const int idx = PropertyCount();
    // Subscribed after construction, so setting the initial value raises nothing on the page.
    nud->ValueChanged.Subscribe([this, idx](Control*, float v) { RaiseChanged(idx, -1, -1, v); });
    return AddProperty(PropertyType::NumericUpDown, label, true, tooltip, std::move(nud));
}

int PropertyPage::AddSlider(const PropertyLabel& label, double value, double min, double max,
                            Slider::FormatFunction fmt, const std::string& tooltip)
{
    auto slider = std::make_unique<Slider>(container->Context(), value, min, max, std::move(fmt));
    const int idx = PropertyCount();
    // The value is passed on as a double, while a NumericUpDown row passes a float.
    slider->ValueChanged.Subscribe([this, idx](Control*, double v) { RaiseChanged(idx, -1, -1, v); });
    return AddProperty(PropertyType::Slider, label, true, tooltip, std::move(slider));
}

int PropertyPage::AddCheckBox(const PropertyLabel& label, bool value, const std::string& tooltip)
{
    // The box gets no text of its own because the caption is the row's label.
    auto box = std::make_unique<CheckBox>(container->Context(), value, std::string());
    const int idx = PropertyCount();
    box->CheckedChanged.Subscribe([this, idx](CheckBox*, bool v) { RaiseChanged(idx, -1, -1, v); });
    return AddProperty(PropertyType::CheckBox, label, true, tooltip, std::move(box));
}

// Here the caption belongs to the box and the row has no label. The row type is the same as for
// AddCheckBox, so the type alone does not tell the two apart.
int PropertyPage::AddLabelCheckBox(const std::string& label, bool value, const std::string& tooltip)
{
    auto box = std::make_unique<CheckBox>(container->Context(), value, label);
    const int idx = PropertyCount();
    box->CheckedChanged.Subscribe([this, idx](CheckBox*, bool v) { RaiseChanged(idx, -1, -1, v); });
    return AddProperty(PropertyType::CheckBox, std::nullopt, false, tooltip, std::move(box));
}

int PropertyPage::AddDropDownList(const PropertyLabel& label, const std::vector<std::string>& values,
                                  const std::optional<std::string>& value, const std::string& tooltip,
                                  PropertyFlags flags)
{
    // A missing value, or one that is not in the list, selects nothing. With duplicates the first
    // match wins: "B" in {"A", "B", "B"} gives 1.
    int selected = -1;
    if (value) {
        const auto it = std::find(values.begin(), values.end(), *value);
        selected = it == values.end() ? -1 : int(it - values.begin());
    }
    auto dropDown = std::make_unique<DropDown>(container->Context(), values, selected, false);
    dropDown->SetPrompt(label.value_or(std::string()));
    const int idx = PropertyCount();
    // The index sent by the list is ignored. Listeners receive what GetPropertyValue returns for
    // the row, so the event and a direct query agree.
    dropDown->SelectedIndexChanged.Subscribe(
        [this, idx](Control*, int) { RaiseChanged(idx, -1, -1, GetPropertyValue(idx)); });
    return AddProperty(PropertyType::DropDownList, label, true, tooltip, std::move(dropDown), flags);
}

// Makes the grid shared by the check box and radio lists: the mark is in column 0 and the text in
// column 1. The final false leaves out the header, so the column names are not shown. Code that
// reads or sets marks depends on this column order.
std::unique_ptr<Grid> PropertyPage::MakeListGrid(ColumnType markType, int numRows) const
{
    std::vector<ColumnDesc> columns{ColumnDesc("A", 0.0f, markType), ColumnDesc("B", 1.0f, ColumnType::Label)};
    columns[1].Ellipsis = markType == ColumnType::CheckBox;
    return std::make_unique<Grid>(container->Context(), std::move(columns), numRows, false);
}

int PropertyPage::AddCheckBoxList(const PropertyLabel& label, const std::vector<std::string>& values,
                                  const std::vector<bool>* selected, const std::string& tooltip, int numRows,
                                  PropertyFlags flags)
{
    auto grid = MakeListGrid(ColumnType::CheckBox, numRows);
    // The grid is filled before the handler is attached, so the initial marks are not reported as
    // changes.
    grid->UpdateData(CheckBoxListData(values, selected));
    const int idx = PropertyCount();
    grid->ValueChanged.Subscribe([this, idx](Control*, int row, int col, const CellValue& v) {
        RaiseChanged(idx, row, col, ToPropertyValue(v));
    });
    return AddProperty(PropertyType::CheckBoxList, label, true, tooltip, std::move(grid), flags);
}

// Builds one row per value, with the mark first to match MakeListGrid. A null selection checks
// every row, while one that is too short leaves the remaining rows unchecked: three values with
// {true, false} give true, false, false. Surplus entries are ignored.
GridTable PropertyPage::CheckBoxListData(const std::vector<std::string>& values, const std::vector<bool>* selected)
{
    GridTable data;
    for (size_t i = 0; i < values.size(); i++)
        data.push_back({bool(!selected || (i < selected->size() && (*selected)[i])), values[i]});
    return data;
}

int PropertyPage::AddRadioButtonList(const PropertyLabel& label, const std::vector<std::string>& values,
                                     int selectedIndex, const std::string& tooltip, int numRows, PropertyFlags flags)
{
    auto grid = MakeListGrid(ColumnType::Radio, numRows);
    grid->SetFullRowSelect(true);
    GridTable data;
    // At most one row matches, and an index outside the list, such as -1, leaves every row
    // unmarked.
    for (size_t i = 0; i < values.size(); i++)
        data.push_back({int(i) == selectedIndex, values[i]});
    grid->UpdateData(std::move(data));
    const int idx = PropertyCount();
    grid->ValueChanged.Subscribe([this, idx](Control*, int row, int col, const CellValue& v) {
        RaiseChanged(idx, row, col, ToPropertyValue(v));
    });
    // A click on the text moves the mark quietly.
    Grid* g = grid.get();
    // Uses the plain pointer because the unique_ptr is moved into the row below. The grid holds
    // this handler, so the pointer is good whenever the handler runs. Column 0 is left out because
    // it is the mark itself.
    grid->CellClicked.Subscribe([g](Control*, bool, int row, int col) {
        if (col > 0)
            g->SetRadio(row, 0);
    });
    return AddProperty(PropertyType::RadioList, label, true, tooltip, std::move(grid), flags);
}

// Forwards the cell events of a general grid with the row index of the page added. The left flag
// chooses between ClickType::Left and ClickType::Right; double clicks and cell buttons have click
// types of their own. The check box and radio lists do not use it, so their cell clicks do not
// raise PropertyClicked.
void PropertyPage::HookGrid(int idx, Grid& grid)
{
    grid.ValueChanged.Subscribe([this, idx](Control*, int row, int col, const CellValue& v) {
        RaiseChanged(idx, row, col, ToPropertyValue(v));
    });
    grid.CellClicked.Subscribe([this, idx](Control*, bool left, int row, int col) {
        RaiseClicked(left ? ClickType::Left : ClickType::Right, idx, row, col);
    });
    grid.CellDoubleClicked.Subscribe(
        [this, idx](Control*, int row, int col) { RaiseClicked(ClickType::Double, idx, row, col); });
    grid.ButtonPressed.Subscribe(
        [this, idx](Control*, int row, int col) { RaiseClicked(ClickType::Button, idx, row, col); });
}

int PropertyPage::AddGrid(const PropertyLabel& label, std::vector<ColumnDesc> columnDescs, const GridTable* data,
                          int numRows, const std::string& tooltip, GridOptions options, PropertyFlags flags)
{
    // The option says "no header" while the grid asks whether to show one, hence the comparison
    // with 0.
    auto grid = std::make_unique<Grid>(container->Context(), std::move(columnDescs), numRows,
                                       (options & GridOptionsNoHeader) == 0);
    // Null data leaves the grid as constructed. Filling comes before HookGrid, so listeners are
    // not told about the initial contents.
    if (data)
        grid->UpdateData(*data);
    const int idx = PropertyCount();
    HookGrid(idx, *grid);
    return AddProperty(PropertyType::Grid, label, true, tooltip, std::move(grid), flags);
}

int PropertyPage::AddColorPicker(Color color)
{
    auto picker = std::make_unique<ColorPicker>(container->Context(), color, true);
    picker->SetDesiredWidth(layoutWidth, 0);
    const int idx = PropertyCount();
    // Needs no row index: a picked colour goes to the coloured text boxes and is not raised as
    // PropertyChanged here.
    picker->ColorChanged.Subscribe([this](ColorPicker*, Color c) { OnColorPicked(c); });
    // A double click asks the owner to close and names this row. The page does not close anything
    // itself.
    picker->DoubleClicked.Subscribe([this, idx](ColorPicker*) {
        if (!PropertyWantsClose.Empty())
            PropertyWantsClose.Raise(this, idx);
    });
    return AddProperty(PropertyType::ColorPicker, std::nullopt, false, {}, std::move(picker), PropertyForceFullWidth);
}

// A picked colour previews in every coloured text box of the page.
void PropertyPage::OnColorPicked(Color color)
{
    // The cast is unchecked and relies on the row type: AddColoredTextBox stores a TextBox under
    // it. Storing another kind of control under that type would make this undefined behaviour.
    for (Property& p : properties)
        if (p.type == PropertyType::ColoredTextBox)
            static_cast<TextBox*>(p.control.get())->SetBackColor(color);
}

// The multiline choice applies to the value only. The row's own label wraps by
// PropertyMultiLineLabel, which is not passed here.
int PropertyPage::AddLabel(const PropertyLabel& label, const std::string& value, bool multiline,
                           const std::string& tooltip)
{
    return AddProperty(PropertyType::Label, label, true, tooltip,
                       std::make_unique<Label>(container->Context(), value, multiline));
}

int PropertyPage::AddLinkLabel(const PropertyLabel& label, const std::string& value, const std::string& url,
                               const std::string& tooltip)
{
    return AddProperty(PropertyType::LinkLabel, label, true, tooltip,
                       std::make_unique<LinkLabel>(container->Context(), value, url), PropertyPreserveWidth);
}

int PropertyPage::AddButton(const PropertyLabel& label, const std::string& value, const std::string& tooltip)
{
    auto button = std::make_unique<Button>(container->Context(), "", value);
    button->SetBorderColor(Theme::LightGreyColor1);
    button->SetBackgroundColor(Theme::DarkGreyColor3);
    button->SetRoundedTop(true);
    button->SetRoundedBottom(true);
    button->SetTransparent(false);
    button->SetEllipsis(true);
    // Changes the height only. The 32 is scaled for the window's DPI, so it must not be scaled
    // beforehand.
    button->Resize(button->Width(), button->Dpi().ScaleForWindow(32));
    const int idx = PropertyCount();
    button->Click.Subscribe([this, idx](Control*) { RaiseClicked(ClickType::Button, idx, -1, -1); });
    return AddProperty(PropertyType::Button, label, true, tooltip, std::move(button));
}

int PropertyPage::AddLargeButton(const std::string& image, const std::string& text, const std::string* description,
                                 Color foreColor, Color backColor)
{
    auto button =
        std::make_unique<LargeButton>(container->Context(), image, text, description, foreColor, backColor);
    // Turned on because this row answers a double click as well, by raising PropertyWantsClose
    // with its index.
    button->SetSupportsDoubleClick(true);
    const int idx = PropertyCount();
    button->Click.Subscribe([this, idx](Control*) { RaiseClicked(ClickType::Button, idx, -1, -1); });
    button->DoubleClick.Subscribe([this, idx](Control*, PointerEventArgs&) {
        if (!PropertyWantsClose.Empty())
            PropertyWantsClose.Raise(this, idx);
    });
    return AddProperty(PropertyType::LargeButton, std::nullopt, false, {}, std::move(button));
}

int PropertyPage::AddProgressBar(const PropertyLabel& label)
{
    // Neither the label nor the bar gets tooltip text, and no event is hooked.
    return AddProperty(PropertyType::ProgressBar, label, false, {},
                       std::make_unique<ProgressBar>(container->Context()));
}

// Hooks no event, so a change of the mark does not raise PropertyChanged through this method.
// AddRadioButtonList does report changes.
int PropertyPage::AddRadioButton(const PropertyLabel& label, const std::string& text, bool check, bool multiline,
                                 PropertyFlags flags)
{
    return AddProperty(PropertyType::Radio, label, false, {},
                       std::make_unique<RadioButton>(container->Context(), text, check, multiline), flags);
}

int PropertyPage::AddImageBox(const PropertyLabel&, const std::string&) { return -1; }

} // namespace ostra
