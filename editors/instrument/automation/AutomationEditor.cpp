/*
 * Runs the editor pane of one automation track: a scale on the left, a timeline on top, the
 * viewport in the remaining area and a corner panel where the strips meet. StartEditTrack keeps a
 * raw pointer to the track together with its id, and the child controls are given a reference to
 * the editor. The model may be replaced while the pane is open, so drawing and ticking start with
 * DropVanishedTrack, which lets a stale pointer go before anything reads through it. The queries
 * for song, parameter and range forward to the track and have fallbacks without one.
 */
#include "editors/instrument/automation/AutomationEditor.h"

#include <algorithm>
#include <cmath>

#include "app/OstraStudio.h"
#include "app/root/OstraContainerBase.h"
#include "controls/Panel.h"
#include "controls/dialogs/ValueInputDialog.h"
#include "controls/ToolPanel.h"
#include "controls/window/ControlWindow.h"
#include "editors/instrument/automation/AutomationScale.h"
#include "editors/instrument/automation/AutomationTimeline.h"
#include "editors/instrument/automation/AutomationViewport.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/Project.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Channel.h"
#include "model/song/Song.h"
#include "platform/log/Log.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

const LocalizedTexts AutomationEditor::Texts{"AutomationEditor",
                                             {{"EditingTrackLabel", &EditingTrackLabel},
                                              {"ShapeTool", &ShapeTool},
                                              {"SnapTool", &SnapTool},
                                              {"ViewTool", &ViewTool},
                                              {"InterpolateLabel", &InterpolateLabel},
                                              {"InterpolateTooltip", &InterpolateTooltip},
                                              {"SnapToggleGridXLabel", &SnapToggleGridXLabel},
                                              {"SnapToggleGridXTooltip", &SnapToggleGridXTooltip},
                                              {"SnapToggleParamYLabel", &SnapToggleParamYLabel},
                                              {"SnapToggleParamYTooltip", &SnapToggleParamYTooltip},
                                              {"SnapGridLabel", &SnapGridLabel},
                                              {"SnapGridTooltip", &SnapGridTooltip},
                                              {"FollowModeLabel", &FollowModeLabel},
                                              {"FollowModeTooltip", &FollowModeTooltip},
                                              {"VerticesCopiedToast", &VerticesCopiedToast}}};

namespace {

// The container resizes the editor; until then it lays out in this frame.
constexpr int InitialSize = 2000;

} // namespace

AutomationEditor::AutomationEditor(const ControlContext& ctx)
    : AutomationEditorPane(ctx),
      selectionRectParamValMin(std::nanf("")),
      selectionRectParamValMax(std::nanf("")),
      editContext(EditingTrackLabel.Value(), false)
{
    SetIsMainEditor(true);
    SetManagesKeyboardFocus(true);
    // The children take the wheel themselves.
    mouseWheelScrollsVertically = false;
    // The scaled sizes and the initial Resize must come before BuildChildren, which computes the
    // children's rectangles from them.
    topDownMargins = Dpi().ScaleForFont(16);
    toolPanelMargin = Dpi().ScaleForWindow(10);
    scaleSizeX = Dpi().ScaleForFont(50);
    timelineSizeY = Dpi().ScaleForWindow(36);
    bmpPlayHead = Graphics().GetTextureAtlasRef("PlayHead");
    Resize(InitialSize, InitialSize);
    BuildChildren();
    UpdateZoomStuff();
    RequestTickEnabled(true);
    LoadSettings();
}

AutomationEditor::~AutomationEditor() = default;

