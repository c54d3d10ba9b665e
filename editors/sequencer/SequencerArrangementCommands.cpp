/*
 * Moves or copies the selected pattern instances, and the custom time signatures of selected bars,
 * by a number of rows and bars as one undoable step. MoveOrCopySelection takes a sorted copy of
 * the selection, collects the objects the transaction must cover, removes the sources when moving,
 * and then places each instance through Placement. The model edits happen with the player write
 * lock held inside an open transaction. If a target track cannot take a pattern clone, everything
 * is restored and the transaction aborted; otherwise the selection is rebuilt on the placed
 * instances.
 */
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/OstraStudio.h"
#include "editors/sequencer/PatternCloning.h"
#include "editors/sequencer/Sequencer.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Channel.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "model/song/Track.h"
#include "platform/log/Log.h"

namespace ostra {

namespace {

std::string DescribeTrack(const Track& track)
{
    // A track without a channel is described with an empty name between the quotes.
    const Channel* channel = track.GetChannel();
    return "track " + std::to_string(track.Id()) + " of channel \"" + (channel ? channel->Name() : std::string()) +
           "\"";
}

// An automation clone driving another parameter keeps its values inside
// that parameter's range.
void RemapForTarget(Pattern& clone, Track& source, Track& target)
{
    const AutomationTrack* from = source.AsAutomation();
    AutomationTrack* to = target.AsAutomation();
    AutomationPattern* automation = clone.AsAutomation();
    // Tracks that are not automation, or that drive the same parameter, need no conversion, and
    // the clone keeps its values.
    if (!from || !to || !automation || from->ParameterId() == to->ParameterId())
        return;
    const ParameterInfo* targetParameter = to->Parameter();
    if (targetParameter)
        automation->RemapParameterValues(from->Parameter(), from->ParameterProvider(), *targetParameter,
                                         to->ParameterProvider());
}

// Places moved or copied instances one after the other. Later placements
// may shorten or replace earlier ones on the same track.
class Placement {
public:
    Placement(Song& song, OstraStudio& app, bool duplicate) : song(song), app(app), duplicate(duplicate) {}

    // The first failure is remembered in failedTrack and turns later calls into no-ops, so the
    // caller checks FailedTrack once after its walk. The bar must lie inside the song and the
    // target must be of the source's type, which the compatible flag of ForEachMoveOrCopyPattern
    // establishes.
    void Place(const InstanceCopy& instance, Track& source, Track& target, int32_t bar)
    {
        if (failedTrack)
            return;
        Pattern* pattern = PatternFor(instance, source, target);
        if (!pattern) {
            failedTrack = &target;
            return;
        }
        // Must come before the search for the next instance: one that already starts at this bar
        // would be found there and cut the new length to 0.
        MakeRoom(target, bar);
        int32_t length = instance.Len;
        const int32_t next = target.FindPatternInstanceIndexAtBar(bar, PatternSearchMode::NextIfNotFound);
        // The new instance ends where the next one starts, or at the song's end. Length 4 placed
        // at bar 6 becomes 2 if the next instance starts at bar 8, and also if there is none and
        // the song has 8 bars.
        length = next >= 0 ? std::min(length, target.PatternInstances()[size_t(next)].Bar - bar)
                           : std::min(length, song.LengthInBars() - bar);
        if (PianoRollTrack* pianoRoll = target.AsPianoRoll())
            pianoRoll->RemoveUnusedPerNoteParameters();
        target.CreatePatternInstance(pattern, bar, length);
        target.IncrementPlayerVersion();
        app.PatternInstancesIndicesChanged.Raise(&target);
        // Recorded by track id and bar, because later placements can shift the indices within the
        // track.
        created.emplace_back(target.Id(), bar);
    }

    const Track* FailedTrack() const { return failedTrack; }
    const std::vector<std::pair<int32_t, int32_t>>& Created() const { return created; }

private:
    // A null result means that the instance has no pattern or that no clone could be made; Place
    // treats both as failure. Staying on the same track without duplicate shares the original
    // pattern, while another track or a duplicate gets a clone.
    Pattern* PatternFor(const InstanceCopy& instance, Track& source, Track& target)
    {
        if (!instance.Pattern)
            return nullptr;
        if (&target == &source && !duplicate)
            return instance.Pattern;
        // Every instance of one source pattern shares one clone.
        const auto known = clones.find(instance.Pattern);
        if (known != clones.end())
            return known->second;
        Pattern* clone = ClonePatternForTrack(*instance.Pattern, target);
        if (!clone)
            return nullptr;
        // Done once, before the clone is stored for reuse; repeating it for each instance would
        // convert values that are already converted.
        RemapForTarget(*clone, source, target);
        clones.emplace(instance.Pattern, clone);
        return clone;
    }

