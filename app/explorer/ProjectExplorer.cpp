/*
 * Shows one model object at a time as a rebuilt stack of controls. The StartEdit methods set
 * objectType and objectId, then RecreateControls turns the ExplorerView built from them into
 * headers, accordion rows and parameter panels. Row events lead back to navigation, to the
 * commands or to a reorder, and these end in another rebuild or a model change. Expansion state is
 * kept by id outside the controls, so it survives a rebuild. Replaced controls are parked in
 * retiredControls until Tick, because the event that caused the rebuild may still be running in
 * one of them.
 */
#include "app/explorer/ProjectExplorer.h"

#include <algorithm>
#include <cmath>

#include "app/OstraStudio.h"
#include "app/explorer/NavigationBar.h"
#include "app/explorer/ProjectExplorerCommands.h"
#include "app/panels/ParameterProviderPanel.h"
#include "app/panels/StudioPanelServices.h"
#include "controls/accordion/AccordionButton.h"
#include "controls/accordion/AccordionExpandablePanel.h"
#include "controls/accordion/AccordionVerticalLayout.h"
#include "controls/widgets/Label.h"
#include "model/instruments/Effect.h"
#include "model/instruments/Generator.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/samples/Sample.h"
#include "model/song/Channel.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Song.h"
#include "render/ClipRegion.h"
#include "render/DpiScaling.h"
#include "render/Theme.h"

