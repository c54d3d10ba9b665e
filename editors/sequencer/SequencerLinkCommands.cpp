/*
 * Changes how the selected instances share patterns: one command merges identical patterns, the
 * other gives linked instances a pattern of their own. Each opens a single undo transaction over
 * the tracks of the selection. The player lock is taken only for short stretches, per track when
 * merging and per instance when unlinking, so playback is not held up for the whole command.
 */
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/OstraStudio.h"
#include "editors/sequencer/PatternCloning.h"
#include "editors/sequencer/Sequencer.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Channel.h"
#include "model/song/Track.h"
#include "platform/log/Log.h"

namespace ostra {

void Sequencer::MergeSelectionIdenticalPatterns()
{
    OstraStudio* app = App();
    ostra::Project* project = GetProject();
    if (!app || !project || !song)
        return;
    UndoRedoManager& undo = *app->UndoRedoManager();
    undo.BeginTransaction(GetSelectionTrackScopeAndIds(), TransactionFlags::None);
    std::vector<std::pair<Track*, std::set<int32_t>>> perTrack;
    for (const auto& [key, value] : selectedPatternInstances.Entries()) {
        Track* track = FindTrack(InstanceKeyTrackId(key));
        if (!track || !GetPatternInstance(key))
            continue;
        // Grouping by track lets each track merge once, with all its selected indices together.
        // The set removes repeated indices and keeps them in order.
        auto group = std::find_if(perTrack.begin(), perTrack.end(), [track](const auto& g) { return g.first == track; });
        if (group == perTrack.end())
            group = perTrack.insert(perTrack.end(), {track, {}});
        group->second.insert(InstanceKeyIndex(key));
    }
    int32_t merged = 0;
    for (auto& [track, indices] : perTrack) {
        project->LockPlayerWrite();
        merged += track->MergeIdenticalPatterns(&indices);
        // The init-capture makes a copy because a C++17 lambda cannot capture a structured binding
        // by name.
        project->UnlockPlayerWrite([track = track] { track->IncrementPlayerVersion(); });
    }
    // The total over all tracks decides both how the transaction ends and which notification
    // appears.
    undo.AbortOrEndTransaction(merged > 0);
    app->DisplayNotification(merged > 0 ? PatterMergedFormatToast.Format(merged) : NoPatterMergedToast.Value());
    MarkDirty();
}

void Sequencer::MakeSelectedPatternsUnique()
{
    OstraStudio* app = App();
    ostra::Project* project = GetProject();
    if (!app || !project || !song)
        return;
    UndoRedoManager& undo = *app->UndoRedoManager();
    undo.BeginTransaction(GetSelectionTrackScopeAndIds(), TransactionFlags::None);
    for (const auto& [key, value] : selectedPatternInstances.Entries()) {
        Track* track = FindTrack(InstanceKeyTrackId(key));
        PatternInstance* instance = GetPatternInstance(key);
        // Tested anew for each instance, after earlier ones in the loop may already have moved to
        // their clones. A pattern with a single instance needs no clone.
        if (!instance || !instance->Pattern || !instance->Pattern->HasMultipleInstances())
            continue;
        project->LockPlayerWrite();
        Pattern* clone = ClonePatternForTrack(*instance->Pattern, *track);
        // A full track takes no clone: the instance then stays linked
        // rather than being left without a pattern.
        if (clone) {
            instance->Pattern = clone;
            // The pattern is replaced directly in the instance, without the track taking part, so
            // the track has to be told which index its cached data no longer fits.
            track->InvalidateCumulativeCache(InstanceKeyIndex(key));
        }
        project->UnlockPlayerWrite([track] { track->IncrementPlayerVersion(); });
        // Reported after the unlock, so that building and writing the message does not keep the
        // player waiting.
        if (!clone)
            Log::LogMessage(LogSeverity::Warning, "Unlink left an instance linked: track " +
                                                      std::to_string(track->Id()) + " of channel \"" +
                                                      track->GetChannel()->Name() + "\" holds the most patterns it may.");
    }
    undo.EndTransaction(false);
    MarkDirty();
}

} // namespace ostra
