/*
 * Shows a picker of large buttons on tabbed pages and turns the chosen button into either an
 * existing instrument or the type name of a generator or effect. The constructor builds the pages,
 * then lays them out, then shows one; the instrument page, if there is one, must come first
 * because other code takes it to be page 0. A click only marks a button as selected. The result is
 * read from that mark when the dialog closes with OK, by way of the button's page and position.
 */
#include "app/picker/GeneratorEffectDialog.h"

#include <algorithm>

#include "app/picker/KeptDialogs.h"
#include "controls/ScrollContainer.h"
#include "controls/layouts/LinearLayout.h"
#include "controls/widgets/Button.h"
#include "controls/widgets/LargeButton.h"
#include "model/instruments/EffectType.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "render/DpiScaling.h"
#include "render/Theme.h"

namespace ostra {

// Pairs each text key with the address of the string that holds it. A new text needs its entry
// here as well as its member.
const LocalizedTexts GeneratorEffectDialog::Texts(
    "GeneratorEffectDialog", {
                                 {"NewChannel", &NewChannel},
                                 {"NewChannelWithExistingInstruments", &NewChannelWithExistingInstruments},
                                 {"NewInstrument", &NewInstrument},
                                 {"NewGenerator", &NewGenerator},
                                 {"NewEffect", &NewEffect},
                                 {"ChangeInstrument", &ChangeInstrument},
                                 {"ExistingInstrumentCategory", &ExistingInstrumentCategory},
                                 {"EmptyInstrumentLabel", &EmptyInstrumentLabel},
                                 {"CreateLabel", &CreateLabel},
                                 {"ChangeLabel", &ChangeLabel},
                             });

namespace {

// One table serves both: the generator kinds or the effect kinds.
struct KindTable {
    // Length of the arrays indexed by kind: names, icons, categories, localized names and
    // descriptions.
    int count;
    const HashName* names;
    const char* const* icons;
    // The value for a kind is an index into the two category arrays below, which are not bounded
    // by count.
    const int32_t* categories;
    const LocalizedString* localizedNames;
    const LocalizedString* localizedDescriptions;
    const LocalizedString* categoryNames;
    const char* const* categoryIcons;
};

// The initialisers are positional and must follow the order of the fields. Only pointers to the
// static tables are copied.
KindTable TableFor(bool effects)
{
    if (effects)
        return {EffectType::Count,           EffectType::Names,
                EffectType::IconNames,       EffectType::Categories,
                EffectType::LocalizedNames,  EffectType::LocalizedDescriptions,
                EffectType::LocalizedCategoryNames, EffectType::CategoryIcons};
    return {GeneratorType::Count,          GeneratorType::Names,
            GeneratorType::IconNames,      GeneratorType::Categories,
            GeneratorType::LocalizedNames, GeneratorType::LocalizedDescriptions,
            GeneratorType::LocalizedCategoryNames, GeneratorType::CategoryIcons};
}

// Joins the localized names of the instrument's generators: two known ones with an unknown one
// between them give "A, B". The result is empty if there are none, and the instrument page then
// shows its own label for that.
std::string GeneratorNames(const Instrument& instrument)
{
    std::string names;
    for (const auto& generator : instrument.Generators()) {
        const int index = GeneratorType::GetIndexForName(generator->TypeName());
        // A type name missing from the table has index -1 and must not reach the array below.
        if (index < 0)
            continue;
        if (!names.empty())
            names += ", ";
        names += GeneratorType::LocalizedNames[index].Value();
    }
    return names;
}

} // namespace

// Ownership passes to the keeper; the caller gets a plain pointer and must not delete it.
GeneratorEffectDialog* GeneratorEffectDialog::Create(ControlWindow& win, GeneratorEffectMode mode, Project* project,
                                                     Instrument* instrument)
{
    return KeptDialogs::Keep(std::make_unique<GeneratorEffectDialog>(win, mode, project, instrument));
}

// Runs while the base class is still being constructed, so it must not use any state of the
// dialog.
std::string GeneratorEffectDialog::ModeTitle(GeneratorEffectMode mode)
{
    switch (mode) {
    case GeneratorEffectMode::NewChannel:
        return NewChannel;
    case GeneratorEffectMode::NewChannelWithExistingInstruments:
        return NewChannelWithExistingInstruments;
    case GeneratorEffectMode::NewInstrument:
        return NewInstrument;
    case GeneratorEffectMode::NewGenerator:
        return NewGenerator;
    case GeneratorEffectMode::NewEffect:
        return NewEffect;
    case GeneratorEffectMode::ChangeInstrument:
        return ChangeInstrument;
    }
    return {};
}

GeneratorEffectDialog::GeneratorEffectDialog(ControlWindow& win, GeneratorEffectMode mode, Project* proj,
                                             Instrument* instrument)
    : WindowDialog(win, ModeTitle(mode), DialogDefaultLargeDialog | DialogAcceptSecondPageOnly)
{
    // The width must be set before the layout, which computes the page area from it and changes
    // only the height.
    SetInitialSize(Dpi().ScaleForWindow(float(DialogWidth)));
    InitControls();
    const bool withInstruments = mode == GeneratorEffectMode::NewChannelWithExistingInstruments ||
                                 mode == GeneratorEffectMode::ChangeInstrument;
    // With no project or no instruments the page is left out and the project member stays null,
    // which later tells that page 0 holds kinds.
    if (withInstruments && proj && !proj->Instruments().empty())
        BuildExistingInstrumentsPage(*proj, instrument);
    BuildKindPages(mode == GeneratorEffectMode::NewEffect);
    LayOutPages();
    if (buttonAccept) {
        buttonAccept->SetText(mode == GeneratorEffectMode::ChangeInstrument ? ChangeLabel : CreateLabel);
        // Hidden until a button is clicked, even when the current instrument is already marked.
        buttonAccept->SetVisible(false);
    }
    // Tests the member, not the parameter: it is set only if the instrument page was built. A new
    // channel then opens on page 1, the first kind page, while changing an instrument opens on the
    // instruments.
    ShowPage(mode == GeneratorEffectMode::NewChannelWithExistingInstruments && project ? 1 : 0);
}

GeneratorEffectDialog::~GeneratorEffectDialog() = default;

// Adds a tab button and a scroll area with a vertical list in it. The returned reference holds
// only until the next call, since growing the vector can move the pages.
GeneratorEffectDialog::Page& GeneratorEffectDialog::AddPage(const std::string& title, const std::string& image,
                                                           bool startsSection, int scrollHeight)
{
    Page page;
    page.title = title;
    page.image = image;
    page.startsSection = startsSection;
    page.scrollHeight = scrollHeight;
    const int index = int(pages.size());
    page.tab = AddOwnedControl(std::make_unique<Button>(Context(), image, title));
    page.tab->SetEllipsis(true);
    // Captures the index, not the address of the page, which would dangle once the vector grows.
    page.tab->Click.Subscribe([this, index](Control*) { ShowPage(index); });
    page.scroll = AddOwnedControl(std::make_unique<ScrollContainer>(Context()));
    page.list = page.scroll->AddOwnedControl(
        std::make_unique<LinearLayout>(Context(), true, GetTheme().MarginSmall));
    pages.push_back(std::move(page));
    return pages.back();
}

// Appends a button to a page. Its position in the page is fixed here and captured by the handlers,
// so buttons must not be reordered or removed afterwards.
void GeneratorEffectDialog::AddButton(int page, const std::string& image, const std::string& title,
                                      const std::string& description, Color fore)
{
    Page& p = pages[size_t(page)];
    const int index = int(p.buttons.size());
    auto button = std::make_unique<LargeButton>(Context(), image, title, &description, fore, Theme::DarkGreyColor3);
    button->Click.Subscribe([this, page, index](Control*) { Page_PropertyClicked(page, index); });
    const auto wantsClose = [this, page, index](Control*, PointerEventArgs&) { Page_PropertyWantsClose(page, index); };
    button->DoubleClick.Subscribe(wantsClose);
    // Both double-click events lead to the same handler, which selects and accepts in one go.
    button->ContainerDoubleClickNotify.Subscribe(wantsClose);
    p.buttons.push_back(p.list->AddOwnedControl(std::move(button)));
    p.descriptions.push_back(description);
}

// Must run before any other page is added, as it addresses its page as 0. Buttons follow the
// project's instrument order with none skipped, because the result is looked up by position.
void GeneratorEffectDialog::BuildExistingInstrumentsPage(Project& proj, Instrument* selected)
{
    AddPage(ExistingInstrumentCategory, "Link", false, InstrumentPageHeight);
    for (const auto& instrument : proj.Instruments()) {
        const std::string names = GeneratorNames(*instrument);
        AddButton(0, instrument->LargeIconName(), instrument->Name(), names.empty() ? EmptyInstrumentLabel.Value() : names,
                  instrument->GetColor());
        if (instrument.get() == selected)
            pages[0].buttons.back()->SetSelected(true);
    }
    // Marks page 0 as the instrument page for the constructor and StoreResult.
    project = &proj;
}

// Makes one page per category. Kinds with categories 2, 0, 2, 1 give the category order 2, 0, 1
// and the groups {0, 2}, {1} and {3}.
void GeneratorEffectDialog::BuildKindPages(bool effects)
{
    const KindTable table = TableFor(effects);
    // Categories in the order their first kind appears; kinds in table order.
    std::vector<std::vector<int>> groups;
    // Runs parallel to groups: entry g is the category of group g.
    std::vector<int> groupCategory;
    for (int kind = 0; kind < table.count; kind++) {
        const int category = table.categories[kind];
        auto found = std::find(groupCategory.begin(), groupCategory.end(), category);
        if (found == groupCategory.end()) {
            groupCategory.push_back(category);
            groups.emplace_back();
            // The insertion may have invalidated the iterator, so it is taken again at the new
            // last entry.
            found = groupCategory.end() - 1;
        }
        groups[size_t(found - groupCategory.begin())].push_back(kind);
    }
    bool first = true;
    for (size_t g = 0; g < groups.size(); g++) {
        if (groups[g].empty())
            continue;
        const int category = groupCategory[g];
        AddPage(table.categoryNames[category], table.categoryIcons[category], first, KindPageHeight);
        // Only the first kind page starts a section. Below the instrument page it gets a gap; as
        // the very first tab it gets none.
        first = false;
        const int page = int(pages.size()) - 1;
        for (const int kind : groups[g]) {
            // The key must be made before the button is added: the current button count is the
            // position the new button will get. The order is button, then page, as in StoreResult.
            pageIndexToType[ButtonKey(int(pages.back().buttons.size()), page)] = table.names[kind];
            AddButton(page, std::string(table.icons[kind]) + "_Large", table.localizedNames[kind],
                      table.localizedDescriptions[kind], Theme::LightGreyColor1);
        }
    }
}

// Places the tabs in a left column and all scroll areas on the same spot to its right, then fits
// the dialog's height. With a margin of 8, a tab width of 160 and a dialog width of 700, the area
// starts at 176 and is 516 wide.
void GeneratorEffectDialog::LayOutPages()
{
    const int m = Margin();
    const int tabWidth = Dpi().ScaleForWindow(float(TabColumnWidth));
    const int tabHeight = Dpi().ScaleForWindow(24.0f);
    const int top = TitleBarHeight() + m;
    int pageHeight = 0;
    // All pages take the height of the tallest, so the dialog keeps its size when the page
    // changes.
    for (const Page& page : pages)
        pageHeight = std::max(pageHeight, Dpi().ScaleForWindow(float(page.scrollHeight)));
    const int areaX = m + tabWidth + m;
    const int areaWidth = std::max(1, width - areaX - m);
    int tabY = top;
    for (Page& page : pages) {
        // A section starts after a gap.
        if (page.startsSection && &page != &pages.front())
            tabY += m;
        page.tab->Move(m, tabY, tabWidth, tabHeight);
        tabY += tabHeight + GetTheme().MarginSmall;
        page.scroll->Move(areaX, top, areaWidth, pageHeight);
        // Leaves room for the scroll bar at its expanded width, so it does not cover the buttons.
        const int listWidth = std::max(1, areaWidth - page.scroll->ScrollBarSizeExpanded() - 2);
        page.list->Move(0, 0, listWidth, 1);
        for (LargeButton* button : page.buttons)
            button->Resize(listWidth, button->Height());
        // Comes after the buttons have their final width and before the list's height is read as
        // the scroll range.
        page.list->RepositionControls();
        page.scroll->SetVirtualSizeY(page.list->Height());
    }
    Resize(width, top + pageHeight + BottomButtonsHeight());
    // The bottom buttons are placed again because the height has just changed.
    UpdateButtonPositions();
}

// Makes one scroll area visible and highlights its tab; an index out of range changes nothing. The
// selection is left alone, so a button marked on a now hidden page still counts as the choice.
void GeneratorEffectDialog::ShowPage(int page)
{
    if (page < 0 || page >= PageCount())
        return;
    currentPage = page;
    for (size_t i = 0; i < pages.size(); i++) {
        const bool shown = int(i) == page;
        pages[i].scroll->SetVisible(shown);
        pages[i].tab->SetTransparent(false);
        pages[i].tab->SetBackgroundColor(shown ? Theme::MediumGreyColor1 : Theme::DarkGreyColor3);
    }
    MarkDirty();
}

// Clears the mark on every other button of every page, so at most one stays selected, which
// StoreResult relies on.
void GeneratorEffectDialog::Page_PropertyClicked(int page, int propIdx)
{
    for (size_t p = 0; p < pages.size(); p++)
        for (size_t b = 0; b < pages[p].buttons.size(); b++)
            pages[p].buttons[b]->SetSelected(int(p) == page && int(b) == propIdx);
    if (buttonAccept)
        buttonAccept->SetVisible(true);
}

void GeneratorEffectDialog::Page_PropertyWantsClose(int page, int propIdx)
{
    // The button is selected first because closing with OK reads the result from the selection.
    Page_PropertyClicked(page, propIdx);
    Close(DialogResult::OK);
}

// Finds the selected button and stores what it stands for; with none selected, the result fields
// are left as they were.
void GeneratorEffectDialog::StoreResult()
{
    for (size_t p = 0; p < pages.size(); p++)
        for (size_t b = 0; b < pages[p].buttons.size(); b++) {
            if (!pages[p].buttons[b]->Selected())
                continue;
            // With an instrument page, button 1 of page 0 means the project's instrument 1, so the
            // instrument list must not change while the dialog is open. Without one, page 0 is
            // looked up as kinds like the rest.
            if (project && p == 0) {
                selectedInstrument = project->Instruments()[b].get();
            } else {
                const auto found = pageIndexToType.find(ButtonKey(int(b), int(p)));
                selectedTypeName = found == pageIndexToType.end() ? HashName() : found->second;
            }
            return;
        }
}

// Nothing is chosen until a button is: Enter on a fresh picker does not
// accept an empty choice.
void GeneratorEffectDialog::Close(DialogResult res)
{
    if (res == DialogResult::OK) {
        StoreResult();
        // Returning here skips the base class, so the dialog stays open. Other results skip this
        // test and close without storing anything.
        if (!selectedInstrument && selectedTypeName.IsEmpty())
            return;
    }
    WindowDialog::Close(res);
}

} // namespace ostra
