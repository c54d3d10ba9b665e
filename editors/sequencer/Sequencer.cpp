/*
 * Builds the arrangement pane and keeps its parts aligned. The constructor scales the sizes,
 * creates the caches and children, then applies the saved settings. The track list's width drives
 * the layout: its Resized event moves the corner, timeline and viewport beside it. Each render
 * updates both thumbnail caches before the base class draws, and each tick calls
 * EnsureSeekBarVisible. The view switches read and write the editor's state through callbacks, and
 * SaveSettings copies that state back into the settings object.
 */
#include "editors/sequencer/Sequencer.h"

#include "app/OstraStudio.h"
#include "controls/Panel.h"
#include "controls/ToolPanel.h"
#include "controls/layouts/LinearLayout.h"
#include "controls/parameters/ParameterCheckBox.h"
#include "editors/frame/ShortcutMatch.h"
#include "editors/sequencer/SequencerTimeline.h"
#include "editors/sequencer/SequencerTrackList.h"
#include "editors/sequencer/SequencerViewport.h"
#include "model/project/Project.h"
#include "model/song/Song.h"
#include "platform/editorsettings/SequencerSettings.h"
#include "platform/settings/Settings.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

const LocalizedTexts Sequencer::Texts{"Sequencer",
                                      {{"EditingSongLabel", &EditingSongLabel},
                                       {"ChannelNoTracksWarning", &ChannelNoTracksWarning},
                                       {"ViewTool", &ViewTool},
                                       {"ShowMixerLabel", &ShowMixerLabel},
                                       {"ShowMixerTooltip", &ShowMixerTooltip},
                                       {"FollowModeLabel", &FollowModeLabel},
                                       {"FollowModeTooltip", &FollowModeTooltip},
                                       {"PatternsCopiedToast", &PatternsCopiedToast},
                                       {"PatterMergedFormatToast", &PatterMergedFormatToast},
                                       {"NoPatterMergedToast", &NoPatterMergedToast},
                                       {"SelectTouchToast", &SelectTouchToast},
                                       {"MoveTouchToast", &MoveTouchToast}}};

