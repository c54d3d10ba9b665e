/*
 * Builds property pages against a fake window and checks where rows land, which values they give
 * back, what they throw and which events they raise. The page tests go through PageScene: rows are
 * added to the page, Build lays them out inside the host container, and simulated clicks then
 * reach them through the window. The host sits at the window's origin, so a control's Left and Top
 * serve directly as click coordinates. Rows are addressed by the index their Add call returned,
 * counting from 0. Value, type and range checks mostly work without Build, but layout and click
 * checks need it first. The last test leaves the page out and drives two radio buttons directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "controls/Container.h"
#include "controls/forms/PropertyPage.h"
#include "controls/forms/RadioButton.h"
#include "controls/grid/Grid.h"
#include "controls/images/ImageBox.h"
#include "controls/text/TextBox.h"
#include "controls/widgets/Label.h"
#include "render/Theme.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

// The member order matters: root, host and page are each constructed from, or inside, something
// declared before them, and are destroyed in reverse, so the page goes while its host and the
// window still exist.
struct PageScene {
    explicit PageScene(int width = 400) : root(window), host(window.Ctx()), page(&host, width)
    {
        // The host gets the same width as the page, so widths expected in the tests can be counted
        // from 400.
        host.Move(0, 0, width, 600);
        root.AddControl(&host);
    }
    // Read from the theme and not written as a number, so the expected positions follow the
    // theme's margin.
    int m() const { return window.Ctx().Theme->MarginMedium; }
    FakeWindow window;
    TestRoot root;
    Container host;
    PropertyPage page;
};

// The label column is as wide as the longest label, at 7 pixels a character: 13 * 7 = 91 for
// "Sample folder", which beats 6 * 7 = 42 for "Volume". Both editors therefore start at 91 + m and
// take the remaining 400 - 91 - m.
TEST(PropertyPageBuild, TwoColumnRowsShareTheWidestLabelAndMarginsFollowEveryRowButTheLast)
{
    PageScene s;
    const int a = s.page.AddCheckBox("Volume", true);             // 6 characters: 42 pixels
    const int b = s.page.AddTextBox("Sample folder", "x", 0, "t"); // 13 characters: 91 pixels
    const int height = s.page.Build();
    const int m = s.m();
    for (int row : {a, b}) {
        EXPECT_EQ(s.page.GetControl(row)->Left(), m + 91) << row;
        EXPECT_EQ(s.page.GetControl(row)->Width(), 400 - 91 - m) << row;
        EXPECT_EQ(s.page.GetLabel(row)->Width(), 91) << row;
    }
    const Control& first = *s.page.GetControl(a);
    // A row is as tall as the taller of its label and its control, so the next row's top must be
    // computed from the larger of the two.
    const int firstHeight = std::max(first.Height(), s.page.GetLabel(a)->Height());
    EXPECT_EQ(s.page.GetControl(b)->Top(), firstHeight + m);
    const int bottom = std::max(s.page.GetControl(b)->Bottom(), s.page.GetLabel(b)->Bottom());
    // No margin follows the last row; the page adds just one pixel below its lowest edge.
    EXPECT_EQ(height, bottom + 1);
    EXPECT_EQ(s.page.LayoutHeight(), height);
    // Two rows of a label and a control each put four children into the host.
    EXPECT_EQ(s.host.Controls().size(), 4u);
}

// A full-width row puts its label above its control and both span the page, yet the label's text
// still counts for the shared column. The long label has 21 characters, so the check box starts at
// m + 147 although its own "Loop" needs just 28 pixels.
TEST(PropertyPageBuild, FullWidthLabelsWidenTheColumnAndHiddenLastRowsKeepTheMargin)
{
    PageScene s;
    const int two = s.page.AddCheckBox("Loop", false);
    const int full = s.page.AddLogTextBox("A label of twenty-two");
    const int hidden = s.page.AddCheckBox("Hidden", false);
    // Hidden before Build, so the layout pass leaves the row out, while the row keeps its index
    // and its control object.
    s.page.SetPropertyVisible(hidden, false);
    const int height = s.page.Build();
    const int m = s.m();
    EXPECT_EQ(s.page.GetControl(two)->Left(), m + 21 * 7);
    const Label& label = *s.page.GetLabel(full);
    EXPECT_EQ(label.Left(), 0);
    EXPECT_EQ(label.Width(), 400);
    // Label and control of a full-width row touch; the margin comes after the pair, not between
    // them.
    EXPECT_EQ(s.page.GetControl(full)->Top(), label.Bottom());
    EXPECT_EQ(s.page.GetControl(full)->Width(), 400);
    // The row before the hidden last one still has its margin.
    EXPECT_EQ(height, s.page.GetControl(full)->Bottom() + m + 1);
    // A hidden row still has a control to ask for, but that control is not attached to the host.
    EXPECT_FALSE(s.page.GetControl(hidden)->HasParent());
}

// An empty page is just the single closing pixel. A warning icon is 16 pixels wide and sits at the
// right edge, at 400 - 16 = 384; whether the control gives way to it depends on SetShowWarnings.
TEST(PropertyPageBuild, AnEmptyPageIsOnePixelHighAndWarningsTakeTheirColumn)
{
    PageScene empty;
    EXPECT_EQ(empty.page.Build(), 1);

    PageScene s;
    const int row = s.page.AddCheckBox("Gain", true);
    s.page.SetPropertyWarning(row, CommentType::Error, "Too loud");
    s.page.Build();
    const int m = s.m();
    // The raw pointer is kept across the second Build below, so the row must go on using this same
    // image box when its warning changes.
    const ImageBox* icon = s.page.GetProperty(row).warningIcon.get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->AtlasImageName(), "Warning");
    EXPECT_EQ(icon->Left(), 400 - 16);
    EXPECT_EQ(icon->ToolTip(), "Too loud");
    EXPECT_TRUE(icon->Visible());
    // Without SetShowWarnings the control keeps its full width: 28 pixels for the four letters of
    // "Gain" and the margin are all that is taken off.
    EXPECT_EQ(s.page.GetControl(row)->Width(), 400 - 28 - m);

    s.page.SetShowWarnings(true);
    s.page.SetPropertyWarning(row, CommentType::Good, "");
    s.page.Build();
    EXPECT_EQ(icon->AtlasImageName(), "WarningGood");
    EXPECT_FALSE(icon->Visible());
    // With warnings shown, the control loses a further margin plus 16 pixels, even though this
    // icon is invisible because its text is empty. The column is reserved by the page's setting,
    // so widths do not jump when a warning comes or goes.
    EXPECT_EQ(s.page.GetControl(row)->Width(), 400 - 28 - m - (m + 16));
}

// One case of the value table: add creates the row and returns its index, set is then written to
// it, and expected is what must be read back. Set and expected may differ in type or content,
// which is how conversions and ignored writes are described.
struct RoundTrip {
    const char* name;
    std::function<int(PropertyPage&)> add;
    PropertyValue set;  // none: the row ignores SetPropertyValue
    PropertyValue expected;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
    // instead of the raw bytes of the struct.
    friend void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }
};

class PropertyValues : public ::testing::TestWithParam<RoundTrip> {};

// The write happens after Build, so a value has to reach a control that is already laid out, and
// the answer is compared as a whole PropertyValue: 16 and 16.0f would not be equal, since the held
// type counts too.
TEST_P(PropertyValues, AnswerWhatTheyWereGiven)
{
    PageScene s;
    const int idx = GetParam().add(s.page);
    s.page.Build();
    s.page.SetPropertyValue(idx, GetParam().set);
    EXPECT_EQ(s.page.GetPropertyValue(idx), GetParam().expected);
}

const std::vector<std::string> kItems{"Low", "Mid", "High"};
// One flag for each entry of kItems; the two lengths have to stay the same.
const std::vector<bool> kChecks{true, false, true};

// The less obvious cases: a limit of 4 cuts "Symphony" to "Symp"; writing none to a text box
// empties it; a numeric row accepts the integer 16 and answers the float 16.0. Coloured text
// boxes, drop-downs and radio buttons keep what they were created with. A drop-down created with
// "Ultra", which is not in its list, answers none, a null pointer for the checks means that all
// three boxes are ticked, and labels and radio lists answer none.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PropertyValues,
    ::testing::Values(
        RoundTrip{"TextBox", [](PropertyPage& p) { return p.AddTextBox("Name", "a"); }, std::string("Song"),
                  std::string("Song")},
        RoundTrip{"TextBoxCutToItsLength", [](PropertyPage& p) { return p.AddTextBox("Name", "a", 4); },
                  std::string("Symphony"), std::string("Symp")},
        RoundTrip{"TextBoxNone", [](PropertyPage& p) { return p.AddTextBox("Name", "a"); }, PropertyValue(),
                  std::string()},
        RoundTrip{"FileTextBox", [](PropertyPage& p) { return p.AddFileTextBox("File", "a"); },
                  std::string("/tmp/x.wav"), std::string("/tmp/x.wav")},
        RoundTrip{"ColoredTextBoxIgnoresSet", [](PropertyPage& p) { return p.AddColoredTextBox("red", Color()); },
                  std::string("blue"), std::string("red")},
        RoundTrip{"NumericTakesIntAnswersFloat",
                  [](PropertyPage& p) { return p.AddNumericUpDown("Bars", 4, 1, 64, 1); }, int32_t(16), 16.0f},
        RoundTrip{"Slider", [](PropertyPage& p) { return p.AddSlider("Mix", 0.5, 0, 1); }, 0.25, 0.25},
        RoundTrip{"CheckBox", [](PropertyPage& p) { return p.AddCheckBox("Loop", false); }, true, true},
        RoundTrip{"DropDownIgnoresSet",
                  [](PropertyPage& p) { return p.AddDropDownList("Q", kItems, std::string("Mid")); },
                  std::string("High"), std::string("Mid")},
        RoundTrip{"DropDownAbsentValue",
                  [](PropertyPage& p) { return p.AddDropDownList("Q", kItems, std::string("Ultra")); },
                  PropertyValue(), PropertyValue()},
        RoundTrip{"CheckBoxList",
                  [](PropertyPage& p) { return p.AddCheckBoxList("Ch", kItems, &kChecks, "", 4); }, PropertyValue(),
                  kChecks},
        RoundTrip{"CheckBoxListAllByDefault",
                  [](PropertyPage& p) { return p.AddCheckBoxList("Ch", kItems, nullptr, "", 4); }, PropertyValue(),
                  std::vector<bool>{true, true, true}},
        RoundTrip{"ColorPicker", [](PropertyPage& p) { return p.AddColorPicker(Color(0xFF102030u)); },
                  PropertyValue(), Color(0xFF102030u)},
        RoundTrip{"LabelTakesTextAnswersNone", [](PropertyPage& p) { return p.AddLabel("L", "old"); },
                  std::string("new"), PropertyValue()},
        RoundTrip{"Button", [](PropertyPage& p) { return p.AddButton("B", "Browse"); }, std::string("Open"),
                  std::string("Open")},
        RoundTrip{"LargeButton",
                  [](PropertyPage& p) { return p.AddLargeButton("", "Title", nullptr, Color(), Color()); }, true,
                  true},
        RoundTrip{"LogTextBoxLinesJoined", [](PropertyPage& p) { return p.AddLogTextBox("Log"); },
                  std::string("one\ntwo"), std::string("one\ntwo")},
        RoundTrip{"ProgressBar", [](PropertyPage& p) { return p.AddProgressBar(std::nullopt); }, 0.5f, 0.5f},
        RoundTrip{"RadioIgnoresSet", [](PropertyPage& p) { return p.AddRadioButton("R", "One", true); }, false,
                  true},
        RoundTrip{"RadioListAnswersNone", [](PropertyPage& p) { return p.AddRadioButtonList("R", kItems, 1, "", 3); },
                  PropertyValue(), PropertyValue()}));

// Separates two kinds of failure: std::invalid_argument for a value or operation that does not
// suit the row's type, std::out_of_range for a row or cell that does not exist. The text box is
// row 0, the check box row 1 and the grid row 2.
TEST(PropertyPageValues, WrongTypesNameTheRowAndBothTypesAndIndicesOutsideAreOutOfRange)
{
    PageScene s;
    s.page.AddTextBox("Name", "a");
    const int check = s.page.AddCheckBox("Loop", false);
    const GridTable data{{int32_t(1), std::string("a")}};
    const int grid = s.page.AddGrid("G", {ColumnDesc("N", 0.5f, 0, 9), ColumnDesc("T", 0.5f)}, &data, 3);
    // A try block in place of EXPECT_THROW, because the message itself is examined: it must name
    // the row, the type the row holds and the type it was given.
    try {
        s.page.SetPropertyValue(check, std::string("yes"));
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("row 1"), std::string::npos) << what;
        EXPECT_NE(what.find("bool"), std::string::npos) << what;
        EXPECT_NE(what.find("string"), std::string::npos) << what;
    }
    EXPECT_THROW(s.page.GetPropertyValue<std::string>(check), std::invalid_argument);
    // Reading is strict as well: a bool is not converted to a number.
    EXPECT_THROW(s.page.GetPropertyValue<double>(check), std::invalid_argument);
    // Also shows that the rejected write above left the old value in place.
    EXPECT_TRUE(s.page.GetPropertyValue<bool>(check) == false);
    // Three rows exist, so 3 is the first index past the end.
    EXPECT_THROW(s.page.SetPropertyValue(3, true), std::out_of_range);
    EXPECT_THROW(s.page.GetPropertyValue(-1), std::out_of_range);
    EXPECT_EQ(s.page.GetPropertyValue<int32_t>(grid, 0, 0), 1);
    // The grid has one row and two columns, so row 1 and column 2 are each the first one outside.
    EXPECT_THROW(s.page.GetPropertyValue<int32_t>(grid, 1, 0), std::out_of_range);
    EXPECT_THROW(s.page.GetPropertyValue<int32_t>(grid, 0, 2), std::out_of_range);
    EXPECT_THROW(s.page.GetPropertyValue<bool>(grid, 0, 1), std::invalid_argument);
    EXPECT_THROW(s.page.UpdateGrid(grid, 5, 0, int32_t(3)), std::out_of_range);
    EXPECT_THROW(s.page.UpdateIntegerRange(check, 0, 5), std::invalid_argument);
    s.page.SetPropertyValue(grid, 0, 1, std::string("b"));
    EXPECT_EQ(s.page.GetPropertyValue<std::string>(grid, 0, 1), "b");
    // A refused row answers -1 instead of throwing and takes no index, so the count stays at
    // three.
    EXPECT_EQ(s.page.AddImageBox("Image"), -1);
    EXPECT_EQ(s.page.PropertyCount(), 3);
}

// The second, equal write must stay silent, which leaves one entry in the log. Row and column are
// -1 because the property is not a grid; the leading 0 is the property's index.
TEST(PropertyPageEvents, ACheckBoxRaisesOnlyWhenItsValueChanges)
{
    PageScene s;
    const int idx = s.page.AddCheckBox("Loop", false);
    std::vector<std::string> log;
    s.page.PropertyChanged.Subscribe([&](PropertyPage*, int p, int r, int c, const PropertyValue& v) {
        log.push_back(std::to_string(p) + " " + std::to_string(r) + " " + std::to_string(c) + " " +
                      PropertyValueTypeName(v) + (std::get<bool>(v) ? " true" : " false"));
    });
    s.page.SetPropertyValue(idx, true);
    s.page.SetPropertyValue(idx, true);
    EXPECT_EQ(log, std::vector<std::string>{"0 -1 -1 bool true"});
}

// With no label and no header, list row r covers y from r * rh to (r + 1) * rh. A click on the
// text selects the row without an event, so an owner who needs to know has to ask for the index; a
// click on the mark raises PropertyChanged with the row and column 0.
TEST(PropertyPageEvents, ClickingARadioListTextMovesTheMarkQuietlyAndTheMarkItselfRaises)
{
    PageScene s;
    const int idx = s.page.AddRadioButtonList(std::nullopt, kItems, 0, "", 3);
    s.page.Build();
    std::vector<std::string> log;
    s.page.PropertyChanged.Subscribe([&](PropertyPage*, int, int r, int c, const PropertyValue&) {
        log.push_back("changed " + std::to_string(r) + "," + std::to_string(c));
    });
    const Grid& grid = *s.page.GetControl<Grid>(idx);
    const int rh = grid.RowHeight();
    // The middle of the third row, well to the right of the mark.
    Click(s.window, Point(200, rh * 2 + rh / 2));
    EXPECT_EQ(s.page.GetRadioListSelectedIndex(idx), 2);
    EXPECT_TRUE(log.empty());
    // Half a row height from the left lands in the mark's column, on the second row.
    Click(s.window, Point(rh / 2, rh + rh / 2));
    EXPECT_EQ(s.page.GetSelectedIndex(idx), 1);
    EXPECT_EQ(log, std::vector<std::string>{"changed 1,0"});
    // Setting the mark's cell from code moves the selection too.
    s.page.UpdateGrid(idx, 0, 0, true);
    EXPECT_EQ(s.page.GetRadioListSelectedIndex(idx), 0);
}

// Entries read click type, property, row, column. The button row has no cell, hence -1 -1. One
// click on a grid cell's button gives two events for the same cell, type 3 and then type 0, and
// the order is part of the expectation.
TEST(PropertyPageEvents, ButtonsAndGridCellsReportTheirClicks)
{
    PageScene s;
    const int button = s.page.AddButton(std::nullopt, "Browse");
    const GridTable data{{std::string("a.wav")}, {std::string("b.wav")}};
    const int grid = s.page.AddGrid(std::nullopt, {ColumnDesc("File", 1.0f, ColumnType::Button)}, &data, 3, "",
                                    GridOptionsNoHeader);
    s.page.Build();
    std::vector<std::string> log;
    s.page.PropertyClicked.Subscribe([&](PropertyPage*, ClickType t, int p, int r, int c) {
        log.push_back(std::to_string(int(t)) + " " + std::to_string(p) + " " + std::to_string(r) + " " +
                      std::to_string(c));
    });
    const Control& b = *s.page.GetControl(button);
    Click(s.window, Point(b.Left() + 5, b.Top() + 5));
    const Grid& g = *s.page.GetControl<Grid>(grid);
    const int rh = g.RowHeight();
    // Half a row height in from the right edge hits the button inside the cell; the second term
    // picks the middle of row 1, as this grid has no header.
    Click(s.window, Point(g.Left() + g.Width() - rh / 2, g.Top() + rh + rh / 2));
    EXPECT_EQ(log, (std::vector<std::string>{"3 0 -1 -1", "3 1 1 0", "0 1 1 0"}));
}

// The two rows are not linked by any call here: the page itself passes the picked colour on to the
// text box's background. The expected colour is read back from the picker, so the test does not
// depend on which colour lies under the click.
TEST(PropertyPageEvents, APickedColourPreviewsInEveryColouredTextBox)
{
    PageScene s;
    const int box = s.page.AddColoredTextBox("swatch", Color(0xFFFFFFFFu));
    const int picker = s.page.AddColorPicker(Color(0xFF000000u));
    s.page.Build();
    const Control& p = *s.page.GetControl(picker);
    Click(s.window, Point(p.Left() + p.Width() / 3, p.Top() + p.Height() / 2));
    const Color picked = s.page.GetPropertyValue<Color>(picker);
    EXPECT_EQ(s.page.GetControl<TextBox>(box)->BackColor(), picked);
}

// Unlike a write through SetPropertyValue, which a drop-down ignores, setting the index changes
// the selection and raises the chosen text, not its number. Repeating the same index raises
// nothing.
TEST(PropertyPageEvents, ADropDownIndexSetByTheOwnerRaisesTheSelectedText)
{
    PageScene s;
    const int idx = s.page.AddDropDownList("Mode", kItems, std::string("Low"));
    std::vector<std::string> log;
    s.page.PropertyChanged.Subscribe([&](PropertyPage*, int p, int r, int c, const PropertyValue& v) {
        log.push_back(std::to_string(p) + " " + std::to_string(r) + " " + std::to_string(c) + " " +
                      std::get<std::string>(v));
    });
    s.page.SetDropDownListIndex(idx, 2);
    s.page.SetDropDownListIndex(idx, 2);
    EXPECT_EQ(log, std::vector<std::string>{"0 -1 -1 High"});
    EXPECT_EQ(s.page.GetSelectedIndex(idx), 2);
    // New items keep the selected index and not the selected text: index 2 was "High" and now
    // reads "C".
    s.page.UpdateDropDownListItems(idx, {"A", "B", "C", "D"});
    EXPECT_EQ(s.page.GetPropertyValue<std::string>(idx), "C");
}

// A check box list is stored as a grid with the tick in column 0 and the text in column 1, which
// is why cell (1, 1) answers "Two" after the rebuild.
TEST(PropertyPageRows, CheckBoxListsRebuildAndRowsEnableTheirLabels)
{
    PageScene s;
    const int list = s.page.AddCheckBoxList("Channels", kItems, nullptr, "", 3);
    EXPECT_FALSE(s.page.UpdateCheckBoxList(list, {"One", "Two"}, {false, true}));
    EXPECT_EQ(s.page.GetCheckBoxListValue(list), (std::vector<bool>{false, true}));
    EXPECT_EQ(s.page.GetPropertyValue<std::string>(list, 1, 1), "Two");
    // Items and ticks must be equally many; one item with two ticks is refused.
    EXPECT_THROW(s.page.UpdateCheckBoxList(list, {"One"}, {true, false}), std::invalid_argument);

    const int log = s.page.AddLogTextBox("Log");
    s.page.AppendText(log, "first");
    s.page.AppendText(log, "second");
    EXPECT_EQ(s.page.GetPropertyValue<std::string>(log), "first\nsecond");
    s.page.SetPropertyValue(log, std::string());
    EXPECT_EQ(s.page.GetPropertyValue<std::string>(log), "");

    s.page.SetPropertyEnabled(list, false);
    EXPECT_FALSE(s.page.GetLabel(list)->Enabled());
    EXPECT_FALSE(s.page.GetControl(list)->Enabled());
    EXPECT_EQ(s.page.GetPropertyIndexForControl(s.page.GetControl(log)), log);
    // A control that belongs to no row is answered with -1, not with an exception.
    EXPECT_EQ(s.page.GetPropertyIndexForControl(&s.host), -1);
    s.page.RemoveAllProperties();
    EXPECT_EQ(s.page.PropertyCount(), 0);
    EXPECT_TRUE(s.host.Controls().empty());
}

// The buttons have no group object; sharing the parent is what makes them exclude each other. Both
// are subscribed to, so the single logged 1 shows that b reports itself and that a, unchecked in
// passing, raises nothing.
TEST(RadioButton, CheckingOneUnchecksItsSiblingsAndACheckedOneStaysQuiet)
{
    FakeWindow window;
    TestRoot root(window);
    RadioButton a(window.Ctx(), "A", true, false), b(window.Ctx(), "B", false, false);
    root.AddControl(&a);
    root.AddControl(&b);
    std::vector<int> raised;
    for (RadioButton* r : {&a, &b})
        r->RadioChanged.Subscribe([&](RadioButton*, int index) { raised.push_back(index); });
    a.ToggleChecked();
    EXPECT_TRUE(raised.empty());
    b.ToggleChecked();
    EXPECT_FALSE(a.Checked());
    EXPECT_TRUE(b.Checked());
    EXPECT_EQ(raised, std::vector<int>{1});
    EXPECT_EQ(b.Height(), 24);
}

} // namespace
} // namespace ostra::testing
