/*
 * Deletes pattern instances, either the whole selection or a single one, and keeps the selection
 * valid. A selection key is made of a track id and an index into that track's instance list, and a
 * removal shifts the indices behind it. The bulk path therefore turns keys into pairs of track and
 * bar before it removes anything, while the single path renumbers the keys that remain.
 */
#include <algorithm>
#include <optional>

#include "app/OstraStudio.h"
#include "editors/sequencer/Sequencer.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Song.h"
#include "model/song/Track.h"

namespace ostra {

// Gives one scope per track, in the order in which the selection first meets it. Three instances
// on track 5 and one on track 9 yield two scopes. It has to be read while the selection is still
// filled.
TransactionScopeList Sequencer::GetSelectionTrackScopeAndIds() const
{
    TransactionScopeList scopes;
    for (const auto& [key, value] : selectedPatternInstances.Entries()) {
        const TransactionScopeAndId scope(TransactionScope::Track, InstanceKeyTrackId(key));
        if (std::find(scopes.begin(), scopes.end(), scope) == scopes.end())
            scopes.push_back(scope);
    }
    return scopes;
}

// Keys whose track is gone or whose index is out of range are left out, so callers get only live
// tracks and bars.
std::vector<std::pair<Track*, int32_t>> Sequencer::SelectedTracksAndBars() const
{
    std::vector<std::pair<Track*, int32_t>> instances;
    for (const auto& [key, value] : selectedPatternInstances.Entries())
        if (Track* track = FindTrack(InstanceKeyTrackId(key))) {
            const auto& list = track->PatternInstances();
            const int32_t index = InstanceKeyIndex(key);
            if (index >= 0 && size_t(index) < list.size())
                instances.emplace_back(track, list[size_t(index)].Bar);
        }
    return instances;
}

void Sequencer::Delete()
{
    DeletePatternInstances(SelectedTracksAndBars(), true, true);
}

// The undo scopes come from the selection and not from the list passed in, so the list must name
// tracks that the selection also covers. An empty selection returns early, whatever the list
// holds.
void Sequencer::DeletePatternInstances(const std::vector<std::pair<Track*, int32_t>>& instances, bool ownTransaction,
                                       bool alsoBars)
{
    OstraStudio* app = App();
    ostra::Project* project = GetProject();
    if (selectedPatternInstances.Empty() || !app || !project)
        return;
    UndoRedoManager& undo = *app->UndoRedoManager();
    // Without its own transaction the caller holds the write lock already.
    std::optional<ScopedPlayerWriteLock> lock;
    if (ownTransaction) {
        undo.BeginTransaction(GetSelectionTrackScopeAndIds(), TransactionFlags::None);
        lock.emplace(project->GetScopedPlayerWriteLock());
    }
    {
        // From the end, by bar: earlier removals on a track shift the
        // indices of later instances, never their bars.
        for (auto it = instances.rbegin(); it != instances.rend(); ++it) {
            Track& track = *it->first;
            const int32_t index = track.FindPatternInstanceIndexAtBar(it->second, PatternSearchMode::Default);
            if (index < 0)
                continue;
            track.DeletePatternInstance(index);
            track.IncrementPlayerVersion();
            app->PatternInstancesIndicesChanged.Raise(&track);
        }
    }
    // Does nothing if no lock was taken here; otherwise the player may read again before the
    // transaction is closed.
    lock.reset();
    selectedPatternInstances.Clear();
    if (alsoBars)
        selectedBarSettings.clear();
    MarkDirty();
    if (ownTransaction)
        undo.EndTransaction(false);
}

void Sequencer::DeleteSinglePattern(uint64_t key)
{
    OstraStudio* app = App();
    ostra::Project* project = GetProject();
    Track* track = FindTrack(InstanceKeyTrackId(key));
    const int32_t index = InstanceKeyIndex(key);
    // A key that resolves to an instance also proves that the track was found, which is why the
    // track is used below without a check of its own.
    if (!app || !project || !GetPatternInstance(key))
        return;
    UndoRedoManager& undo = *app->UndoRedoManager();
    undo.BeginTransaction(TransactionScope::Track, track->Id(), TransactionFlags::None);
    project->LockPlayerWrite();
    track->DeletePatternInstance(index);
    // Later instances of the track moved down by one; their keys follow.
    const std::vector<std::pair<uint64_t, int32_t>> kept = selectedPatternInstances.Entries();
    // The entries were copied beforehand, so clearing does not take them from the loop.
    selectedPatternInstances.Clear();
    // With index 2 deleted, selected indices 1, 2 and 4 of the same track become 1 and 3. The
    // deleted index matches no branch and so drops out, and keys on other tracks stay as they are.
    for (const auto& [selected, value] : kept) {
        if (InstanceKeyTrackId(selected) != track->Id())
            selectedPatternInstances.Add(selected, value);
        else if (InstanceKeyIndex(selected) > index)
            selectedPatternInstances.Add(MakeInstanceKey(track->Id(), InstanceKeyIndex(selected) - 1), value);
        else if (InstanceKeyIndex(selected) < index)
            selectedPatternInstances.Add(selected, value);
    }
    app->PatternInstancesIndicesChanged.Raise(track);
    project->UnlockPlayerWrite([track] { track->IncrementPlayerVersion(); });
    undo.EndTransaction(false);
    MarkDirty();
}

} // namespace ostra
