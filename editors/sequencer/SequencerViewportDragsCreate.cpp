// A click on an empty cell: a new empty pattern of the track's kind with
// a one-bar instance there, as one undo step.
#include "app/OstraStudio.h"
#include "controls/window/ControlWindow.h"
#include "editors/sequencer/SequencerViewport.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Track.h"

namespace ostra {

void Sequencer::Viewport::CreateSinglePatternAndInstance(Track& track, int32_t bar)
{
    OstraStudio* app = sequencer.App();
    ostra::Project* project = sequencer.GetProject();
    if (!app || !project || !app->UndoRedoManager())
        return;
    UndoRedoManager& undo = *app->UndoRedoManager();
    undo.BeginTransaction(TransactionScope::Track, track.Id(), TransactionFlags::None);
    project->LockPlayerWrite();
    // None when the track already holds as many patterns as it may.
    if (Pattern* pattern = track.CreatePattern()) {
        track.CreatePatternInstance(pattern, bar, 1);
        app->PatternInstancesIndicesChanged.Raise(&track);
        Track* changed = &track;
        project->UnlockPlayerWrite([changed] { changed->IncrementPlayerVersion(); });
        undo.EndTransaction(false);
    } else {
        project->UnlockPlayerWrite();
        undo.AbortTransaction();
    }
    lastCreatedPatternTime = ParentWindow() ? ParentWindow()->Now() : 0.0;
    lastCreatedTrackId = track.Id();
    lastCreatedBar = bar;
    MarkDirty();
}

} // namespace ostra
