/*
 * Draws a new note in the grid as one drag, in which an update first restores the model and then
 * builds the note afresh. The press fixes tick and value; in resize mode later updates keep them
 * and stretch the note, otherwise the note follows the pointer. Edits are made under the song
 * player's write lock, and where no pattern instance covers the tick a one-bar one is made. The
 * transaction a call opens stays open for the next to restore, and the final call ends it, so a
 * drag leaves a single undo step.
 */
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/OstraStudio.h"
#include "editors/pianoroll/NoteCreationMode.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Note.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "platform/log/Log.h"
#include "controls/window/ControlWindow.h"

namespace ostra {

namespace {

// Every edit of the grid is stamped so that the song player re-reads the track.
void UnlockStamping(Project& project, PianoRollTrack& track)
{
    project.UnlockPlayerWrite([&track] { track.IncrementPlayerVersion(); });
}

} // namespace

void PianoRoll::Viewport::CreateNote(PointerEventArgs& e, CaptureOperationState state)
{
    OstraStudio* app = OstraStudio::StaticInstance;
    PianoRollTrack* track = pianoRoll.Track();
    ostra::Song* song = pianoRoll.Song();
    UndoRedoManager* undo = app ? app->UndoRedoManager() : nullptr;
    if (!track || !song || !song->Project() || !undo)
        return;
    Project& project = *song->Project();
    const bool updating = state != CaptureOperationState::Starting;
    const bool final = state == CaptureOperationState::Ending || state == CaptureOperationState::Aborting;
    const bool resizeMode = pianoRoll.NoteCreateMode() == NoteCreationMode::Resize;

    int32_t tick = PixelXToTick(e.X(), true, true, SnapMode::Down);
    int32_t value = PixelYToNoteValue(e.Y(), true, true);
    if (!updating) {
        captureTick = tick;
        captureNoteValue = value;
        setHoverToCaptureTick = true;
    } else if (resizeMode) {
        tick = captureTick;
        value = captureNoteValue;
    }

    project.LockPlayerWrite();
    if (updating && undo->HasTransactionInProgress()) {
        // Each update starts again from the model before the drag.
        undo->RestoreTransaction();
        undo->AbortTransaction();
    }
    // Looked up only after the rollback, which takes back any pattern and instance made by the
    // previous update.
    int32_t instanceIndex = track->FindPatternInstanceIndexAtTick(tick, PatternSearchMode::FailIfNotFound);
    PianoRollPattern* pattern = nullptr;
    if (instanceIndex >= 0) {
        pattern = static_cast<PianoRollPattern*>(track->PatternInstances()[size_t(instanceIndex)].Pattern);
        undo->BeginTransaction(TransactionScope::Pattern, pattern->Id());
    } else {
        undo->BeginTransaction(TransactionScope::Track, track->Id());
        pattern = track->CreatePianoRollPattern();
        if (pattern)
            instanceIndex = track->CreatePatternInstance(pattern, song->GetBarAtTick(tick), 1);
        if (!pattern || instanceIndex < 0) {
            // The track holds as many patterns as it can: leave the model as it was.
            undo->RestoreTransaction();
            undo->AbortTransaction();
            // Released without a stamp, since the restored model holds nothing new for the player
            // to read.
            project.UnlockPlayerWrite();
            Log::LogMessage(LogSeverity::Warning, "PianoRoll: no pattern could be made for a new note");
            return;
        }
    }
    const int32_t localTick = tick - track->GetPatternInstanceStartTick(instanceIndex);
    int32_t duration = pianoRoll.NoteDuration();
    if (resizeMode) {
        const Point travel = e.Position() - capturePressPosition;
        // Once met, the threshold stays met for the updates that follow, so coming back near the
        // press point does not make the note jump to the default length.
        if (std::max(std::abs(travel.x), std::abs(travel.y)) >= ResizeThresholdPixels)
            createResizeThresholdMet = true;
        // The start was snapped down and the end is snapped up, so the cell under the pointer is
        // covered: with a snap of 120, a press at 250 and a pointer at 400 give 240 to 480, a
        // duration of 240. A pointer left of the start still leaves a length of 1.
        if (createResizeThresholdMet)
            duration = std::max(1, PixelXToTick(e.X(), true, false, SnapMode::Up) - tick);
    }
    int32_t existing = -1;
    if (Note* same = pattern->FindNoteAt(localTick, value, existing); same && existing >= 0)
        pattern->DeleteNoteAt(existing);
    const int32_t noteIndex = pattern->AddNote(std::make_unique<Note>(value, localTick, duration));
    UnlockStamping(project, *track);
    MarkDirty();
    PlayPreviewNote(value);
    pianoRoll.ClearSelection();
    // The selection is set again in each update, because the rebuilt note may have got another
    // index.
    pianoRoll.AddNoteToSelection(PatternNoteIndex(instanceIndex, noteIndex));

    // Leaves the transaction open on purpose: the next update needs it to restore the model.
    if (!final)
        return;
    track->InvalidateCumulativeCache(pattern);
    pianoRoll.FirePatternChanged(pattern);
    ResetPreviewNote(true);
    undo->EndTransaction(false);
    lastCreatedNoteTime = ParentWindow() ? ParentWindow()->Now() : 0.0;
    lastCreatedNoteValue = value;
    lastCreatedNoteTick = tick;
    setHoverToCaptureTick = false;
    // The drawn length becomes the default for the next note, read back from the pattern as the
    // note holds it.
    if (resizeMode)
        pianoRoll.SetNoteDuration(pattern->Notes()[size_t(noteIndex)]->Duration());
}

} // namespace ostra
