// Dragging an edge of a block resizes every selected instance by the same
// number of bars, each within its own room. Every update starts again from
// the instances as they were when the drag began, so the drag is one step.
// The drag changes nothing but the bars and lengths of the selected
// instances, so putting those back returns the model to the step's start
// exactly, without reading every selected track's patterns again.
#include <algorithm>

#include "app/OstraStudio.h"
#include "editors/sequencer/SequencerViewport.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Song.h"
#include "model/song/Track.h"

namespace ostra {

namespace {

// The bar whose edge lies nearest the pointer: the end edge is the bar's
// own end, the start edge its start.
int32_t SnappedEdgeBar(const Song& song, int32_t tick, bool fromStart)
{
    int32_t offset = 0;
    int32_t bar = song.GetBarAtTick(tick, offset);
    const int32_t half = song.GetBarLengthInTicks(bar) / 2;
    if (!fromStart && offset < half && bar > 0)
        bar--;
    if (fromStart && offset > half && bar < song.LengthInBars() - 1)
        bar++;
    return bar;
}

} // namespace

void Sequencer::Viewport::ResizePatternInternal(PointerEventArgs& e, CaptureOperationState state, bool fromStart)
{
    OstraStudio* app = sequencer.App();
    ostra::Project* project = sequencer.GetProject();
    if (!app || !project || !app->UndoRedoManager())
        return;
    UndoRedoManager& undo = *app->UndoRedoManager();
    if (state == CaptureOperationState::Starting) {
        SelectSinglePatternIfNotInSelection(captureTrackInstanceId);
        undo.BeginTransaction(sequencer.GetSelectionTrackScopeAndIds(), TransactionFlags::None);
        RememberResizeStart();
        return;
    }
    if ((state != CaptureOperationState::Updating && state != CaptureOperationState::Ending) ||
        !undo.HasTransactionInProgress())
        return;
    project->LockPlayerWrite();
    RestoreResizeStart();
    const ostra::Song& song = *sequencer.song;
    const int32_t tick = std::clamp(PixelXToTick(e.X(), true, false), 0, std::max(0, song.LengthInTicks() - 1));
    const int32_t edgeBar = SnappedEdgeBar(song, tick, fromStart);
    bool changed = false;
    if (edgeBar != captureBar)
        changed = ResizeSelection(edgeBar - captureBar, fromStart);
    project->UnlockPlayerWrite();
    if (state == CaptureOperationState::Ending) {
        // Back where it began (the model is already restored): no step.
        if (changed)
            undo.EndTransaction(false);
        else
            undo.AbortTransaction();
    }
    MarkDirty();
}

void Sequencer::Viewport::RememberResizeStart()
{
    resizeStart.clear();
    for (const auto& [key, value] : sequencer.selectedPatternInstances.Entries())
        if (const PatternInstance* instance = sequencer.GetPatternInstance(key))
            resizeStart.push_back({key, instance->Bar, instance->Len});
}

void Sequencer::Viewport::RestoreResizeStart()
{
    for (const InstanceExtent& extent : resizeStart)
        if (PatternInstance* instance = sequencer.GetPatternInstance(extent.key)) {
            instance->Bar = extent.bar;
            instance->Len = extent.len;
        }
}

bool Sequencer::Viewport::ResizeSelection(int32_t delta, bool fromStart)
{
    const int32_t songLength = sequencer.song->LengthInBars();
    bool changed = false;
    for (const auto& [key, value] : sequencer.selectedPatternInstances.Entries()) {
        Track* track = sequencer.FindTrack(InstanceKeyTrackId(key));
        const int32_t index = InstanceKeyIndex(key);
        if (!track || index < 0 || size_t(index) >= track->PatternInstances().size())
            continue;
        auto& instances = track->PatternInstances();
        PatternInstance& instance = instances[size_t(index)];
        const bool isLast = size_t(index) + 1 == instances.size();
        if (!fromStart) {
            const int32_t room =
                delta > 0 && !isLast ? instances[size_t(index) + 1].Bar - instance.Bar : songLength - instance.Bar;
            const int32_t length = std::min(std::max(instance.Len + delta, 1), room);
            changed |= length != instance.Len;
            instance.Len = length;
        } else {
            const int32_t roomBefore =
                instance.Bar > 0 && index > 0 ? instance.Bar - instances[size_t(index) - 1].BarPlusLen() : instance.Bar;
            // The limited delta carries on to the instances after this one.
            delta = std::clamp(delta, -roomBefore, instance.Len - 1);
            instance.Bar += delta;
            instance.Len -= delta;
            changed |= delta != 0;
        }
        track->IncrementPlayerVersion();
        if (instance.Pattern)
            sequencer.App_PatternChanged(instance.Pattern);
    }
    return changed;
}

} // namespace ostra
