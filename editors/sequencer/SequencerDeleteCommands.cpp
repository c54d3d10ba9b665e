#include <algorithm>

#include "app/OstraStudio.h"
#include "editors/sequencer/Sequencer.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Song.h"
#include "model/song/Track.h"

namespace ostra {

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

void Sequencer::DeletePatternInstances(const std::vector<std::pair<Track*, int32_t>>& instances, bool ownTransaction,
                                       bool alsoBars)
{
    OstraStudio* app = App();
    ostra::Project* project = GetProject();
    if (selectedPatternInstances.Empty() || !app || !project)
        return;
    UndoRedoManager& undo = *app->UndoRedoManager();
    if (ownTransaction)
        undo.BeginTransaction(GetSelectionTrackScopeAndIds(), TransactionFlags::None);
    {
        ScopedPlayerWriteLock lock = project->GetScopedPlayerWriteLock();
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
    selectedPatternInstances.Clear();
    if (alsoBars)
        selectedBarSettings.clear();
    MarkDirty();
    if (ownTransaction)
        undo.EndTransaction(false);
}

} // namespace ostra
