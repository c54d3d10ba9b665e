// Copy, cut, paste and delete of automation vertices. A copy starts at tick
// 0; a paste lands at the play head, snapped, and becomes the selection.
#include <algorithm>

#include "app/OstraStudio.h"
#include "editors/instrument/automation/AutomationEditor.h"
#include "model/base/CorruptedDataError.h"
#include "model/project/Clipboard.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Song.h"
#include "platform/log/Log.h"

namespace ostra {

// Selected vertices travel to the clipboard and back as a list of ticks and values. Copying reads
// them from the sorted selection and counts their ticks from the first one; cutting adds a delete.
// Pasting loads the list, chooses the undo scope from the instances under its two ends and hands
// the list to RecreateSelectedVertices while the player write lock is held. Deleting relies on
// DeleteSelectedVertices to open its own step and take the lock.
bool AutomationEditor::CanPaste() const { return Clipboard::ContainsAutomationVertices(); }

void AutomationEditor::Copy()
{
    if (selectedVertices.Empty())
        return;
    std::vector<AutomationVertex> vertices = GetCopyOfSelectedVertices();
    if (vertices.empty())
        return;
    // The list comes sorted by tick, so its front holds the smallest: ticks 960, 1200 and 1440 are
    // saved as 0, 240 and 480.
    const int32_t first = vertices.front().Tick;
    for (AutomationVertex& v : vertices)
        v.Tick -= first;
    Clipboard::SaveAutomationVertices(vertices);
    if (OstraStudio* app = OstraStudio::StaticInstance)
        app->DisplayNotification(VerticesCopiedToast.Value());
}

void AutomationEditor::Cut()
{
    // Copying has to come first, because the delete empties the selection.
    Copy();
    DeleteSelectedVertices(true, true);
}

void AutomationEditor::Delete() { DeleteSelectedVertices(true, true); }

void AutomationEditor::Paste()
{
    ostra::Song* song = Song();
    UndoRedoManager* undo = Undo();
    if (!track || !song || !song->Project() || !undo)
        return;
    OstraStudio* app = OstraStudio::StaticInstance;
    std::optional<std::vector<AutomationVertex>> vertices;
    // The blob comes from outside: a damaged one is refused before any step begins.
    try {
        vertices = Clipboard::LoadAutomationVertices(song->Project());
    } catch (const CorruptedDataError& error) {
        Log::LogMessage(LogSeverity::Error, std::string("Pasting vertices failed: ") + error.what());
        if (app)
            app->DisplayNotification(error.what());
        return;
    }
    if (!vertices || vertices->empty())
        return;
    int32_t span = 0;
    for (const AutomationVertex& v : *vertices)
        span = std::max(span, v.Tick);
    const int32_t position = SnapTick(app ? app->SongPlayerDisplayPositionTick() : 0, SnapMode::Auto);
    const int64_t spanEnd = int64_t(position) + span;
    // Both lookups give -1 when their end lies outside the song or on a bar that no instance
    // covers.
    const int32_t first = position >= 0 && position < song->LengthInTicks()
                              ? track->FindPatternInstanceIndexAtBar(song->GetBarAtTick(position))
                              : -1;
    const int32_t last = spanEnd >= 0 && spanEnd < song->LengthInTicks()
                             ? track->FindPatternInstanceIndexAtBar(song->GetBarAtTick(int32_t(spanEnd)))
                             : -1;
    // A pattern step is enough only if both ends fall in the same existing instance. Otherwise the
    // paste may reach several patterns or create new ones, which takes a step of the whole track.
    if (first >= 0 && first == last)
        undo->BeginTransaction(TransactionScope::Pattern, track->PatternInstances()[size_t(first)].Pattern->Id());
    else
        undo->BeginTransaction(TransactionScope::Track, track->Id());
    Project& project = *song->Project();
    project.LockPlayerWrite();
    const bool placed = RecreateSelectedVertices(*vertices, position, 0.0f, true);
    UnlockStamping(project);
    // After a failure RecreateSelectedVertices has already restored and dropped the step, so there
    // is none left to end.
    if (placed)
        undo->EndTransaction(false);
    Redraw();
}

} // namespace ostra