    // Frees the start bar only; instances further right stay and limit the new length in Place. An
    // instance starting exactly here is deleted first, since trimming it would leave length 0. One
    // that starts earlier is cut to end here: bar 4 with length 6, cleared for bar 7, keeps length
    // 3, and its part beyond bar 7 is not kept.
    static void MakeRoom(Track& target, int32_t bar)
    {
        const int32_t starting = target.FindPatternInstanceIndexAtBar(bar, PatternSearchMode::FailIfNotFound);
        if (starting >= 0)
            target.DeletePatternInstance(starting);
        if (PatternInstance* covering = target.FindPatternInstanceAtBar(bar, PatternSearchMode::Default)) {
            covering->Len = std::min(covering->Len, bar - covering->Bar);
            // The length was written directly into the instance, so the track's cached data has to
            // be invalidated here.
            target.InvalidateCumulativeCache(target.FindPatternInstanceIndexAtBar(covering->Bar));
        }
    }

    Song& song;
    OstraStudio& app;
    bool duplicate;
    std::unordered_map<const Pattern*, Pattern*> clones;
    std::vector<std::pair<int32_t, int32_t>> created;
    // Null as long as each placement so far has succeeded.
    const Track* failedTrack = nullptr;
};

} // namespace

// Computes the bounding box of the selection, together with the key of the instance that sets each
// edge. Instances at bar 2 with length 4 on row 1 and at bar 5 with length 2 on row 3 give bars 2
// to 7, the end being exclusive, and rows 1 to 3. Keys that no longer resolve are skipped; if none
// resolves, the result is false and the range stays at its defaults. On a tie the earlier entry
// keeps the edge.
bool Sequencer::GetSelectedPatternsRange(SelectedPatternsRange& range) const
{
    range = SelectedPatternsRange();
    bool any = false;
    for (const auto& [key, value] : selectedPatternInstances.Entries()) {
        const PatternInstance* instance = GetPatternInstance(key);
        const Track* track = FindTrack(InstanceKeyTrackId(key));
        if (!instance || !track)
            continue;
        const int32_t row = GetRowForTrack(track);
        if (!any || instance->Bar < range.firstBar)
            range.firstBar = instance->Bar, range.firstBarKey = key;
        if (!any || instance->BarPlusLen() > range.endBar)
            range.endBar = instance->BarPlusLen(), range.endBarKey = key;
        if (!any || row < range.firstRow)
            range.firstRow = row, range.firstRowKey = key;
        if (!any || row > range.lastRow)
            range.lastRow = row, range.lastRowKey = key;
        any = true;
    }
    return any;
}

// Takes bar, length and pattern by value, because selection keys contain an instance index that
// deleting and placing would make stale.
std::vector<InstanceCopy> Sequencer::GetCopyOfSelectedPatternInstances() const
{
    std::vector<InstanceCopy> copies;
    for (const auto& [key, value] : selectedPatternInstances.Entries()) {
        Track* track = FindTrack(InstanceKeyTrackId(key));
        const PatternInstance* instance = GetPatternInstance(key);
        if (track && instance)
            copies.push_back(InstanceCopy{track, instance->Bar, instance->Len, instance->Pattern});
    }
    // Within a track the bars ascend, so placement runs from left to right.
    std::stable_sort(copies.begin(), copies.end(), [](const InstanceCopy& a, const InstanceCopy& b) {
        return a.track->Id() != b.track->Id() ? a.track->Id() < b.track->Id() : a.Bar < b.Bar;
    });
    return copies;
}

// Reports each instance, including those that land outside the grid or the song: target is null
// for an invalid row, and compatible is false for a bar outside the song or a track of another
// type. In a song of 16 bars, an instance at bar 14 moved by 3 gives bar 17 and is not compatible.
// Only the start bar is tested, as Place trims the length.
void Sequencer::ForEachMoveOrCopyPattern(const std::vector<InstanceCopy>& instances, int32_t rowDelta,
                                         int32_t barDelta, const MoveOrCopyCallback& callback) const
{
    if (!song)
        return;
    for (const InstanceCopy& instance : instances) {
        const int32_t row = GetRowForTrack(instance.track) + rowDelta;
        const int32_t bar = instance.Bar + barDelta;
        Track* target = IsValidRowIndex(row) ? RowTrack(row) : nullptr;
        const bool barInSong = bar >= 0 && bar < song->LengthInBars();
        const bool compatible = barInSong && target && target->TypeName() == instance.track->TypeName();
        callback(instance, *instance.track, target, bar, compatible);
    }
}

// With copy the sources stay in place. With duplicate the placed instances get their own pattern
// clones even on the same track.
void Sequencer::MoveOrCopySelection(int32_t rowDelta, int32_t barDelta, bool copy, bool duplicate)
{
    OstraStudio* app = App();
    ostra::Project* project = GetProject();
    if ((rowDelta == 0 && barDelta == 0) || !app || !project || !song)
        return;
    const int32_t length = song->LengthInBars();
    const auto inSong = [length](int32_t bar) { return bar >= 0 && bar < length; };
    bool signaturesTravel = false;
    // The destination bar counts too: a plain bar that lands on a custom signature clears it,
    // which is also a change to the song.
    for (int32_t bar : selectedBarSettings)
        signaturesTravel = signaturesTravel || (inSong(bar) && song->BarHasCustomTimeSignature(bar)) ||
                           (inSong(bar + barDelta) && song->BarHasCustomTimeSignature(bar + barDelta));

    const std::vector<InstanceCopy> instances = GetCopyOfSelectedPatternInstances();
    TransactionScopeList scopes;
    TransactionFlags flags = TransactionFlags::None;
    if (signaturesTravel) {
        scopes.emplace_back(TransactionScope::Song, song->Id());
        flags = TransactionFlags::RecreateAllPlayers;
    } else {
        const auto addTrack = [&scopes](const Track* track) {
            const TransactionScopeAndId scope(TransactionScope::Track, track->Id());
            // Several instances can share a track, which is listed only once.
            if (std::find(scopes.begin(), scopes.end(), scope) == scopes.end())
                scopes.push_back(scope);
        };
        ForEachMoveOrCopyPattern(instances, rowDelta, barDelta,
                                 [&](const InstanceCopy&, Track& source, Track* target, int32_t, bool) {
                                     addTrack(&source);
                                     if (target)
                                         addTrack(target);
                                 });
    }
    // Reached with no instance selected and no signature to move; no empty undo step is opened.
    if (scopes.empty())
        return;

    UndoRedoManager& undo = *app->UndoRedoManager();
    undo.BeginTransaction(scopes, flags);
    project->LockPlayerWrite();
    // Sources go before anything is placed, so that a moved instance does not collide with the old
    // positions of the selection. Moving by 1 bar would otherwise trim the instance's own source.
    if (!copy) {
        std::vector<std::pair<Track*, int32_t>> sources;
        for (const InstanceCopy& instance : instances)
            sources.emplace_back(instance.track, instance.Bar);
        DeletePatternInstances(sources, false, false);
    }
    Placement placement(*song, *app, duplicate);
    ForEachMoveOrCopyPattern(instances, rowDelta, barDelta,
                             [&](const InstanceCopy& instance, Track& source, Track* target, int32_t bar,
                                 bool compatible) {
                                 if (compatible)
                                     placement.Place(instance, source, *target, bar);
                             });
    if (const Track* failed = placement.FailedTrack()) {
        // A full track takes no clone: the whole edit is given back rather
        // than leaving an instance without pattern or a moved one lost.
        const std::string where = DescribeTrack(*failed);
        undo.RestoreTransaction();
        project->UnlockPlayerWrite();
        undo.AbortTransaction();
        Log::LogMessage(LogSeverity::Warning, "Move or copy of patterns abandoned: " + where +
                                                  " holds the most patterns it may.");
        MarkDirty();
        return;
    }

    // A copy, because the shifted bars are inserted into selectedBarSettings while this set is
    // still being walked.
    const std::set<int32_t> bars = selectedBarSettings;
    if (signaturesTravel) {
        // All signatures are read before any is written, so overlapping ranges do not read their
        // own results. An empty optional stands for a bar without a custom signature, which clears
        // its destination.
        std::map<int32_t, std::optional<TimeSignature>> remembered;
        for (int32_t bar : bars)
            if (inSong(bar))
                remembered[bar] = song->BarHasCustomTimeSignature(bar)
                                      ? std::optional<TimeSignature>(song->GetTimeSignatureForBar(bar))
                                      : std::nullopt;
        // Clearing comes before writing: with bars 2 and 3 moved by 1, clearing afterwards would
        // wipe the signature just written to bar 3.
        if (!copy)
            for (const auto& [bar, signature] : remembered)
                song->ClearBarCustomTimeSignature(bar);
        for (const auto& [bar, signature] : remembered) {
            if (!inSong(bar + barDelta))
                continue;
            if (signature)
                song->SetBarCustomTimeSignature(bar + barDelta, *signature);
            else
                song->ClearBarCustomTimeSignature(bar + barDelta);
        }
        // Unused patterns are dropped only after placement, which still reads the source patterns
        // to clone or reuse them.
        for (Track* track : song->GetAllTracks(false))
            track->DeleteUnusedPatterns();
    } else {
        // In this branch the scopes hold only tracks, so each id can be looked up as a track.
        for (const TransactionScopeAndId& scope : scopes)
            if (Track* track = FindTrack(scope.ObjectId))
                track->DeleteUnusedPatterns();
    }
    project->UnlockPlayerWrite();

    ClearSelection(true);
    for (const auto& [trackId, bar] : placement.Created())
        if (Track* track = FindTrack(trackId)) {
            // Indices are final now, so the bar is turned back into one. Two placements at the
            // same bar resolve to the same surviving instance, and the check below keeps it from
            // being added twice.
            const int32_t index = track->FindPatternInstanceIndexAtBar(bar, PatternSearchMode::Default);
            const uint64_t key = MakeInstanceKey(trackId, index);
            if (index >= 0 && !IsPatternInstanceSelected(key))
                AddPatternInstanceToSelection(key);
        }
    for (int32_t bar : bars)
        if (inSong(bar + barDelta))
            selectedBarSettings.insert(bar + barDelta);
    // Bars of another length move the song's end.
    if (signaturesTravel)
        UpdateZoomStuff();
    undo.EndTransaction(false);
}

} // namespace ostra
