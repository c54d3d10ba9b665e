/*
 * Carries the editor's state between sessions and undo steps, and keeps the view on the playhead
 * during playback. User preferences go through the settings object, while the bound track,
 * selection and view go through the project buffer. One Serialize routine both reads and writes,
 * so the order of its calls is the data format. The playhead's drawing and the follow scroll take
 * their positions separately: only the drawing obeys a playhead drag.
 */
#include <algorithm>
#include <vector>

#include "app/OstraStudio.h"
#include "editors/frame/SnapPreset.h"
#include "editors/pianoroll/PianoRoll.h"
#include "editors/pianoroll/PianoRollTimeline.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "editors/frame/EditorUtils.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Track.h"
#include "platform/editorsettings/PianoRollSettings.h"
#include "platform/input/Keys.h"
#include "platform/settings/Settings.h"

namespace ostra {

void PianoRoll::LoadSettings()
{
    const auto& settings = Settings::GetCustomEditorSettings<PianoRollSettings>();
    SetSnapPresetIndex(settings.SnapGrid);
    snapTickEnabled = settings.SnapTickEnabled;
    snapParamValuesEnabled = settings.SnapParamValueEnabled;
    followMode = settings.FollowMode;
    SetNoteCreateMode(settings.NoteCreateMode);
}

// Mirrors LoadSettings; a preference added to one has to be added to the other.
void PianoRoll::SaveSettings()
{
    auto& settings = Settings::GetCustomEditorSettings<PianoRollSettings>();
    settings.SnapGrid = snapPreset;
    settings.SnapTickEnabled = snapTickEnabled;
    settings.SnapParamValueEnabled = snapParamValuesEnabled;
    settings.FollowMode = followMode;
    settings.NoteCreateMode = noteCreateMode;
}

void PianoRoll::Serialize(ProjectBuffer& buffer, bool restoreView)
{
    const bool reading = buffer.IsReading();
    // Must come before track->Id() below, which would otherwise be called on a track that is gone.
    if (!reading)
        DropVanishedTrack();
    trackId = track ? track->Id() : -1;
    buffer.Serialize(trackId, true);
    if (reading) {
        // Falls back to the application's project when the buffer names none.
        ostra::Project* project = buffer.Project() ? buffer.Project() : OstraStudio::StaticProject;
        ostra::Track* found = project && trackId >= 0 ? project->FindTrack(trackId) : nullptr;
        // An id that names another kind of track binds none.
        track = found ? found->AsPianoRoll() : nullptr;
        // Keeps the id in step with the pointer: an id that could not be bound is forgotten.
        trackId = track ? trackId : -1;
    }
    buffer.Serialize(selectionRectTickMin);
    buffer.Serialize(selectionRectTickMax);
    buffer.Serialize(selectionRectNoteMin);
    buffer.Serialize(selectionRectNoteMax);

    // When reading, this initial value is replaced by the stored count.
    int32_t count = selectedNotes.Size();
    buffer.Serialize(count);
    if (reading) {
        std::vector<NoteSelection::Entry> read;
        for (int32_t i = 0; i < count; i++) {
            PatternNoteIndex location;
            int32_t value = 0;
            buffer.Serialize(location.PatternInstanceIndex);
            buffer.Serialize(location.NoteIndex);
            buffer.Serialize(value);
            read.emplace_back(location, value);
        }
        selectedNotes.Clear();
        for (const auto& [location, value] : read)
            selectedNotes.Add(location, value);
        MarkDirty();
    } else {
        // Entries are copied because Serialize takes references it may write to.
        for (auto [location, value] : selectedNotes.Entries()) {
            buffer.Serialize(location.PatternInstanceIndex);
            buffer.Serialize(location.NoteIndex);
            buffer.Serialize(value);
        }
    }

    // Track and selection are restored by now; only the view depends on restoreView.
    if (!buffer.BeginOptionalSection(restoreView))
        return;
    // Scroll passes through locals because it is applied with setters, after the zoom that was
    // read has taken effect.
    int32_t scrollX = ScrollX(), scrollY = ScrollY();
    buffer.Serialize(scrollX);
    buffer.Serialize(scrollY);
    buffer.Serialize(zoomX);
    buffer.Serialize(zoomY);
    buffer.Serialize(noteDuration);
    buffer.EndOptionalSection();
    if (reading) {
        UpdateEditContext();
        UpdateZoomStuff();
        SetScrollX(scrollX);
        SetScrollY(scrollY);
        ReapplyZoomAndScroll();
    }
}

// A playhead being dragged shows at the drag position, ahead of the player's own. Without an
// application the tick is 0.
int32_t PianoRoll::GetPlayheadRenderTick() const
{
    int32_t tick = 0;
    if (timeline->IsDraggingPlayhead(tick))
        return tick;
    const OstraStudio* app = OstraStudio::StaticInstance;
    return app ? app->SongPlayerDisplayPositionTick() : 0;
}

void PianoRoll::RenderPlayHead(GraphicsBase& g, bool withImage, int32_t height, int32_t columnOffset)
{
    const int32_t x = int32_t(TickToViewportPixelX(GetPlayheadRenderTick(), true));
    EditorUtils::RenderPlayHead(g.ForegroundCommandList(), hoverPlayHead ? Theme::WhiteColor : Theme::LightGreyColor1,
                                Theme::DarkGreyColor1, bmpPlayHead, x, Width(), height, withImage, columnOffset);
}

void PianoRoll::TickFollowMode()
{
    OstraStudio* app = OstraStudio::StaticInstance;
    // Following pauses while the user pans or drags, so the view does not move under the pointer.
    if (!followMode || !app || !app->IsPlaying() || IsPanning() || HasCaptureOperation() || !track)
        return;
    const float position = TickToViewportPixelX(app->SongPlayerDisplayPositionTick(), false);
    // Holds the playhead at a fixed share of the width: at position 1500 in an 800 pixel viewport
    // with a share of 0.25, the scroll becomes 1300.
    SetScrollX(int32_t(position - float(viewport->Width()) * Settings::FollowPercent));
}

// Escape is used up here; other keys go to the note commands first and reach the base pane only if
// those decline them.
void PianoRoll::OnKeyDown(KeyEventArgs& e)
{
    if (e.Key() == Keys::Escape) {
        ClearSelection();
        ClearSelectionRect();
        e.MarkHandled();
        return;
    }
    if (HandleNoteKeys(e))
        return;
    PianoRollPane::OnKeyDown(e);
}

} // namespace ostra
