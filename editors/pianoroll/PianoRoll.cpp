/*
 * Builds and arranges the note editor's child controls and decides which track they work on.
 * StartEditTrack switches the track, clears the selection and refreshes what depends on the track,
 * while UpdateLayout places the children and gives the parameter lane room only while
 * showNoteParams is set. The track is held as a plain pointer with its id beside it. Rendering and
 * ticking therefore begin with DropVanishedTrack, which forgets a track the project no longer has
 * before the base class runs.
 */
#include "editors/pianoroll/PianoRoll.h"

#include <algorithm>

#include "app/OstraStudio.h"
#include "controls/Panel.h"
#include "editors/pianoroll/PianoRollParamEditor.h"
#include "editors/pianoroll/PianoRollParamEditorScale.h"
#include "editors/pianoroll/PianoRollPiano.h"
#include "editors/pianoroll/PianoRollTimeline.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "model/project/Project.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/NoteIterator.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "model/parameters/ParameterInfo.h"
#include "platform/log/Log.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "model/song/Note.h"
#include "render/Theme.h"

namespace ostra {

const LocalizedTexts PianoRoll::Texts{"PianoRoll",
                                      {{"SnapTool", &SnapTool},
                                       {"EditTool", &EditTool},
                                       {"ParamTool", &ParamTool},
                                       {"ViewTool", &ViewTool},
                                       {"EditingTrackLabel", &EditingTrackLabel},
                                       {"SnapToggleGridXLabel", &SnapToggleGridXLabel},
                                       {"SnapToggleGridXTooltip", &SnapToggleGridXTooltip},
                                       {"SnapToggleParamYLabel", &SnapToggleParamYLabel},
                                       {"SnapToggleParamYTooltip", &SnapToggleParamYTooltip},
                                       {"SnapGridLabel", &SnapGridLabel},
                                       {"SnapGridTooltip", &SnapGridTooltip},
                                       {"NoteCreateModeLabel", &NoteCreateModeLabel},
                                       {"NoteCreateModeTooltip", &NoteCreateModeTooltip},
                                       {"ShowNoteParamsLabel", &ShowNoteParamsLabel},
                                       {"ShowNoteParamsTooltip", &ShowNoteParamsTooltip},
                                       {"NoteParamsListLabel", &NoteParamsListLabel},
                                       {"NoteParamsListTooltip", &NoteParamsListTooltip},
                                       {"NoteParamValueTypeLabel", &NoteParamValueTypeLabel},
                                       {"NoteParamValueTypeTooltip", &NoteParamValueTypeTooltip},
                                       {"NoteParamEditCurveLabel", &NoteParamEditCurveLabel},
                                       {"NoteParamEditCurveTooltip", &NoteParamEditCurveTooltip},
                                       {"FollowModeLabel", &FollowModeLabel},
                                       {"FollowModeTooltip", &FollowModeTooltip},
                                       {"GhostNoteLabel", &GhostNoteLabel},
                                       {"GhostNoteTooltip", &GhostNoteTooltip},
                                       {"ValueTypeFixed", &ValueTypeFixed},
                                       {"ValueTypeCurve", &ValueTypeCurve},
                                       {"ValueTypeCurveSmooth", &ValueTypeCurveSmooth},
                                       {"OffLabel", &OffLabel},
                                       {"AllLabel", &AllLabel},
                                       {"GhostChannelFormat", &GhostChannelFormat},
                                       {"GhostNoneLabel", &GhostNoneLabel},
                                       {"GhostAllLabel", &GhostAllLabel},
                                       {"GhostNumSelectedFormat", &GhostNumSelectedFormat},
                                       {"NotesCopiedToast", &NotesCopiedToast}}};

PianoRoll::PianoRoll(const ControlContext& ctx) : PianoRollPane(ctx), editContext(EditingTrackLabel.Value(), false)
{
    SetIsMainEditor(true);
    SetManagesKeyboardFocus(true);
    // The children take the wheel themselves.
    mouseWheelScrollsVertically = false;
    toolPanelMargin = Dpi().ScaleForWindow(10);
    pianoSizeX = Dpi().ScaleForWindow(64);
    bmpPlayHead = Graphics().GetTextureAtlasRef("PlayHead");
    UpdateZoomStuff();
    // UpdateLayout dereferences the children, so they must exist before it runs.
    BuildChildren();
    LoadSettings();
    UpdateLayout();
    UpdateZoomStuff();
    RequestTickEnabled(true);
}

PianoRoll::~PianoRoll() = default;

void PianoRoll::BuildChildren()
{
    auto ownedCorner = std::make_unique<Panel>(Context(), Theme::DarkGreyColor2);
    ownedCorner->SetClipRegionEnabled(true);
    ownedCorner->SetApplyContainerScrollX(false);
    ownedCorner->SetApplyContainerScrollY(false);
    ownedCorner->SetClipRegionPixelOffset(1, 1, 0, 0);
    // The ruler draws on the corner and takes presses there.
    corner = ownedCorner.get();
    auto ownedTimeline = std::make_unique<Timeline>(Context(), *this);
    ownedTimeline->SetClipRegionPixelOffset(0, 1, 0, 0);
    auto ownedPiano = std::make_unique<PianoRollPiano>(Context(), *this);
    ownedPiano->SetClipRegionPixelOffset(1, 0, 0, 0);
    auto ownedScale = std::make_unique<ParamEditorScale>(Context());
    ownedScale->SetClipRegionPixelOffset(1, 0, 0, 0);
    // The lane keeps working with the scale it is given here, so the scale is created first.
    // Moving the owning pointer later does not move the scale itself, and the reference stays
    // good.
    auto ownedLane = std::make_unique<ParamEditor>(Context(), *this, *ownedScale);
    ownedLane->SetClipRegionPixelOffset(0, 1, 0, 0);
    auto ownedViewport = std::make_unique<Viewport>(Context(), *this);
    ownedViewport->SetClipRegionPixelOffset(0, 0, 1, 1);
    // Ownership passes to the control tree from here on, and the members are plain pointers for
    // reaching the children.
    piano = AddOwnedControl(std::move(ownedPiano));
    timeline = AddOwnedControl(std::move(ownedTimeline));
    viewport = AddOwnedControl(std::move(ownedViewport));
    AddOwnedControl(std::move(ownedCorner));
    // The lane and its value axis show only while asked for.
    paramScale = AddOwnedControl(std::move(ownedScale));
    paramEditor = AddOwnedControl(std::move(ownedLane));
    paramScale->SetVisible(false);
    paramEditor->SetVisible(false);
    BuildToolPanel();
}

int32_t PianoRoll::TimelineSizeY() const { return Dpi().ScaleForWindow(36); }

// Gives null without a track or when the track has no channel, so callers must check the result.
InstrumentChannel* PianoRoll::Channel() const
{
    return track && track->GetChannel() ? track->GetChannel()->AsInstrument() : nullptr;
}

ostra::Song* PianoRoll::Song() const { return track ? track->GetSong() : nullptr; }

// Looks the id up in the track's own project and compares addresses, so a different track that has
// taken over the id does not pass. It reads through the pointer, which must therefore be null or
// still alive.
bool PianoRoll::IsValidTrack(const PianoRollTrack* t) const
{
    const ostra::Song* s = t ? t->GetSong() : nullptr;
    return s && s->Project() && s->Project()->FindTrack(t->Id()) == t;
}

// While the editor is hidden or outside a window this reports true without looking at the track.
bool PianoRoll::IsEditingValidTrack() const { return !VisibleAndInWindow() || IsValidTrack(track); }

void PianoRoll::UpdateEditContext()
{
    if (!ParentWindow() || !IsValidTrack(track))
        return;
    // The chain runs from the outermost object to the innermost: song, channel, track.
    const EditedObject chain[] = {static_cast<const ostra::Song*>(Song()),
                                  static_cast<const ostra::Channel*>(track->GetChannel()),
                                  static_cast<const ostra::Track*>(track)};
    editContext.Build(chain);
}

// A null track is accepted and leaves the editor empty. The track and its id are set first,
// because the refresh steps that follow work on the current track.
void PianoRoll::StartEditTrack(PianoRollTrack* t, int32_t barIndex, int32_t noteParamId)
{
    track = t;
    // The id is copied so that DropVanishedTrack can look the track up later without reading
    // through the pointer.
    trackId = t ? t->Id() : -1;
    ClearSelection();
    UpdateEditContext();
    UpdateZoomStuff();
    UpdateNoteParameterList();
    UpdateGhostNoteChannelList();
    // An id of 0 keeps the parameter that is already selected, if there is one.
    if (noteParamId == 0 && noteParam)
        noteParamId = noteParam->Id();
    SetNoteParameterId(noteParamId);
    if (track) {
        const ostra::Channel* channel = track->GetChannel();
        Log::LogMessage(LogSeverity::Info, "PianoRoll: editing " + Song()->Name() + " / " +
                                               (channel ? channel->Name() : std::string()) + " / " +
                                               track->LocalizedName());
    }
    // A negative bar leaves the scroll position as it is.
    if (barIndex >= 0)
        CenterOnBar(barIndex);
    MarkDirty();
}

// A bar past the end of the song is ignored, while a negative one counts as bar 0.
void PianoRoll::CenterOnBar(int32_t bar)
{
    ostra::Song* song = Song();
    if (!song || bar >= song->LengthInBars())
        return;
    const int32_t t = song->GetBarStartInTicks(std::max(bar, 0));
    NoteIterator it = track->GetNoteIterator(t, song->LengthInTicks(), NoteIteratorFlags::None);
    // The search runs from the bar to the end of the song, so a note in a later bar can set the
    // height. With no note at all, value 69 is used.
    const int32_t value = it.Done() ? 69 : it.Note()->Value();
    SetScrollX(int32_t(viewport->TickToPixelX(t, false)));
    // Half the viewport height is taken off to bring the note to the middle: a note at pixel 1000
    // in a 400 pixel viewport gives scroll 800. The horizontal scroll above has no such shift.
    SetScrollY(int32_t(viewport->NoteValueToPixelY(value, false, true)) - viewport->Height() / 2);
}

// Out-of-range modes go to the nearest valid one: -3 becomes Move and 7 becomes Resize.
void PianoRoll::SetNoteCreateMode(int32_t mode) { noteCreateMode = std::clamp(mode, 0, 1); }

void PianoRoll::SetHoverLocation(int32_t tick, int32_t noteValue)
{
    SetAndMarkDirty(hoverTick, tick);
    SetAndMarkDirty(hoverNoteValue, noteValue);
}

void PianoRoll::FirePatternChanged(Pattern* pattern)
{
    if (OstraStudio* app = OstraStudio::StaticInstance)
        app->PatternChanged.Raise(pattern);
}

// Works inwards from the fixed sizes: at window scale 1 and a height of 800, the ruler takes 36
// and the lane 260, leaving 504 for the grid and the piano.
void PianoRoll::UpdateLayout()
{
    // Moving children and setting up scrollbars can lead back here, and the flag turns such nested
    // calls into no-ops.
    if (laying)
        return;
    laying = true;
    const int32_t ht = TimelineSizeY();
    const int32_t w = std::max(Width(), 1), h = std::max(Height(), 1);
    const int32_t p = pianoSizeX;
    // Read before anything moves and set again at the end, so the view stays where it was as far
    // as the new sizes allow.
    const int32_t scrollX = ScrollX(), scrollY = ScrollY();
    const int32_t hp = showNoteParams ? Dpi().ScaleForWindow(260) : 0;
    SetupHorizontalScrollbar(p, 0);
    SetupVerticalScrollbar(ht, hp);
    corner->Move(0, 0, p, ht);
    // A control shorter than the ruler and lane together would give a negative height, such as 250
    // - 36 - 260 = -46, so 1 is the minimum.
    piano->Move(0, ht, p, std::max(h - ht - hp, 1));
    timeline->Move(p, 0, std::max(w - p, 1), ht);
    viewport->Move(p, ht, std::max(w - p, 1), std::max(h - ht - hp, 1));
    paramScale->SetVisible(showNoteParams);
    paramEditor->SetVisible(showNoteParams);
    if (showNoteParams) {
        // The lane hangs from the viewport's bottom edge, so the viewport has to be placed first.
        paramScale->Move(0, viewport->Bottom(), p, hp);
        paramEditor->Move(p, viewport->Bottom(), timeline->Width(), hp);
        paramEditor->SetZoomY(1.0f);
    }
    UpdateZoomStuff();
    ResizeToolPanel();
    SetScrollX(scrollX);
    SetScrollY(scrollY);
    laying = false;
    LogGridPlacement();
}

// Runs on each tick as well as after a layout, so it writes to the log only when the rectangle
// differs from the last one logged.
void PianoRoll::LogGridPlacement()
{
    if (!ParentWindow())
        return;
    const Rectangle r = viewport->WindowRectangle();
    if (r == loggedGridPlacement)
        return;
    loggedGridPlacement = r;
    Log::LogMessage(LogSeverity::Info, "PianoRoll: grid " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                                           std::to_string(r.width) + "x" + std::to_string(r.height));
}

void PianoRoll::OnResize(ResizeEventArgs& e)
{
    PianoRollPane::OnResize(e);
    UpdateLayout();
}

void PianoRoll::OnContainerPointerDownNotify(Control* control, PointerEventArgs& e, bool before)
{
    // Middle presses over the parameter lane skip the base class handling. The event position is
    // relative to the pressed control, so it is converted to window coordinates before the test.
    // The visibility check is needed because a hidden lane is not moved and keeps its old
    // rectangle.
    if (e.Middle() && showNoteParams && paramEditor->WindowRectangle().Contains(control->ControlToWindow(e.pos)))
        return;
    PianoRollPane::OnContainerPointerDownNotify(control, e, before);
}

void PianoRoll::DropVanishedTrack()
{
    if (!track)
        return;
    // Compared by address only: a deleted track must not be touched.
    const Project* project = OstraStudio::StaticProject;
    // The remembered id finds the candidate, and only the same object at that id counts as still
    // present. Without a project the track is dropped too.
    if (project && project->FindTrack(trackId) == static_cast<ostra::Track*>(track))
        return;
    track = nullptr;
    trackId = -1;
    // Selected locations index into the old track's patterns and mean nothing without it.
    selectedNotes.Clear();
    ClearSelectionRect();
    // The parameter descriptions belonged to the vanished project.
    noteParam = nullptr;
    noteParamsList.clear();
    noteParamStrings.clear();
    MarkDirty();
}

void PianoRoll::OnRender(GraphicsBase& g)
{
    // Has to come before the base class draws, since painting may reach the track.
    DropVanishedTrack();
    PianoRollPane::OnRender(g);
}

void PianoRoll::Tick(float delta)
{
    // Follow mode and the base tick run after this check, so they see either a live track or null.
    DropVanishedTrack();
    PianoRollPane::Tick(delta);
    TickFollowMode();
    // A parent can move the editor within the window without resizing it, which UpdateLayout would
    // not notice.
    LogGridPlacement();
}

} // namespace ostra
