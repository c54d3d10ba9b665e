/*
 * Builds a dialog with tab buttons on the left and one scrollable property page per tab on the
 * right. AddPropertyPage creates the button, container and page, and the caller fills the page it
 * gets back. Sizes are settled when the dialog is shown: OnShowDialog lays out the tabs, fits the
 * dialog to the tallest visible page, lets the base place it and then selects the initial page.
 * After that, a click on a tab goes through SetSelectedTab, which shows one page and hides the
 * others.
 */
#include "controls/dialogs/MultiPropertyDialog.h"

#include <algorithm>
#include <stdexcept>

#include "controls/PanelContainer.h"
#include "controls/ScrollContainer.h"
#include "controls/forms/PropertyPage.h"
#include "controls/widgets/Button.h"
#include "render/DpiScaling.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

MultiPropertyDialog::MultiPropertyDialog(ControlWindow& win, const std::string& title, DialogFlags flags, int width,
                                         int tabsWidth)
    : WindowDialog(win, title, flags), tabsSizeX(Dpi().ScaleForFont(float(tabsWidth))),
      tabsSizeY(Dpi().ScaleForFont(32))
{
    // The dialog starts as a square; UpdateTabLayout replaces the height once the pages are known.
    const int w = std::max(1, Dpi().ScaleForWindow(float(width)));
    Resize(w, w);
    InitControls();
}

MultiPropertyDialog::~MultiPropertyDialog() = default;

MultiPropertyDialog::PropertyPageTab& MultiPropertyDialog::TabAt(int idx)
{
    if (idx < 0 || idx >= TabCount())
        throw std::out_of_range("page " + std::to_string(idx) + " is outside the " + std::to_string(TabCount()) +
                                " tabs");
    return tabs[size_t(idx)];
}

PropertyPage& MultiPropertyDialog::AddPropertyPage(const std::string& text, const std::string& image,
                                                   bool newSection, int scroll)
{
    PropertyPageTab tab;
    auto container = std::make_unique<ScrollContainer>(Context());
    container->SetClearFocusOnScroll(true);

    auto button = std::make_unique<Button>(Context(), "", text);
    button->SetBorderColor(Color(0u));
    button->SetBackgroundColor(Theme::DarkGreyColor3);
    button->SetTransparent(false);
    button->Resize(tabsSizeX, tabsSizeY);
    // The tab is looked up by its button at the time of the click, so the handler depends on no
    // stored index.
    button->Click.Subscribe([this](Control* sender) {
        for (size_t i = 0; i < tabs.size(); i++)
            if (tabs[i].button == sender) {
                SetSelectedTab(int(i));
                return;
            }
    });
    tab.button = AddOwnedControl(std::move(button));
    tab.image = image;
    tab.scrollHeight = Dpi().ScaleForWindow(float(scroll));
    tab.newSection = newSection;

    // The three margins lie left of the tabs, between tabs and page, and right of the page.
    const int pageWidth = width - tabsSizeX - 3 * margin;
    // The page takes the container's address before ownership is handed over below; the move
    // doesn't change that address.
    tab.properties = std::make_unique<PropertyPage>(container.get(),
                                                    pageWidth - container->ScrollBarSizeExpanded() - 3);
    // The height of 100 is provisional, as UpdateTabLayout sets the real one.
    container->Move(tabsSizeX + 2 * margin, margin + headerContainer->Bottom(), pageWidth, 100);
    tab.container = AddOwnedControl(std::move(container));
    tabs.push_back(std::move(tab));
    // The page is held by its own pointer, so this reference stays valid when more tabs are added.
    return *tabs.back().properties;
}

PropertyPage& MultiPropertyDialog::GetPropertyPage(int idx) { return *TabAt(idx).properties; }

// Just records the choice; buttons and heights follow at the next UpdateTabLayout.
void MultiPropertyDialog::SetPageVisible(int idx, bool visible) { TabAt(idx).visible = visible; }

