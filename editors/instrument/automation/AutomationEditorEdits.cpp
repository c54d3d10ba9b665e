// The vertex edits of the automation editor. Each runs inside an undo step
// (of the one pattern it stays in, else of the track) and changes the model
// under the player write lock, released stamping the track so that the song
// player re-reads it. Every edit keeps its step, even one that changed nothing.
#include <algorithm>
#include <cmath>
#include <map>

#include "app/OstraStudio.h"
#include "editors/instrument/automation/AutomationEditor.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Song.h"
#include "platform/log/Log.h"

namespace ostra {

namespace {

// A NaN compares false both ways and would pass std::clamp.
float ClampToRange(float value, float minimum, float maximum)
{
    // With a range of 0 to 1, 1.3 gives 1 and NaN gives 0. The inner max keeps the upper bound
    // from falling below the lower one, for which std::clamp is undefined.
    return std::isnan(value) ? minimum : std::clamp(value, minimum, std::max(minimum, maximum));
}

} // namespace

// A running application's history takes precedence over the standalone one. The result can be
// null: the two delete methods then work without an undo step, while moving, pasting and entering
// a value do nothing.
UndoRedoManager* AutomationEditor::Undo() const
{
    OstraStudio* app = OstraStudio::StaticInstance;
    return app ? app->UndoRedoManager() : standaloneUndo;
}

void AutomationEditor::UnlockStamping(Project& project)
{
    AutomationTrack* stamped = track;
    project.UnlockPlayerWrite([stamped] {
        if (stamped)
            stamped->IncrementPlayerVersion();
    });
}

// Returns the index of the new instance. It takes no lock, opens no undo step and does not check
// the tick against the song, so the caller has to see to all three.
int32_t AutomationEditor::CreatePatternAndInstanceAtTick(int32_t tick)
{
    ostra::Song* song = Song();
    AutomationPattern* pattern = track && song ? track->CreateAutomationPattern() : nullptr;
    if (!pattern)
        return -1;
    return track->CreatePatternInstance(pattern, song->GetBarAtTick(tick), 1);
}

// A vertex at local tick 480 in an instance starting at 3840 comes out at 4320. A pattern selected
// through two instances gives one entry for each selected key, at different absolute ticks.
std::vector<AutomationVertex> AutomationEditor::GetCopyOfSelectedVertices() const
{
    std::vector<AutomationVertex> vertices;
    if (!track)
        return vertices;
    for (const auto& [key, payload] : selectedVertices.Entries()) {
        const AutomationPattern* pattern = InstancePattern(VertexKeyInstance(key));
        const int32_t j = VertexKeyVertex(key);
        // A key is only a pair of indices, so one that no longer points at a vertex is skipped.
        if (!pattern || j < 0 || j >= int32_t(pattern->Vertices().size()))
            continue;
        const AutomationVertex& v = pattern->Vertices()[size_t(j)];
        vertices.emplace_back(track->GetPatternInstanceStartTick(VertexKeyInstance(key)) + v.Tick, v.Value);
    }
    std::stable_sort(vertices.begin(), vertices.end(), [](const AutomationVertex& a, const AutomationVertex& b) {
        return AutomationVertex::TickAndValueComparer(a, b) < 0;
    });
    return vertices;
}

// Patterns are compared, not instances, so a selection spread over two instances of one pattern
// still gives that pattern's id. A key whose instance has no pattern makes the result -1.
int32_t AutomationEditor::GetSelectionSinglePatternId() const
{
    const Pattern* only = nullptr;
    for (const auto& [key, payload] : selectedVertices.Entries()) {
        const Pattern* pattern = InstancePattern(VertexKeyInstance(key));
        if (!pattern || (only && pattern != only))
            return -1;
        only = pattern;
    }
    return only ? only->Id() : -1;
}

// Finds the pattern that holds every vertex both before and after the shift, or null. Both places
// matter because a move removes at the old tick and adds at the new one, and a pattern step suits
// it only if one pattern sees both changes.
AutomationPattern* AutomationEditor::GetSelectedVerticesSinglePattern(const std::vector<AutomationVertex>& vertices,
                                                                      int32_t tickDelta) const
{
    const ostra::Song* song = Song();
    if (!song || vertices.empty())
        return nullptr;
    auto patternAtTick = [&](int64_t tick) -> AutomationPattern* {
        if (tick < 0 || tick >= song->LengthInTicks())
            return nullptr;
        return InstancePattern(track->FindPatternInstanceIndexAtBar(song->GetBarAtTick(int32_t(tick))));
    };
    AutomationPattern* single = patternAtTick(vertices.front().Tick);
    for (const AutomationVertex& v : vertices)
        if (!single || patternAtTick(v.Tick) != single || patternAtTick(int64_t(v.Tick) + tickDelta) != single)
            return nullptr;
    return single;
}

// Adds the vertices at their shifted places, creating instances where a bar has none, and then
// makes the added vertices the new selection. It neither takes the write lock nor opens a step;
// callers do both beforehand.
bool AutomationEditor::RecreateSelectedVertices(const std::vector<AutomationVertex>& vertices, int32_t tickDelta,
                                                float valueDelta, bool fire)
{
    ostra::Song* song = Song();
    if (!track || !song)
        return true;
    const int64_t end = song->LengthInTicks();
    const float minimum = ParameterMin(), maximum = ParameterMax();
    auto instanceForTick = [&](int32_t tick) {
        int32_t index = track->FindPatternInstanceIndexAtBar(song->GetBarAtTick(tick));
        if (index < 0)
            index = CreatePatternAndInstanceAtTick(tick);
        return index;
    };
    // Pasted ticks come from outside: the sum is taken in 64 bits.
    auto shifted = [tickDelta](const AutomationVertex& v) { return int64_t(v.Tick) + tickDelta; };
    bool placed = true;
    // For a shift to the right, the instances needed are made before any vertex is added, so
    // running out of patterns shows up here and the adding loop stops at once.
    if (tickDelta > 0)
        for (const AutomationVertex& v : vertices)
            if (const int64_t t = shifted(v); t >= 0 && t < end && instanceForTick(int32_t(t)) < 0)
                placed = false;
    // Each vertex is remembered by the bar of its instance and its local tick:
    // instances created later shift the indices of those after them.
    std::vector<std::pair<int32_t, int32_t>> added;
    for (const AutomationVertex& v : vertices) {
        if (!placed)
            break;
        const int64_t t = shifted(v);
        // Vertices shifted out of the song are dropped, not moved to its edge: with a song of 7680
        // ticks, 7600 shifted by 120 is 7720 and is left out.
        if (t < 0 || t >= end)
            continue;
        const int32_t index = instanceForTick(int32_t(t));
        if (index < 0) {
            placed = false;
            break;
        }
        // The reference is taken only after the lookup, since creating an instance changes the
        // list it points into.
        const PatternInstance& instance = track->PatternInstances()[size_t(index)];
        const int32_t local = int32_t(t) - track->GetPatternInstanceStartTick(index);
        static_cast<AutomationPattern*>(instance.Pattern)
            ->AddVertex(local, ClampToRange(v.Value + valueDelta, minimum, maximum));
        added.emplace_back(instance.Bar, local);
    }
    if (!placed) {
        // The track holds as many patterns as it may: nothing is half placed.
        if (UndoRedoManager* undo = Undo(); undo && undo->HasTransactionInProgress()) {
            undo->RestoreTransaction();
            undo->AbortTransaction();
        }
        Log::LogMessage(LogSeverity::Warning, "AutomationEditor: no pattern could be made for the vertices");
        return false;
    }
    selectedVertices.Clear();
    patternHash.clear();
    // Indices are looked up only now that all instances exist. With instances at bars 0 and 5, the
    // second has index 1; once one is created at bar 3 it has index 2, and bar 5 still finds it.
    for (const auto& [bar, local] : added) {
        const int32_t index = track->FindPatternInstanceIndexAtBar(bar);
        AutomationPattern* pattern = InstancePattern(index);
        if (!pattern)
            continue;
        selectedVertices.Add(MakeVertexKey(index, pattern->FindVertexIndexAt(local)));
        patternHash.insert(pattern);
        if (fire)
            FirePatternChanged(pattern);
    }
    track->InvalidateCumulativeCache(patternHash);
    return true;
}

// With transaction false it takes no lock and opens no step, because MoveSelectedVertices calls it
// inside its own step. With fire false the patterns change without an event.
void AutomationEditor::DeleteSelectedVertices(bool transaction, bool fire)
{
    ostra::Song* song = Song();
    if (selectedVertices.Empty() || !track || !song || !song->Project())
        return;
    // Ticks are noted instead of indices, because each removal shifts the vertices behind it: once
    // vertex 1 is gone, the former vertex 3 is number 2, but its tick is unchanged.
    std::vector<std::pair<AutomationPattern*, int32_t>> noted;
    std::set<Pattern*> fired;
    for (const auto& [key, payload] : selectedVertices.Entries()) {
        AutomationPattern* pattern = InstancePattern(VertexKeyInstance(key));
        const int32_t j = VertexKeyVertex(key);
        if (!pattern || j < 0 || j >= int32_t(pattern->Vertices().size()))
            continue;
        noted.emplace_back(pattern, pattern->Vertices()[size_t(j)].Tick);
        patternHash.insert(pattern);
        if (fire)
            fired.insert(pattern);
    }
    track->InvalidateCumulativeCache(patternHash);
    UndoRedoManager* undo = Undo();
    Project& project = *song->Project();
    if (transaction) {
        if (undo)
            undo->BeginTransaction(TransactionScope::Track, track->Id());
        project.LockPlayerWrite();
    }
    // A vertex selected through two instances of one pattern goes once.
    for (const auto& [pattern, tick] : noted)
        if (const int32_t j = pattern->FindVertexIndexAt(tick); j >= 0)
            pattern->RemoveVertexAt(j);
    // The set holds each pattern once, so a pattern that lost several vertices is announced a
    // single time.
    for (Pattern* pattern : fired)
        FirePatternChanged(pattern);
    selectedVertices.Clear();
    Redraw();
    if (transaction) {
        UnlockStamping(project);
        if (undo)
            undo->EndTransaction(false);
    }
}

// Removes the vertex from the pattern and then rebuilds the selection, since the keys of later
// vertices in that pattern no longer match. The rest of the selection survives with its payloads.
void AutomationEditor::DeleteSingleVertex(VertexKey key)
{
    ostra::Song* song = Song();
    AutomationPattern* pattern = InstancePattern(VertexKeyInstance(key));
    const int32_t removed = VertexKeyVertex(key);
    if (!song || !song->Project() || !pattern || removed < 0 || removed >= int32_t(pattern->Vertices().size()))
        return;
    UndoRedoManager* undo = Undo();
    Project& project = *song->Project();
    if (undo)
        undo->BeginTransaction(TransactionScope::Pattern, pattern->Id());
    selectedVertices.Remove(key);
    project.LockPlayerWrite();
    pattern->RemoveVertexAt(removed);
    // Every instance of the same pattern saw the same vertex go.
    VertexSelection renumbered;
    // If vertex 2 is removed, a selected 1 keeps its key, a 2 selected through another instance is
    // dropped and 3 becomes 2. Keys of other patterns are kept as they are.
    for (const auto& [k, payload] : selectedVertices.Entries()) {
        const int32_t j = VertexKeyVertex(k);
        if (InstancePattern(VertexKeyInstance(k)) != pattern)
            renumbered.Add(k, payload);
        else if (j > removed)
            renumbered.Add(MakeVertexKey(VertexKeyInstance(k), j - 1), payload);
        else if (j < removed)
            renumbered.Add(k, payload);
    }
    selectedVertices = renumbered;
    UnlockStamping(project);
    track->InvalidateCumulativeCache(static_cast<const Pattern*>(pattern));
    FirePatternChanged(pattern);
    if (undo)
        undo->EndTransaction(false);
    Redraw();
}

// Takes the vertices out and puts them back shifted, or leaves the originals in place for a copy.
// While final is false the step stays open, so that later calls continue it; the final call fires
// the events and ends it. The player write lock is the caller's job.
void AutomationEditor::MoveSelectedVertices(int32_t tickDelta, float valueDelta, bool copy, bool final)
{
    UndoRedoManager* undo = Undo();
    if (!track || !undo)
        return;
    const std::vector<AutomationVertex> vertices = GetCopyOfSelectedVertices();
    // If the vertices cannot be placed, the model is restored to the start of the step and this
    // selection is put back with it.
    const VertexSelection before = selectedVertices;
    AutomationPattern* single = GetSelectedVerticesSinglePattern(vertices, tickDelta);
    if (undo->HasTransactionInProgress()) {
        // An open pattern step no longer suits a move that leaves its pattern, so a track step
        // takes its place. A track step already open is kept even if the move fits one pattern
        // again.
        if (undo->InProgressScope() == TransactionScope::Pattern && !single) {
            undo->AbortTransaction();
            undo->BeginTransaction(TransactionScope::Track, track->Id());
        }
    } else if (single) {
        undo->BeginTransaction(TransactionScope::Pattern, single->Id());
    } else {
        undo->BeginTransaction(TransactionScope::Track, track->Id());
    }
    if (!copy)
        DeleteSelectedVertices(false, final);
    if (!RecreateSelectedVertices(vertices, tickDelta, valueDelta, final)) {
        selectedVertices = before;
        Redraw();
        return;
    }
    Redraw();
    if (final)
        undo->EndTransaction(false);
}

// Moves the selection by whole grid steps as one finished undo step. The lock is taken here
// because MoveSelectedVertices does not take it.
void AutomationEditor::MoveVertices(int32_t dx, int32_t dy)
{
    ostra::Song* song = Song();
    const ParameterInfo* param = Parameter();
    if (selectedVertices.Empty() || !song || !song->Project())
        return;
    // The lowest instance index decides whose start tick sets the step size, so the whole
    // selection moves by one common distance.
    int32_t lowest = INT32_MAX;
    for (const auto& [key, payload] : selectedVertices.Entries())
        lowest = std::min(lowest, VertexKeyInstance(key));
    if (lowest < 0 || lowest >= int32_t(track->PatternInstances().size()))
        return;
    // One step of the preset whether or not tick snapping is on.
    const int32_t tickDelta = dx * GetSnapSizeAtTick(track->GetPatternInstanceStartTick(lowest));
    // One vertical step is the parameter's minor grid; without a parameter it is 0.1, so a dy of 3
    // raises the values by 0.3.
    const float valueDelta = float(dy) * (param ? param->MinorGrid() : 0.1f);
    Project& project = *song->Project();
    project.LockPlayerWrite();
    MoveSelectedVertices(tickDelta, valueDelta, false, true);
    UnlockStamping(project);
}

} // namespace ostra