// Divides the area with sw as the scale's width and th as the timeline's height. If these are 50
// and 36 in a 2000 by 2000 frame, the viewport starts at 50,36 and measures 1950 by 1964. The
// anchors then carry this division through later resizes.
void AutomationEditor::BuildChildren()
{
    const int32_t sw = scaleSizeX, th = timelineSizeY;
    const int32_t w = Width(), h = Height();
    SetupHorizontalScrollbar(sw, 0);
    SetupVerticalScrollbar(th, 0);

    auto ownedCorner = std::make_unique<Panel>(Context(), Theme::DarkGreyColor2);
    ownedCorner->SetClipRegionEnabled(true);
    // The corner covers the fixed crossing of the two strips, so it must not move with the scroll.
    ownedCorner->SetApplyContainerScrollX(false);
    ownedCorner->SetApplyContainerScrollY(false);
    ownedCorner->Move(0, 0, sw, th);
    // Taken before ownership moves to the editor below; the panel keeps its address, so the
    // pointer stays good.
    corner = ownedCorner.get();

    auto ownedScale = std::make_unique<Scale>(Context(), *this);
    ownedScale->Move(0, th, sw, h - th);
    ownedScale->SetAnchor(AnchorStyles(AnchorLeft | AnchorTop | AnchorBottom));
    auto ownedTimeline = std::make_unique<Timeline>(Context(), *this);
    ownedTimeline->Move(sw, 0, w - sw, th);
    ownedTimeline->SetAnchor(AnchorTopAndSides);
    auto ownedViewport = std::make_unique<Viewport>(Context(), *this);
    ownedViewport->Move(sw, th, w - sw, h - th);
    ownedViewport->SetAnchor(AnchorAll);

    scale = AddOwnedControl(std::move(ownedScale));
    timeline = AddOwnedControl(std::move(ownedTimeline));
    viewport = AddOwnedControl(std::move(ownedViewport));
    AddOwnedControl(std::move(ownedCorner));
    // The wheel over the ruler zooms time as over the viewport.
    timeline->MouseWheel.Subscribe([this](Control*, PointerEventArgs& e) { viewport->HandleWheel(e); });
    BuildToolPanel();
}

ostra::Song* AutomationEditor::Song() const { return track ? track->GetSong() : nullptr; }

// False without a track. The lookup uses the stored trackId, since asking the track for its id
// would already read through a pointer that may be stale.
bool AutomationEditor::IsValidTrack() const
{
    if (!track)
        return false;
    // Compared by address only: a deleted track must not be touched. Without
    // an application (tools, benchmarks) nothing replaces the model under it.
    const Project* project = OstraStudio::StaticProject;
    // The cast to the base class makes both sides the same pointer type.
    return !project || project->FindTrack(trackId) == static_cast<const ostra::Track*>(track);
}

// Acts only while the editor is visible in a window. The track and all that refers to its vertices
// are cleared before the pane closes, so nothing called while closing finds the old pointer.
void AutomationEditor::CloseEditorIfInvalidTrack()
{
    if (!VisibleAndInWindow() || IsValidTrack())
        return;
    track = nullptr;
    trackId = -1;
    selectedVertices.Clear();
    hoverVertex = NoVertex;
    ClosePane();
}

// Each step is guarded on its own, so an editor shown without the application still gives up the
// keyboard focus of its window.
void AutomationEditor::ClosePane()
{
    if (OstraStudio* app = OstraStudio::StaticInstance; app && app->Root())
        app->Root()->OpenEditor(nullptr, true);
    if (ParentWindow())
        ParentWindow()->SetKeyboardFocusEditor(nullptr);
}

void AutomationEditor::UpdateEditContext()
{
    if (!ParentWindow() || !IsValidTrack())
        return;
    // Ordered from the outermost object to the innermost. The types are written with ostra::
    // because inside the class the method Song() hides the class of that name.
    const EditedObject chain[] = {static_cast<const ostra::Song*>(Song()),
                                  static_cast<const ostra::Channel*>(track->GetChannel()),
                                  static_cast<const ostra::Track*>(track)};
    editContext.Build(chain);
}

const ParameterInfo* AutomationEditor::Parameter() const { return track ? track->Parameter() : nullptr; }