namespace ostra {

// The margin follows the window scale and the header height follows the font scale: a window scale
// of 1.5 gives a margin of 6, and a font scale of 1.25 gives headers of 25.
ProjectExplorer::ProjectExplorer(const ControlContext& ctx)
    : ProjectExplorerPane(ctx), margin(int32_t(std::lround(4.0f * ctx.Dpi->Window()))),
      labelSizeY(int32_t(std::lround(20.0f * ctx.Dpi->Font())))
{
    SetIsMainEditor(true);
    SetManagesKeyboardFocus(true);
    BeginLayout(1000, 1000);
    navigationBar = std::make_unique<NavigationBar>(ctx);
    navigationBar->SetAnchor(AnchorTopAndSides);
    mainVerticalLayout = std::make_unique<LinearLayout>(ctx, true, margin);
    mainVerticalLayout->Move(0, 0, std::max(1, width), 100);
    mainVerticalLayout->SetAnchor(AnchorTopAndSides);
    mainVerticalLayout->AddControl(navigationBar.get());
    mainVerticalLayout->SetMargins(margin, scrollbarSizeExpanded + 2, margin, margin);
    // The layout's height depends on its rows, so its resize event drives the scrollable height,
    // also when a row expands or collapses between rebuilds.
    mainVerticalLayout->Resized.Subscribe([this](Control*, ResizeEventArgs&) { UpdateVirtualHeight(); });
    AddControl(mainVerticalLayout.get());
    EndLayout(false);
    RequestTickEnabled(true);
}

ProjectExplorer::~ProjectExplorer()
{
    // In a destructor this call runs this class's own version, even if a derived class overrides
    // it. It drops the event subscriptions, whose lambdas hold this object's pointer.
    OnRemovingFromWindow();
    // The layouts were given plain pointers to controls owned by the unique_ptr members, so they
    // must let go of them before those members are destroyed.
    mainVerticalLayout->RemoveAllControls();
    RemoveAllControls();
}

OstraStudio* ProjectExplorer::Studio() const { return OstraStudio::StaticInstance; }

ProjectExplorerCommands& ProjectExplorer::Commands()
{
    // Created on first use, which needs a running application because Studio() is dereferenced
    // here.
    if (!commands)
        commands = std::make_unique<ProjectExplorerCommands>(*Studio(), *this);
    return *commands;
}

ParameterPanelServices& ProjectExplorer::PanelServices()
{
    if (!panelServices)
        panelServices = std::make_unique<StudioPanelServices>(*Studio());
    return *panelServices;
}

void ProjectExplorer::UpdateVirtualHeight()
{
    // The scrollable height ends one margin below the layout: top 0, height 300 and margin 4 give
    // 304.
    SetVirtualSizeY(mainVerticalLayout->Top() + mainVerticalLayout->Height() + margin);
    SetScrollY(ScrollY());
}

void ProjectExplorer::ResetControls()
{
    // Only the layout's links to the controls are cut here. The controls themselves stay alive in
    // retiredControls, and the navigation bar is kept and put back as the first entry.
    mainVerticalLayout->RemoveAllControls();
    for (auto& control : viewControls)
        retiredControls.push_back(std::move(control));
    viewControls.clear();
    mainVerticalLayout->AddControl(navigationBar.get());
}

void ProjectExplorer::RecreateControls(bool restoreScroll, const void* objectToShow)
{
    OstraStudio* app = Studio();
    if (!app || !app->Project())
        return;
    // Catches up on the subscriptions when the pane joined its window before the application
    // existed.
    if (!subscribedApp && ParentWindow())
        OnAddedToWindow();
    // Must be read before the rows go: emptying the layout can resize it, and UpdateVirtualHeight
    // then writes the scroll position again.
    const int scroll = ScrollY();
    ResetControls();
    const ExplorerView view = ExplorerView::Build(*app->Project(), objectType, objectId);
    // A shown object that is gone leaves the project view.
    objectType = view.type;
    objectId = view.id;
    // Comes after the type and id are settled, because the bar builds its links from these two
    // fields.
    UpdateNavigationBar();
    mainVerticalLayout->SuspendLayout();
    for (const ExplorerSection& section : view.sections)
        BuildSection(section);
    mainVerticalLayout->ResumeLayout();
    // The full height has to be known before the old scroll position is put back or a row is
    // brought into view.
    UpdateVirtualHeight();
    if (restoreScroll)
        SetScrollY(scroll);
    // Rows carry their model object as user data, so the object's address finds its row. Nothing
    // is shown if the view has no such row.
    if (objectToShow)
        if (Control* shown = FindControlByUserData(objectToShow, true)) {
            EnsureControlVisible(shown);
            if (auto* button = dynamic_cast<AccordionButton*>(shown))
                button->Blink();
        }
    MarkDirty();
}

// Adds a header label and an accordion list to the main layout. viewControls owns both, and the
// main layout gets plain pointers, so a control must stay in viewControls for as long as it is in
// the layout.
void ProjectExplorer::BuildSection(const ExplorerSection& section)
{
    auto header = std::make_unique<Label>(Context(), section.header);
    header->SetAnchor(AnchorTopAndSides);
    header->SetUsesColorTags(section.colorTags);
    header->Resize(std::max(1, mainVerticalLayout->Width()), std::max(1, labelSizeY));
    mainVerticalLayout->AddControl(header.get());
    viewControls.push_back(std::move(header));

    auto list = std::make_unique<AccordionVerticalLayout>(Context(), GetTheme().MarginSmallest);
    list->SetAnchor(AnchorTopAndSides);
    list->Resize(std::max(1, mainVerticalLayout->Width()), 1);
    list->SetClipRegionEnabled(true);
    list->SetClipRegionRoundedCorners(GetTheme().CornerRadius, RoundedRectangleSides::AllSides,
                                      RoundedCornerColors(Theme::MediumGreyColor2), RoundedClipRegionOption::None);
    // Taken before the unique_ptr is moved into viewControls, after which list is null.
    AccordionVerticalLayout& layout = *list;
    mainVerticalLayout->AddControl(list.get());
    viewControls.push_back(std::move(list));
    layout.SuspendLayout();
    for (const ExplorerRow& row : section.rows)
        CreateRow(layout, section, row);
    layout.ResumeLayout();
}

AccordionButton* ProjectExplorer::CreateRow(AccordionVerticalLayout& list, const ExplorerSection& section,
                                            const ExplorerRow& row)
{
    const bool expandable = row.style == ExplorerRowStyle::Expand;
    // A row's open state comes from expandedMap through IsExpanded, so a rebuilt row opens as it
    // was left. A row without a controller starts closed.
    const bool expanded = expandable && row.controller && IsExpanded(*row.controller);
    const AccordionButtonStyle style = row.style == ExplorerRowStyle::Navigate ? AccordionButtonStyle::Navigate
                                       : expandable                             ? AccordionButtonStyle::Expand
                                                                                : AccordionButtonStyle::Button;
    auto button = std::make_unique<AccordionButton>(Context(), row.text, row.tooltip, row.image, row.foreColor,
                                                    Theme::DarkGreyColor4, style, false, false, expanded,
                                                    Theme::DarkGreyColor4, Theme::DarkGreyColor4);
    button->Resize(std::max(1, list.Width()), button->Height());
    button->SetAnchor(AnchorTopAndSides);
    button->SetUserData(row.object);
    if (!row.drawnText.empty())
        button->GetText = [drawn = row.drawnText](AccordionButton*) { return drawn; };
    // The list takes ownership on the next line; this reference stays usable because the button
    // itself doesn't move.
    AccordionButton& raw = *button;
    list.AddOwnedControl(std::move(button));
    ConnectRow(list, section, row, raw);
    if (expandable && row.controller)
        AddParameterPanel(raw, row);
    return &raw;
}

// Attaches the handlers that a row's kind, menu and reorder flags call for. The row's object
// travels as a void pointer, so its kind must name the exact type the pointer was stored from: a
// cast from void can't check the type or adjust the address.
void ProjectExplorer::ConnectRow(AccordionVerticalLayout& list, const ExplorerSection& section,
                                 const ExplorerRow& row, AccordionButton& button)
{
    // The model objects of a row outlive it: every change rebuilds the view.
    auto* object = const_cast<void*>(row.object);
    switch (row.kind) {
    case ExplorerRowKind::Song:
        button.Click.Subscribe([this, object](AccordionButton*) { StartEditSong(static_cast<Song*>(object)); });
        break;
    case ExplorerRowKind::Instrument:
        button.Click.Subscribe(
            [this, object](AccordionButton*) { StartEditInstrument(static_cast<Instrument*>(object)); });
        break;
    case ExplorerRowKind::Sample:
        button.Click.Subscribe([this, object](AccordionButton*) { StartEditSample(static_cast<Sample*>(object)); });
        break;
    case ExplorerRowKind::Channel:
        button.Click.Subscribe([this, object](AccordionButton*) { StartEditChannel(static_cast<Channel*>(object)); });
        break;
    case ExplorerRowKind::AddSong:
        button.Click.Subscribe([this](AccordionButton*) { Commands().AddSong(); });
        break;
    case ExplorerRowKind::AddInstrument:
        button.Click.Subscribe([this](AccordionButton*) { Commands().AskAddInstrument(); });
        break;
    case ExplorerRowKind::AddSample:
        button.Click.Subscribe([this](AccordionButton*) { Commands().LoadSample(); });
        break;
    case ExplorerRowKind::AddEffect: {
        auto* channel = static_cast<Channel*>(const_cast<void*>(row.addTarget));
        button.Click.Subscribe([this, channel](AccordionButton*) { Commands().AskAddEffect(channel); });
        break;
    }
    case ExplorerRowKind::AddGenerator: {
        auto* instrument = static_cast<Instrument*>(const_cast<void*>(row.addTarget));
        button.Click.Subscribe(
            [this, instrument](AccordionButton*) { Commands().AskAddInstrumentGenerator(instrument); });
        break;
    }
    // These kinds have no click command here; an expandable one gets its parameter panel from
    // CreateRow.
    case ExplorerRowKind::GeneralSettings:
    case ExplorerRowKind::Generator:
    case ExplorerRowKind::Effect:
        break;
    }
    if (row.menu)
        button.PointerUp.Subscribe([this, row](Control*, PointerEventArgs& e) {
            if (!e.Handled() && e.Right())
                ShowMenu(row);
        });
    if (row.reorder) {
        // The first extra icon is the drag handle, hence the test for index 0 below. The pointer
        // position goes from button to window to list coordinates, as the drag is run by the list.
        button.AddExtraIcon("Reorder", ExplorerView::MakeMouseTooltip(ExplorerView::ReorderTooltip, {}, true));
        const ExplorerList kind = section.list;
        AccordionVerticalLayout* layout = &list;
        button.ExtraIconPointerDown = [this, layout, kind](AccordionButton* b, PointerEventArgs& e, int index) {
            if (index == 0)
                StartReorder(*layout, kind, *b, layout->WindowToControl(b->ControlToWindow(e.Position())));
        };
    }
}

void ProjectExplorer::AddParameterPanel(AccordionButton& button, const ExplorerRow& row)
{
    // The handler keeps the id rather than the controller, as expandedMap is keyed by it and the
    // entry serves the rows of later rebuilds too.
    const int32_t id = row.controller->Id();
    button.ExpandedChanged = [this, id](AccordionButton*, bool expanded) { expandedMap[id] = expanded; };
    AccordionExpandablePanel* area = button.ExpandableContainer();
    if (!area)
        return;
    auto panel = std::make_unique<ParameterProviderPanel>(Context(), *this, PanelServices(), row.controller,
                                                          row.text, margin, row.panelChannel);
    panel->SetAnchor(AnchorTopAndSides);
    // An owner without parameters shows an empty panel, not a tall blank one.
    const int height = panel->Controls().empty() ? 2 * margin : panel->Height();
    panel->Move(0, 0, std::max(1, area->Width()), std::max(1, height));
    area->AddOwnedControl(std::move(panel));
    // Has to follow the insertion, so that the area can take the new panel into account.
    area->AdjustHeight();
}

// Asks the commands for the options that fit the row's kind. Generators and effects are reached
// through the controller, a typed pointer, and the other kinds through the void object pointer.
void ProjectExplorer::ShowMenu(const ExplorerRow& row)
{
    OstraStudio* app = Studio();
    if (!app)
        return;
    auto* object = const_cast<void*>(row.object);
    std::vector<ContextMenuOption> options;
    switch (row.kind) {
    case ExplorerRowKind::Song:
        options = Commands().SongMenu(static_cast<Song*>(object));
        break;
    case ExplorerRowKind::Instrument:
        options = Commands().InstrumentMenu(static_cast<Instrument*>(object));
        break;
    case ExplorerRowKind::Sample:
        options = Commands().SampleMenu(static_cast<Sample*>(object));
        break;
    case ExplorerRowKind::Generator:
        options = Commands().GeneratorMenu(static_cast<Generator*>(row.controller));
        break;
    case ExplorerRowKind::Effect:
        options = Commands().EffectMenu(static_cast<Effect*>(row.controller));
        break;
    default:
        break;
    }
    app->ShowContextMenuAsync(std::move(options));
}

void ProjectExplorer::StartReorder(AccordionVerticalLayout& list, ExplorerList kind, AccordionButton& button,
                                   Point position)
{
    // Only rows with user data count as items, so a row that merely adds something must carry
    // none, or it would become a drop position.
    const int count = int(std::count_if(list.Controls().begin(), list.Controls().end(), [](const Control* c) {
        return c->UserData() != nullptr;
    }));
    // Generators and effects follow the general-settings row.
    const bool offset = kind == ExplorerList::Generators || kind == ExplorerList::Effects;
    const int items = offset ? count - 1 : count;
    std::vector<int> points;
    // A list of n items has n + 1 places to drop. Three songs give 0, 1, 2, 3; three generators
    // below the settings row give a count of 4, 3 items and the points 1, 2, 3, 4, so nothing can
    // land above the settings.
    for (int k = 0; k <= items; k++)
        points.push_back(offset ? k + 1 : k);
    list.StartReorderingCaptureOperation(&button, position, points, [this, kind](AccordionButton* b, int k) {
        ProjectExplorerCommands& c = Commands();
        switch (kind) {
        case ExplorerList::Songs:
            c.SongReorderCallback(b->UserData(), k);
            break;
        case ExplorerList::Instruments:
            c.InstrumentReorderCallback(b->UserData(), k);
            break;
        case ExplorerList::Samples:
            c.SampleReorderCallback(b->UserData(), k);
            break;
        case ExplorerList::Generators:
            c.GeneratorReorderCallback(b->UserData(), k);
            break;
        case ExplorerList::Effects:
            c.EffectReorderCallback(b->UserData(), k);
            break;
        case ExplorerList::None:
            break;
        }
    });
}

// Refills the bar from the shown object. It is also called alone after a rename, where new link
// texts are enough and the rows can stay.
void ProjectExplorer::UpdateNavigationBar()
{
    navigationBar->Clear();
    OstraStudio* app = Studio();
    if (!app || !app->Project())
        return;
    const ExplorerView view = ExplorerView::Build(*app->Project(), objectType, objectId);
    for (const ExplorerLink& link : view.links)
        navigationBar->AddLink(link.icon, link.label, link.tooltip, link.color,
                               [this, type = link.target, id = link.targetId] {
                                   if (type == ObjectType::Song)
                                       StartEditSong(Studio()->Project()->FindSong(id));
                                   else
                                       StartEditObject(type, id);
                               });
}

// Returns the remembered state of a controller. On the first question it also stores the default,
// so later calls find an entry.
bool ProjectExplorer::IsExpanded(const IParameterController& controller)
{
    const auto found = expandedMap.find(controller.Id());
    if (found != expandedMap.end())
        return found->second;
    // An instrument's general settings start collapsed, everything else open.
    const bool expanded = dynamic_cast<const Instrument*>(&controller) == nullptr;
    expandedMap[controller.Id()] = expanded;
    return expanded;
}

// The common end of all navigation: records what to show and rebuilds. The project has no id of
// its own here, so it is stored as -1 whatever the caller passes.
void ProjectExplorer::StartEditObject(ObjectType type, int32_t id)
{
    if (preventEditObject)
        return;
    objectType = type;
    objectId = type == ObjectType::Project ? -1 : id;
    RecreateControls(true, nullptr);
}

void ProjectExplorer::StartEditProject() { StartEditObject(ObjectType::Project, -1); }

void ProjectExplorer::StartEditSong(Song* song)
{
    if (!song)
        return;
    // Must come before the flag is set, or StartEditObject would ignore this navigation too.
    StartEditObject(ObjectType::Song, song->Id());
    // The sequencer follows; its answer must not navigate again.
    preventEditObject = true;
    if (OstraStudio* app = Studio())
        app->SelectedSongChanged.Raise(song);
    preventEditObject = false;
}

void ProjectExplorer::StartEditChannel(Channel* channel)
{
    if (channel)
        StartEditObject(ObjectType::Channel, channel->Id());
}

void ProjectExplorer::StartEditInstrument(Instrument* instrument)
{
    if (instrument)
        StartEditObject(ObjectType::Instrument, instrument->Id());
}

void ProjectExplorer::StartEditSample(Sample* sample)
{
    if (sample)
        StartEditObject(ObjectType::Sample, sample->Id());
}

// Saves or loads the scroll position and the shown object with the same calls in both directions,
// so their order is the stored format. Hashing is left out, which keeps a mere change of view from
// altering the hash.
void ProjectExplorer::Serialize(ProjectBuffer& buffer, bool serializeFullAppState)
{
    if (buffer.IsForHash())
        return;
    if (!buffer.BeginOptionalSection(serializeFullAppState))
        return;
    int32_t scroll = ScrollY();
    int32_t type = int32_t(objectType);
    buffer.Serialize(scroll);
    buffer.Serialize(objectId);
    buffer.Serialize(type);
    buffer.EndOptionalSection();
    if (buffer.IsReading()) {
        // A stored number outside the enum falls back to the project. The test relies on Sample
        // being the last value, so a new type added after it needs this bound moved.
        objectType = (type >= 0 && type <= int32_t(ObjectType::Sample)) ? ObjectType(type) : ObjectType::Project;
        // Set before the rebuild, which reads the position at its start and restores it once the
        // rows exist.
        scrollY = scroll;
        RecreateControls(true, nullptr);
    }
}

void ProjectExplorer::Tick(float delta)
{
    ProjectExplorerPane::Tick(delta);
    // No row event from before is still running here, so the old controls can go. This precedes
    // the deferred rebuild, whose own retired rows then last until the next tick.
    retiredControls.clear();
    if (deferRecreateControls) {
        RecreateControls(true, nullptr);
        deferRecreateControls = false;
    }
}

void ProjectExplorer::OnAddedToWindow()
{
    // The root makes its panes before the application starts; the first
    // rebuild subscribes then.
    OstraStudio* app = Studio();
    // Both the window and RecreateControls can call this, so an existing subscription ends it;
    // otherwise each event would be handled twice.
    if (!app || subscribedApp)
        return;
    subscribedApp = app;
    subscriptions[0] =
        app->SelectedChannelChanged.Subscribe([this](Channel* channel, Track*) { App_SelectedChannelChanged(channel); });
    subscriptions[1] = app->ObjectRenamed.Subscribe([this](const void* object) { App_ObjectRenamed(object); });
    subscriptions[2] = app->ProjectLoaded.Subscribe([this](Project*) { App_ProjectLoaded(); });
    subscriptions[3] = app->ObjectDeleted.Subscribe([this](const void* object) { App_ObjectDeleted(object); });
}

void ProjectExplorer::OnRemovingFromWindow()
{
    // The stored pointer is only compared, not followed, until it proves to be the current
    // application; an application that is gone is left alone. Clearing it at the end makes a
    // second call, such as the destructor's, do nothing.
    if (!subscribedApp || subscribedApp != OstraStudio::StaticInstance)
        return;
    subscribedApp->SelectedChannelChanged.Unsubscribe(subscriptions[0]);
    subscribedApp->ObjectRenamed.Unsubscribe(subscriptions[1]);
    subscribedApp->ProjectLoaded.Unsubscribe(subscriptions[2]);
    subscribedApp->ObjectDeleted.Unsubscribe(subscriptions[3]);
    subscribedApp = nullptr;
}

void ProjectExplorer::App_SelectedChannelChanged(Channel* channel)
{
    // This is where the answer to StartEditSong's event arrives: the flag keeps a channel chosen
    // in response from replacing the song. A null channel leaves the view as it is.
    if (channel && !preventEditObject)
        StartEditChannel(channel);
}

void ProjectExplorer::App_ObjectRenamed(const void* object)
{
    UpdateNavigationBar();
    OstraStudio* app = Studio();
    if (objectType != ObjectType::Channel || !app || !app->Project())
        return;
    // A channel's view also depends on the instrument it plays, so renaming that instrument calls
    // for new rows. The rebuild waits for the next Tick, which leaves the present controls in
    // place while the rename event runs.
    if (const Channel* channel = app->Project()->FindChannel(objectId))
        if (const InstrumentChannel* played = dynamic_cast<const InstrumentChannel*>(channel);
            played && played->GetInstrument() == object)
            DeferRecreateControls();
}

void ProjectExplorer::App_ProjectLoaded()
{
    // Remembered states are keyed by id, and an id in the new project may belong to something
    // quite different.
    expandedMap.clear();
    selectedTabMap.clear();
}

// Channels are the objects deleted elsewhere (the sequencer) while the
// explorer may show them; the event names the object only, so the views
// compare it with what they show.
void ProjectExplorer::App_ObjectDeleted(const void* object)
{
    OstraStudio* app = Studio();
    // While the explorer's own delete command has the flag set, the view is left to that command.
    if (deletingFromProjectExplorer || !app || !app->Project())
        return;
    const Project& project = *app->Project();
    // The shown channel is looked up by id, so this relies on the event being raised after the
    // channel has left the project.
    if (objectType == ObjectType::Channel && !project.FindChannel(objectId)) {
        if (!preventEditObject)
            StartEditProject();
    } else if (objectType == ObjectType::Song && FindControlByUserData(object, true)) {
        RecreateControls(true, nullptr);
    }
}

} // namespace ostra