Sequencer::Sequencer(const ControlContext& ctx)
    : SequencerPane(ctx), editContext(EditingSongLabel.Value(), true)
{
    // These hold each child from its creation until AddOwnedControl takes it near the end, so an
    // exception in between frees it. The raw members only point at the children and own nothing.
    std::unique_ptr<Control> ownedCorner, ownedTrackList, ownedTimeline, ownedViewport, ownedTools;
    SetIsMainEditor(true);
    SetManagesKeyboardFocus(true);
    mouseWheelScrollsVertically = false;

    // The children receive this editor in their constructors and the layout below uses these
    // sizes, so they are set before any child is created.
    const DpiScaling& dpi = *ctx.Dpi;
    margin = dpi.ScaleForWindow(4.0f);
    toolsMargin = dpi.ScaleForWindow(10.0f);
    trackCollapsedSizeX = dpi.ScaleForWindow(160.0f);
    trackExpandedSizeX = dpi.ScaleForWindow(600.0f);
    trackSizeY = dpi.ScaleForWindow(32.0f);
    rulerSizeY = dpi.ScaleForWindow(float(RulerSizeY));
    toolPanelSizeX = dpi.ScaleForWindow(float(ToolPanelSizeX));
    patternBitmapCache = std::make_unique<PatternBitmapCache>(*ctx.Graphics);
    patternGeometryCache = std::make_unique<PatternGeometryCache>();
    bmpPlayHead = ctx.Graphics->GetTextureAtlasRef("PlayHead");
    bmpLoopPoint = ctx.Graphics->GetTextureAtlasRef("LoopPoint");
    UpdateZoomStuff();

    // A provisional size that keeps the widths computed below positive: with a 160 pixel track
    // column the timeline gets 2000 - 160 = 1840.
    Resize(2000, 2000, false);
    SetupHorizontalScrollbar(trackCollapsedSizeX, 0);
    SetupVerticalScrollbar(rulerSizeY, 0);

    corner = new Panel(ctx, Theme::DarkGreyColor3);
    ownedCorner.reset(corner);
    corner->Move(0, 0, trackCollapsedSizeX, rulerSizeY, false);
    corner->SetAnchor(AnchorTopLeft);
    // The corner ignores both scroll directions, so it stays where the ruler and the track list
    // meet.
    corner->SetApplyContainerScrollX(false);
    corner->SetApplyContainerScrollY(false);
    corner->SetClipRegionPixelOffset(1, 1, 0, 0);

    trackList = new TrackList(ctx, *this);
    ownedTrackList.reset(trackList);
    trackList->Move(0, rulerSizeY, trackCollapsedSizeX, 1000, false);
    trackList->SetAnchor(AnchorTopLeft);
    trackList->Resized.Subscribe([this](Control*, ResizeEventArgs&) { TrackList_Resized(); });

    timeline = new Timeline(ctx, *this);
    ownedTimeline.reset(timeline);
    timeline->Move(trackCollapsedSizeX, 0, Width() - trackCollapsedSizeX, rulerSizeY, false);
    timeline->SetAnchor(AnchorTopAndSides);

    viewport = new Viewport(ctx, *this);
    ownedViewport.reset(viewport);
    viewport->Move(trackCollapsedSizeX, rulerSizeY, Width() - trackCollapsedSizeX, Height() - rulerSizeY, false);
    viewport->SetAnchor(AnchorAll);

    tools = new ToolPanel(ctx, false);
    ownedTools.reset(tools);
    tools->SetAnchor(AnchorTopRight);
    tools->SetApplyContainerScrollX(false);
    tools->SetApplyContainerScrollY(false);
    tools->BeginToolLayout(toolPanelSizeX);
    tools->AddSection(
        ViewToolSection, [this](LinearLayout& layout) { CreateToolPanelViewControls(layout); },
        [](Color&) { return std::string("Sliders"); }, [] { return ViewTool.Value(); });
    tools->EndToolLayout();
    tools->Move(Width() - tools->Width() - toolsMargin, rulerSizeY + toolsMargin, false);
    tools->FreezeAnchors();
    ResizeToolPanel();

    SetVirtualSizeX(2000);
    SetVirtualSizeY(1000);
    AddOwnedControl(std::move(ownedTrackList));
    AddOwnedControl(std::move(ownedTimeline));
    AddOwnedControl(std::move(ownedViewport));
    AddOwnedControl(std::move(ownedCorner));
    AddOwnedControl(std::move(ownedTools));
    RequestTickEnabled(true);
    // Settings come last because showing the mixer uses the track list, and a resize of that list
    // moves the corner, timeline and viewport, which must exist by then.
    LoadSettings();
}

// The App_ handlers run on this object, so the subscriptions are dropped while its members are
// still alive.
Sequencer::~Sequencer() { UnsubscribeApp(); }

OstraStudio* Sequencer::App() const { return OstraStudio::StaticInstance; }

ostra::Project* Sequencer::GetProject() const { return song ? song->Project() : nullptr; }

// One picker shared by all sequencers, created on the first call and returned by reference so that
// a caller can assign it.
InstrumentPicker& Sequencer::Picker()
{
    static InstrumentPicker picker;
    return picker;
}

void Sequencer::LoadSettings()
{
    auto& settings = Settings::GetCustomEditorSettings<SequencerSettings>();
    // A false setting leaves the track list as it is, which suits a newly built one; a later call
    // would not collapse an expanded list.
    if (settings.ShowMixerView)
        ShowMixerView(true);
    SetFollowMode(settings.FollowMode);
}

void Sequencer::SaveSettings()
{
    // Must stay a reference: the values are written into the shared settings object, and a copy
    // would lose them.
    auto& settings = Settings::GetCustomEditorSettings<SequencerSettings>();
    settings.ShowMixerView = MixerViewShown();
    settings.FollowMode = followMode;
}

void Sequencer::SetFollowMode(bool value)
{
    followMode = value;
    MarkDirty();
}

bool Sequencer::MixerViewShown() const { return trackList->Expanded(); }

void Sequencer::ShowMixerView(bool show)
{
    trackList->SetExpanded(show);
    // Applies the current scroll position again, now that the track list may leave a different
    // width for the bars.
    SetScrollX(ScrollX());
}

