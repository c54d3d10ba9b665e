/*
 * Checks dialogs built from property pages, both the single page form and the form with tabs.
 * Pages are filled and built first, and the tests then show the dialog and read back its size,
 * focus, visible page or result. The single page form takes its height from the page and can ask a
 * callback before accepting. The tabbed form gives its pages a shared area and moves focus when a
 * tab is chosen.
 */
#include <gtest/gtest.h>

#include "controls/DialogStackRoot.h"
#include "controls/ScrollContainer.h"
#include "controls/dialogs/MultiPropertyDialog.h"
#include "controls/dialogs/PropertyDialog.h"
#include "controls/dropdown/DropDown.h"
#include "controls/forms/PropertyPage.h"
#include "controls/text/TextBox.h"
#include "controls/widgets/Button.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"

namespace ostra::testing {
namespace {

struct SizeCase {
    float scale;
    int width;
    friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << "scale " << c.scale; }
};

class PropertyDialogSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PropertyDialogSize, IsScaledWideAndTakesThePageHeightOnShow)
{
    // The window is large enough to hold the dialog at scale 2, where it is 600 wide.
    FakeWindow window(GetParam().scale, Point(1600, 1200));
    DialogStackRoot root(window);
    PropertyDialog dialog(window, "Song", DialogDefault | DialogCanCancel, 300);
    EXPECT_EQ(dialog.Width(), GetParam().width);
    // Before it is shown the dialog is square; the page decides the height afterwards.
    EXPECT_EQ(dialog.Height(), GetParam().width);
    PropertyPage& page = dialog.Properties();
    page.AddTextBox("Name", "Song 1");
    page.AddNumericUpDown("Tempo", 120, 20, 400, 1);
    // The page must be built before the dialog is shown, since the height is taken from its
    // layout.
    page.Build();
    dialog.ShowDialogAsync();
    const ScrollContainer& host = dialog.PropertyContainer();
    EXPECT_EQ(host.Left(), dialog.Margin());
    EXPECT_EQ(host.Top(), dialog.TitleBarHeight() + dialog.Margin());
    EXPECT_EQ(host.Width(), GetParam().width - 2 * dialog.Margin());
    EXPECT_EQ(host.Height(), page.LayoutHeight());
    // There is no extra margin below the page, because the button row's height already includes
    // the space around the buttons.
    EXPECT_EQ(dialog.Height(), dialog.TitleBarHeight() + dialog.Margin() + page.LayoutHeight() +
                                   dialog.BottomButtonsHeight());
    EXPECT_EQ(dialog.CancelButton()->Bottom(), dialog.Height() - dialog.Margin());
}

// The width is 300 times the scale: 300 * 1.5 = 450.
INSTANTIATE_TEST_SUITE_P(Scales, PropertyDialogSize,
                         ::testing::Values(SizeCase{1.0f, 300}, SizeCase{1.5f, 450}, SizeCase{2.0f, 600}));

struct ValidatedScene {
    ValidatedScene() : root(window), dialog(window, "Export", DialogDefault | DialogCanCancel, 300)
    {
        dialog.Properties().AddTextBox("File", "");
        // Keeps the index that AddColorPicker returns, so a test can find the control again
        // through GetControl.
        picker = dialog.Properties().AddColorPicker(Color(0xFF000000u));
        dialog.Properties().Build();
        // The callbacks capture this, so the scene has to stay where it was built. They read valid
        // and asked at the time of the call, which lets a test change the answer while the dialog
        // is open.
        dialog.AddValidateProperties([this](PropertyPage&) {
            asked++;
            return valid;
        });
        dialog.ShowDialogAsync([this](DialogResult r) { result = r; });
        window.TickFrame(1.0f / 60.0f);
    }
    FakeWindow window;
    DialogStackRoot root;
    PropertyDialog dialog;
    int picker = 0;
    int asked = 0;
    // Starts as a refusal, so a close with OK while this is false shows that the answer was not
    // consulted.
    bool valid = false;
    DialogResult result = DialogResult::None;
};

TEST(PropertyDialog, OnlyTheAcceptClickAsksForValidation)
{
    ValidatedScene s;
    const Rectangle accept = s.dialog.AcceptButton()->WindowRectangle();
    Click(s.window, Point(accept.x + 5, accept.y + 5));
    EXPECT_EQ(s.asked, 1);
    // A refusal leaves the dialog open with no result, so the same button can be pressed again.
    EXPECT_EQ(s.result, DialogResult::None);
    s.valid = true;
    Click(s.window, Point(accept.x + 5, accept.y + 5));
    EXPECT_EQ(s.asked, 2);
    EXPECT_EQ(s.result, DialogResult::OK);

    // Needs a new scene because the first dialog has closed. Enter accepts without asking, even
    // though the answer would have been a refusal.
    ValidatedScene enter;
    TypeKey(enter.window, Keys::Enter);
    EXPECT_EQ(enter.asked, 0);
    EXPECT_EQ(enter.result, DialogResult::OK);
}

