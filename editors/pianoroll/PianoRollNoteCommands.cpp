// Flags and slides of a note, and of the other selected notes with it.
#include <algorithm>

#include "editors/pianoroll/PianoRoll.h"
#include "editors/pianoroll/PianoRollEditing.h"
#include "model/project/Project.h"
#include "model/song/Note.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra {

// The grabbed note changes first, so followGrabbed can copy its new state to the others. The
// transaction opens before the player lock is taken and ends after it is released, and a missing
// note returns before either.
void PianoRoll::RunNoteFlagCommand(PatternNoteIndex location, bool applyToSelection,
                                   const std::function<void(Note& note, const Note& grabbed)>& followGrabbed,
                                   const std::function<void(Note& grabbed)>& changeGrabbed)
{
    UndoRedoManager* undo = pianoroll::Undo();
    Note* grabbed = track ? track->GetNoteAt(location) : nullptr;
    if (!undo || !grabbed)
        return;
    // The note acted on need not be selected; its pattern is covered all the same.
    TransactionScopeList scopes = GetSelectionScopeAndIds();
    const TransactionScopeAndId own(TransactionScope::Pattern,
                                    track->PatternInstances()[size_t(location.PatternInstanceIndex)].Pattern->Id());
    // Added only when absent, so the pattern of a selected note is not listed twice.
    if (std::find(scopes.begin(), scopes.end(), own) == scopes.end())
        scopes.push_back(own);
    undo->BeginTransaction(scopes);
    Song()->Project()->LockPlayerWrite();
    changeGrabbed(*grabbed);
    if (applyToSelection)
        for (Note* note : OtherSelectedNotes(grabbed))
            followGrabbed(*note, *grabbed);
    UnlockPlayerWriteStampingTrack();
    MarkDirty();
    undo->EndTransaction();
}

// The other notes take the grabbed note's new flag instead of flipping their own, so a mixed
// selection ends up uniform.
void PianoRoll::ToggleNoteAttack(PatternNoteIndex location, bool applyToSelection)
{
    RunNoteFlagCommand(
        location, applyToSelection, [](Note& note, const Note& grabbed) { note.SetNoAttack(grabbed.NoAttack()); },
        [](Note& grabbed) { grabbed.SetNoAttack(!grabbed.NoAttack()); });
}

void PianoRoll::ToggleArpeggio(PatternNoteIndex location, bool applyToSelection)
{
    RunNoteFlagCommand(
        location, applyToSelection, [](Note& note, const Note& grabbed) { note.SetArpeggio(grabbed.Arpeggio()); },
        [](Note& grabbed) { grabbed.SetArpeggio(!grabbed.Arpeggio()); });
}

// The grabbed note's callback records hadRelease before changing anything, and the followers act
// on that record, so the selection gains or loses its releases together.
void PianoRoll::ToggleManualRelease(PatternNoteIndex location, bool applyToSelection)
{
    bool hadRelease = false;
    // On a note of duration 0 no release fits: the setter keeps 0.
    RunNoteFlagCommand(
        location, applyToSelection,
        [&hadRelease](Note& note, const Note&) {
            // Each note is released at half its own length, not the grabbed note's: 96 gives 48,
            // and a length of 1 gives 0, the same value that removes a release.
            note.SetManualRelease(hadRelease ? 0 : std::min(note.Duration() / 2, note.Duration() - 1));
        },
        [&hadRelease](Note& grabbed) {
            hadRelease = grabbed.HasManualRelease();
            grabbed.SetManualRelease(hadRelease ? 0 : grabbed.Duration() / 2);
        });
}

namespace {

void ApplySlideMode(Note& note, int32_t slideMode)
{
    // A negative mode removes the slide. Extension and mode are reset with the target, so a slide
    // added later does not inherit them.
    if (slideMode < 0) {
        note.SetSlideNoteTarget(Note::NoSlideNote);
        note.SetSlideExtension(0);
        note.SetSlideNoteMode(0);
        return;
    }
    // A note that already slides keeps its target and only changes mode. A new slide goes five up,
    // or five down from 114 on: 60 gives 65 and 114 gives 109.
    if (!note.IsSlideNote())
        note.SetSlideNoteTarget(note.Value() < 114 ? note.Value() + 5 : note.Value() - 5);
    note.SetSlideNoteMode(slideMode);
}

} // namespace

// One track-wide step covers selected notes that lie in different patterns. When only the grabbed
// note is meant, the selection is cleared.
void PianoRoll::SetSlideNote(PatternNoteIndex location, bool applyToSelection, int32_t slideMode)
{
    UndoRedoManager* undo = pianoroll::Undo();
    Note* grabbed = track ? track->GetNoteAt(location) : nullptr;
    if (!undo || !grabbed)
        return;
    undo->BeginTransaction(TransactionScope::Track, track->Id());
    Song()->Project()->LockPlayerWrite();
    ApplySlideMode(*grabbed, slideMode);
    if (applyToSelection)
        for (Note* note : OtherSelectedNotes(grabbed))
            ApplySlideMode(*note, slideMode);
    else
        ClearSelection();
    UnlockPlayerWriteStampingTrack();
    MarkDirty();
    undo->EndTransaction();
}

} // namespace ostra