void Sequencer::TrackList_Resized()
{
    // Everything to the right starts at the new width while heights stay as they were: in a pane
    // 2000 wide, a list going from 160 to 600 leaves 1400 for the timeline and viewport.
    const int32_t w = trackList->Width();
    corner->Move(0, 0, w, corner->Height());
    timeline->Move(w, 0, Width() - w, timeline->Height());
    viewport->Move(w, timeline->Height(), Width() - w, viewport->Height());
    SetupHorizontalScrollbar(w, 0);
    UpdateZoomStuff();
}

void Sequencer::OnResize(ResizeEventArgs& e)
{
    SequencerPane::OnResize(e);
    trackList->UpdateVerticalSize();
    // Runs last because it reads the pane's width and the viewport's height.
    ResizeToolPanel();
}

void Sequencer::ResizeToolPanel()
{
    // The panel's virtual height is its content's.
    if (!tools || tools->VirtualSizeY() <= 0)
        return;
    // Placed here rather than by anchors: the panel keeps to the top right
    // whatever size the pane is first given.
    tools->Move(Width() - tools->Width() - toolsMargin, rulerSizeY + toolsMargin, false);
    // Leaves one margin above and one below: a viewport of 600 with a margin of 10 allows 580.
    tools->SetMaximumHeight(viewport->Height() - 2 * toolsMargin);
}

// The switches read the editor's state when drawn, so a change made
// elsewhere (settings, shortcuts) needs no copy into them.
void Sequencer::CreateToolPanelViewControls(LinearLayout& layout)
{
    const int32_t rowHeight = ParameterControlBase::GetDefaultHeight(Dpi());
    // Labels and tooltips are read once, here. The stored callbacks own their moved copies of read
    // and write, because the parameters are gone once addSwitch returns.
    auto addSwitch = [&](const LocalizedString& label, const LocalizedString& tooltip,
                         std::function<bool()> read, std::function<void(bool)> write) {
        // The initial false does not matter, since GetChecked supplies the state.
        auto check = std::make_unique<ParameterCheckBox>(Context(), label.Value(), false);
        check->SetBaseToolTip(tooltip.Value());
        check->GetChecked = [read = std::move(read)](ParameterCheckBox*) { return read(); };
        check->CheckedChanged = [write = std::move(write)](ParameterCheckBox*, bool on) { write(on); };
        check->Resize(layout.Width(), rowHeight);
        check->SetAnchor(AnchorTopAndSides);
        layout.AddOwnedControl(std::move(check));
    };
    addSwitch(ShowMixerLabel, ShowMixerTooltip, [this] { return MixerViewShown(); },
              [this](bool on) { ShowMixerView(on); });
    addSwitch(FollowModeLabel, FollowModeTooltip, [this] { return followMode; },
              [this](bool on) { SetFollowMode(on); });
}

// The value goes to the base class only; Enabled() here depends on whether a song is set. Focus is
// checked last, once the base class has taken the new value.
void Sequencer::SetEnabled(bool value)
{
    SequencerPane::SetEnabled(value);
    MarkDirty();
    ClearFocusIfInvisibleOrDisabled();
}

void Sequencer::Tick(float delta)
{
    SequencerPane::Tick(delta);
    // Called on every tick, which the constructor requests, so following the play head does not
    // depend on an event.
    EnsureSeekBarVisible();
}

void Sequencer::OnRender(GraphicsBase& g)
{
    // Both caches need the row height before the children ask for thumbnails. They get the same
    // one, 31 for a 32 pixel row. Their age limits count rendered frames, so entries do not age
    // while nothing is drawn.
    patternGeometryCache->Update(trackSizeY - 1);
    patternBitmapCache->Update(trackSizeY - 1, g.Dpi().Window());
    SequencerPane::OnRender(g);
}

// Geometry spans handed out earlier dangle after this, so it must not run while a caller still
// uses one. Thumbnails are rebuilt when next asked for.
void Sequencer::InvalidatePatternCaches()
{
    patternBitmapCache->Clear();
    patternGeometryCache->Clear();
}

void Sequencer::OnKeyDown(KeyEventArgs& e)
{
    if (e.Handled())
        return;
    // Escape works without keyboard focus and clears selected bar settings too, while select all
    // needs the focus and a shortcut that is set.
    if (e.Key() == Keys::Escape) {
        ClearSelection(true);
        return;
    }
    if (IsKeyboardFocusEditor() && Settings::SelectAllShortcut && ShortcutMatches(*Settings::SelectAllShortcut, e))
        SelectAll();
}

} // namespace ostra