TEST(PropertyDialog, ADoubleClickOnTheColourPickerClosesWithOkUnasked)
{
    ValidatedScene s;
    const Rectangle r = s.dialog.Properties().GetControl(s.picker)->WindowRectangle();
    const Point p(r.x + r.width / 2, r.y + r.height / 2);
    Click(s.window, p);
    // A gap of 0.1 seconds on the same spot makes the two clicks a double click.
    s.window.now += 0.1;
    Click(s.window, p);
    EXPECT_EQ(s.asked, 0);
    EXPECT_EQ(s.result, DialogResult::OK);
}

// Three pages are added in the order 0, 1, 2, and the middle one is hidden afterwards. Hiding
// keeps its index, so Audio stays at 2.
struct MultiScene {
    MultiScene() : root(window), dialog(window, "Settings", DialogDefault | DialogCanCancel, 570, 150)
    {
        PropertyPage& general = dialog.AddPropertyPage("General", "");
        general.AddTextBox("Name", "a");
        general.AddCheckBox("Loop", true);
        general.Build();
        PropertyPage& hidden = dialog.AddPropertyPage("Hidden", "");
        hidden.AddCheckBox("Secret", true);
        hidden.Build();
        // The last argument starts a new section, which the layout test sees as an additional
        // margin above this tab.
        PropertyPage& audio = dialog.AddPropertyPage("Audio", "", true);
        audio.AddTextBox("Device", "default");
        audio.Build();
        dialog.SetPageVisible(1, false);
    }
    FakeWindow window;
    DialogStackRoot root;
    MultiPropertyDialog dialog;
};

TEST(MultiPropertyDialog, TabsStackBySectionAndPagesShareHalfTheWidthAtLeast)
{
    MultiScene s;
    s.dialog.ShowDialogAsync();
    const int m = s.dialog.Margin();
    const int top = s.dialog.TitleBarHeight() + m;
    const Button& general = *s.dialog.Tab(0).button;
    const Button& hidden = *s.dialog.Tab(1).button;
    const Button& audio = *s.dialog.Tab(2).button;
    EXPECT_EQ(general.Size(), Point(150, 32));
    EXPECT_EQ(Point(general.Left(), general.Top()), Point(m, top));
    EXPECT_FALSE(hidden.Visible());
    // The hidden tab takes no room: Audio follows one tab height of 32 and the section margin
    // after General.
    EXPECT_EQ(Point(audio.Left(), audio.Top()), Point(m, top + 32 + m));
    // Both visible tabs stand alone in their section, so they are the first and the last of it and
    // are rounded at both ends.
    EXPECT_TRUE(general.RoundedTop() && general.RoundedBottom());
    EXPECT_TRUE(audio.RoundedTop() && audio.RoundedBottom());

    // The hidden page is included: its container gets the same rectangle as the others even though
    // its tab is not shown.
    for (int i = 0; i < 3; i++) {
        const ScrollContainer& page = *s.dialog.Tab(i).container;
        EXPECT_EQ(page.Left(), 150 + 2 * m) << i;
        EXPECT_EQ(page.Top(), top) << i;
        // Three margins are taken off: left of the tabs, between tabs and page, and right of the
        // page.
        EXPECT_EQ(page.Width(), 570 - 150 - 3 * m) << i;
        // These short pages get the minimum of half the dialog width, 570 / 2 = 285.
        EXPECT_EQ(page.Height(), 570 / 2) << i;
    }
    EXPECT_EQ(s.dialog.Height(), top + 570 / 2 + s.dialog.BottomButtonsHeight());
}

TEST(MultiPropertyDialog, SelectingATabBoldsItShowsOnlyItsPageAndFocusesItsFirstControl)
{
    MultiScene s;
    // Set before showing, so the dialog must open on this page and not on the first one.
    s.dialog.SetInitialPageIndex(2);
    s.dialog.ShowDialogAsync();
    const Fonts& fonts = *s.window.Ctx().Fonts;
    EXPECT_EQ(s.dialog.SelectedIndex(), 2);
    EXPECT_EQ(s.dialog.Tab(2).button->GetFontInternal(), fonts.FontMediumBold);
    EXPECT_EQ(s.dialog.Tab(0).button->GetFontInternal(), fonts.FontMedium);
    EXPECT_FALSE(s.dialog.Tab(0).container->Visible());
    EXPECT_TRUE(s.dialog.Tab(2).container->Visible());
    // Focus goes to the first control of the chosen page, so typing works without another click.
    EXPECT_EQ(Container::FocusedControl(), s.dialog.GetPropertyPage(2).GetControl(0));

    const Rectangle tab = s.dialog.Tab(0).button->WindowRectangle();
    Click(s.window, Point(tab.x + 5, tab.y + 5));
    EXPECT_EQ(s.dialog.SelectedIndex(), 0);
    EXPECT_TRUE(s.dialog.Tab(0).container->Visible());
    EXPECT_FALSE(s.dialog.Tab(2).container->Visible());
    EXPECT_EQ(Container::FocusedControl(), s.dialog.GetPropertyPage(0).GetControl(0));
    // Valid indices are 0 to 2, so 3 and -1 are the nearest values outside on either side.
    EXPECT_THROW(s.dialog.GetPropertyPage(3), std::out_of_range);
    EXPECT_THROW(s.dialog.SetPageVisible(-1, true), std::out_of_range);
}