IParameterProvider* AutomationEditor::ParameterOwner() const { return track ? track->ParameterProvider() : nullptr; }

// Without a track the range is 0 to 1, so its width is not zero for callers that divide by it.
float AutomationEditor::ParameterMin() const { return track ? track->MinValue() : 0.0f; }

float AutomationEditor::ParameterMax() const { return track ? track->MaxValue() : 1.0f; }

// Passing null ends the editing: the id becomes -1, the song is null and the scroll stays put. The
// selection and hover are cleared in either case, as they refer to vertices of the previous track.
void AutomationEditor::StartEditTrack(AutomationTrack* edited, int32_t barIndex)
{
    track = edited;
    // Copied while the track is known to be alive, for IsValidTrack to use later.
    trackId = edited ? edited->Id() : -1;
    selectedVertices.Clear();
    hoverVertex = NoVertex;
    UpdateEditContext();
    // The virtual size follows the new song.
    SetZoomX(zoomX);
    SetZoomY(zoomY);
    // Done after the zoom calls, so the scroll is set against the new song's virtual size. A song
    // of 8 bars accepts 0 to 7; any other index, such as -1, leaves the scroll alone.
    if (ostra::Song* song = Song(); song && barIndex >= 0 && barIndex < song->LengthInBars())
        SetScrollX(int32_t(viewport->TickToPixelX(song->GetBarStartInTicks(barIndex), false)));
    if (track)
        Log::LogMessage(LogSeverity::Info, "AutomationEditor: editing " + track->LocalizedName());
    LogViewportPlacement();
    MarkDirty();
}

void AutomationEditor::OnResize(ResizeEventArgs& e)
{
    AutomationEditorPane::OnResize(e);
    UpdateZoomStuff();
    ResizeToolPanel();
    LogViewportPlacement();
}

// With the viewport at 50,36 and no scroll, the line ends in "viewport 50,36 1950x1964 scroll
// 0,0". Its format is read from outside, so changing it breaks those readers.
void AutomationEditor::LogViewportPlacement() const
{
    // Tests outside the program find the editing area from this line.
    if (!ParentWindow() || !viewport)
        return;
    const Rectangle r = viewport->WindowRectangle();
    Log::LogMessage(LogSeverity::Info, "AutomationEditor: viewport " + std::to_string(r.x) + "," +
                                           std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
                                           std::to_string(r.height) + " scroll " + std::to_string(ScrollX()) + "," +
                                           std::to_string(ScrollY()));
}

void AutomationEditor::Redraw() { MarkDirty(); }

// Listeners are reached through the application's event; without an application the call does
// nothing.
void AutomationEditor::FirePatternChanged(Pattern* pattern)
{
    if (OstraStudio* app = OstraStudio::StaticInstance)
        app->PatternChanged.Raise(pattern);
}

// Unlike CloseEditorIfInvalidTrack, this leaves the pane open and also works while the editor is
// hidden.
void AutomationEditor::DropVanishedTrack()
{
    // A project loaded or restored under the editor may no longer hold the
    // track: it is let go without being touched.
    if (!track || IsValidTrack())
        return;
    track = nullptr;
    trackId = -1;
    selectedVertices.Clear();
    hoverVertex = NoVertex;
    MarkDirty();
}

void AutomationEditor::OnRender(GraphicsBase& g)
{
    // Must come first: the drawing below reads the track through the pointer.
    DropVanishedTrack();
    // With no track nothing of the editor is drawn.
    if (!track)
        return;
    g.BackgroundCommandList().FillRectangle(0.0f, 0.0f, float(Width()), float(Height()), Theme::DarkGreyColor2);
    AutomationEditorPane::OnRender(g);
}

void AutomationEditor::Tick(float delta)
{
    // Comes before the base class and follow mode for the same reason, as a tick may arrive before
    // the next draw.
    DropVanishedTrack();
    AutomationEditorPane::Tick(delta);
    TickFollowMode();
}

} // namespace ostra