// Buttons stack down the left; a tab that opens a section after an earlier
// visible tab starts one margin lower, and each group rounds only its ends.
void MultiPropertyDialog::LayOutTabButtons(int& pageHeight)
{
    int y = margin + headerContainer->Bottom();
    PropertyPageTab* previous = nullptr;
    pageHeight = 0;
    for (PropertyPageTab& tab : tabs) {
        Button& button = *tab.button;
        button.SetVisible(tab.visible);
        // The first visible tab starts a group even without newSection, as nothing precedes it.
        const bool startsGroup = tab.newSection || previous == nullptr;
        button.SetRoundedTop(startsGroup);
        button.SetRoundedBottom(false);
        if (startsGroup && previous)
            previous->button->SetRoundedBottom(true);
        if (!tab.visible)
            continue;
        // With a margin of 8, a button height of 32 and a first button at y 38, the second goes to
        // 70; if it opens a section, it goes to 78.
        if (previous && startsGroup)
            y += margin;
        button.SetImageName(tab.image);
        button.SetImageScale(1.0f);
        button.Move(margin, y);
        // A fixed scroll height replaces the page's own height, so a long page scrolls instead of
        // stretching the dialog. Hidden tabs are skipped above and don't count.
        pageHeight =
            std::max(pageHeight, tab.scrollHeight > 0 ? tab.scrollHeight : tab.properties->LayoutHeight());
        previous = &tab;
        y += button.Height();
    }
    // The loop closes a group when the next one starts, so the last group is closed here.
    if (previous)
        previous->button->SetRoundedBottom(true);
}

void MultiPropertyDialog::UpdateTabLayout()
{
    int pageHeight = 0;
    LayOutTabButtons(pageHeight);
    // Pages are at least half as high as the dialog is wide: at width 600, a page of 200 gets 300
    // and one of 400 gets 401.
    const int h = std::max(1, std::max(pageHeight + 1, width / 2));
    for (PropertyPageTab& tab : tabs) {
        ScrollContainer& c = *tab.container;
        c.Resize(c.Width(), h);
        c.SetVirtualSizeY(tab.scrollHeight > 0 ? tab.properties->LayoutHeight() : 0);
        c.SetScrollY(c.ScrollY());
    }
    // All containers were just given the same height, so the first one stands for the rest.
    if (!tabs.empty())
        Resize(width, tabs.front().container->Bottom() + bottomButtonsSize);
}

// An index outside the tabs hides every page and leaves the focus alone; unlike TabAt, it doesn't
// throw.
void MultiPropertyDialog::SetSelectedTab(int idx)
{
    selectedIndex = idx;
    for (size_t i = 0; i < tabs.size(); i++) {
        const bool selected = int(i) == idx;
        tabs[i].button->SetFont(selected ? GetFonts().FontMediumBold : GetFonts().FontMedium);
        tabs[i].container->SetVisible(selected);
    }
    if (idx >= 0 && idx < TabCount())
        FocusFirstControlOf(*tabs[size_t(idx)].container);
}

void MultiPropertyDialog::FocusFirstControlOf(ScrollContainer& page)
{
    // The old focus may be on a page that was just hidden. If the new page has nothing to focus,
    // the focus stays empty.
    SetFocusedControl(nullptr, false);
    bool foundCurrent = false;
    Control* first = nullptr;
    Control* next = nullptr;
    RecurseFocusToNextControl(&page, foundCurrent, first, next);
    if (first)
        SetFocusedControl(first, true);
}

// The page is selected after the base placement, whose own focus search
// would otherwise move the focus off the selected page.
void MultiPropertyDialog::OnShowDialog()
{
    // The layout must come first, because placing the dialog depends on its final size.
    UpdateTabLayout();
    WindowDialog::OnShowDialog();
    SetSelectedTab(initialPageIndex);
}

} // namespace ostra