TEST(MultiPropertyDialog, ATallPageSetsTheHeightAndAScrollHeightCapsIt)
{
    FakeWindow window;
    DialogStackRoot root(window);
    MultiPropertyDialog dialog(window, "Settings", DialogDefault | DialogCanCancel, 400, 100);
    PropertyPage& tall = dialog.AddPropertyPage("Tall", "");
    for (int i = 0; i < 20; i++)
        tall.AddCheckBox("Row " + std::to_string(i), false);
    tall.Build();
    // The last argument, 250, limits the height this page asks for, and its 40 rows scroll within
    // it.
    PropertyPage& scrolled = dialog.AddPropertyPage("Scrolled", "", false, 250);
    for (int i = 0; i < 40; i++)
        scrolled.AddCheckBox("Row " + std::to_string(i), false);
    scrolled.Build();
    dialog.ShowDialogAsync();
    // Guards the checks below: the unscrolled page must exceed both the minimum of 400 / 2 = 200
    // and the limit of 250, so that it alone sets the height.
    EXPECT_GT(tall.LayoutHeight(), 250);
    // The shared page area is one pixel taller than the tallest layout.
    EXPECT_EQ(dialog.Tab(0).container->Height(), tall.LayoutHeight() + 1);
    EXPECT_EQ(dialog.Tab(1).container->VirtualSizeY(), scrolled.LayoutHeight());
    // A page without a scroll height has a virtual size of zero, while the scrolled one reports
    // its full layout height.
    EXPECT_EQ(dialog.Tab(0).container->VirtualSizeY(), 0);
}


// The settings dialog's pages open on a drop-down, focused when shown.
struct DropDownPageScene {
    DropDownPageScene() : root(window), dialog(window, "Settings", DialogDefault | DialogCanCancel, 570, 150)
    {
        PropertyPage& page = dialog.AddPropertyPage("Audio", "");
        page.AddDropDownList("Device", {"default", "null", "pulse"}, "default");
        page.Build();
        dialog.ShowDialogAsync([this](DialogResult r) { result = r; });
        window.TickFrame(1.0f / 60.0f);
        // The cast gives null if the first control is not a drop-down, so the test asserts on the
        // pointer before using it.
        dropDown = dynamic_cast<DropDown*>(dialog.GetPropertyPage(0).GetControl(0));
    }
    FakeWindow window;
    DialogStackRoot root;
    MultiPropertyDialog dialog;
    DropDown* dropDown = nullptr;
    DialogResult result = DialogResult::None;
};

TEST(MultiPropertyDialog, EscapeOnAFocusedDropDownClosesAnOpenListElseCancelsTheDialog)
{
    DropDownPageScene s;
    ASSERT_NE(s.dropDown, nullptr);
    ASSERT_EQ(Container::FocusedControl(), s.dropDown);
    const Rectangle r = s.dropDown->WindowRectangle();
    Click(s.window, Point(r.x + 5, r.y + 5));
    ASSERT_TRUE(s.dropDown->ListOpened());

    // The open list takes this Escape: the list closes while the dialog stays on the stack without
    // a result.
    TypeKey(s.window, Keys::Escape);
    EXPECT_FALSE(s.dropDown->ListOpened());
    EXPECT_EQ(s.result, DialogResult::None);
    EXPECT_TRUE(s.root.IsOnDialogStack(&s.dialog));

    // Focus is set explicitly so that the second Escape goes to the drop-down with its list
    // closed, whatever focus the closing list left behind.
    s.dropDown->GrabKeyboardFocus();
    ASSERT_EQ(Container::FocusedControl(), s.dropDown);
    TypeKey(s.window, Keys::Escape);
    EXPECT_EQ(s.result, DialogResult::Cancel);
    EXPECT_FALSE(s.root.IsOnDialogStack(&s.dialog));
}

} // namespace
} // namespace ostra::testing
