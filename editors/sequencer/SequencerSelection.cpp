/*
 * Holds what is selected in the arrangement: a set of pattern instance keys and a set of bars,
 * both derived from a rectangle while the user drags. UpdateSelection turns pointer positions into
 * that rectangle, SetSelectionRect stores it, and the two Update...FromSelectionRect methods
 * rebuild the sets from it. The rectangle and the sets are separate state, so clearing the
 * rectangle keeps what it selected. Keys combine a track id with an index into the track's
 * instance list, so SanitizeSelection is there to drop keys and bars the song no longer has.
 */
#include <algorithm>

#include "editors/sequencer/Sequencer.h"
#include "editors/sequencer/SequencerViewport.h"
#include "model/song/Channel.h"
#include "model/song/Song.h"
#include "model/song/Track.h"

namespace ostra {

void Sequencer::AddPatternInstanceToSelection(uint64_t key)
{
    selectedPatternInstances.Add(key, 0);
    MarkDirty();
}

void Sequencer::RemovePatternInstanceFromSelection(uint64_t key)
{
    selectedPatternInstances.Remove(key);
    MarkDirty();
}

void Sequencer::ClearSelection(bool alsoBars)
{
    selectedPatternInstances.Clear();
    // Callers that pass false keep the selected bars and drop only the pattern instances.
    if (alsoBars)
        selectedBarSettings.clear();
    MarkDirty();
}

void Sequencer::ClearSelectionRect()
{
    for (int32_t* field : {&selectionRectBarMin, &selectionRectBarMax, &selectionRectRowMin, &selectionRectRowMax})
        SetAndMarkDirty(*field, -1);
}

void Sequencer::SetSelectionRect(int32_t barMin, int32_t barMax, bool update)
{
    // An empty bar range clears the rectangle and returns before the update step, so the selected
    // instances and bars stay as they were.
    if (barMin >= barMax) {
        ClearSelectionRect();
        return;
    }
    selectionRectBarMin = barMin;
    selectionRectBarMax = barMax;
    // Row limits of -1 mark a rectangle that covers time alone. It applies to all rows and is the
    // kind that also selects bars.
    selectionRectRowMin = -1;
    selectionRectRowMax = -1;
    MarkDirty();
    if (update) {
        UpdateSelectedPatternInstancesFromSelectionRect();
        UpdateSelectedBarSettingsFromSelectionRect();
    }
}

void Sequencer::SetSelectionRect(int32_t barMin, int32_t barMax, int32_t rowMin, int32_t rowMax, bool update)
{
    if (barMin >= barMax || rowMax < rowMin) {
        ClearSelectionRect();
        return;
    }
    selectionRectBarMin = barMin;
    selectionRectBarMax = barMax;
    selectionRectRowMin = rowMin;
    selectionRectRowMax = rowMax;
    MarkDirty();
    // Both sets are rebuilt even for a rectangle with rows. The bar set then ends up empty,
    // because the bar update clears it before testing for a time-only rectangle.
    if (update) {
        UpdateSelectedPatternInstancesFromSelectionRect();
        UpdateSelectedBarSettingsFromSelectionRect();
    }
}

void Sequencer::UpdateSelectedPatternInstancesFromSelectionRect()
{
    selectedPatternInstances.Clear();
    MarkDirty();
    if (!song || !IsSelectionRectValid())
        return;
    const bool timeOnly = IsSelectionRectValidAndTimeOnly();
    // The end row is exclusive and both limits are cut to the existing rows. With 5 rows and a
    // rectangle of rows 3 to 8, the loop visits rows 3 and 4.
    const int32_t first = timeOnly ? 0 : std::max(0, selectionRectRowMin);
    const int32_t end = timeOnly ? RowCount() : std::min(RowCount(), selectionRectRowMax);
    for (int32_t row = first; row < end; ++row) {
        Track* track = RowTrack(row);
        if (!track)
            continue;
        const auto& instances = track->PatternInstances();
        int32_t i = track->FindPatternInstanceIndexAtBar(selectionRectBarMin, PatternSearchMode::NextIfNotFound);
        // The loop stops at the first instance starting at or after the exclusive end bar, which
        // relies on the track keeping its instances in ascending bar order. A negative index from
        // the search selects nothing on this track.
        for (; i >= 0 && i < int32_t(instances.size()) && instances[size_t(i)].Bar < selectionRectBarMax; ++i)
            selectedPatternInstances.Add(MakeInstanceKey(track->Id(), i), 0);
    }
}

void Sequencer::UpdateSelectedBarSettingsFromSelectionRect()
{
    selectedBarSettings.clear();
    if (!IsSelectionRectValidAndTimeOnly())
        return;
    for (int32_t bar = selectionRectBarMin; bar < selectionRectBarMax; ++bar)
        selectedBarSettings.insert(bar);
}

void Sequencer::UpdateSelection(int32_t pointerX, int32_t pointerY, int32_t startTick, int32_t startRow,
                                bool timeOnly)
{
    if (!song)
        return;
    // The inner max keeps the upper bound at 0 for a song without ticks, since std::clamp needs
    // its bounds in order.
    const int32_t tick = std::clamp(PixelXToTick(pointerX), 0, std::max(0, song->LengthInTicks() - 1));
    const int32_t row = viewport->PixelYToRow(pointerY, true, true);
    // Sorting the two ends lets a drag run in either direction. One that starts in bar 5 and has
    // reached bar 2 gives barMin 2 and barMax 6, so bars 2 to 5 are taken, including the bar it
    // started in.
    const int32_t lo = std::min(startTick, tick), hi = std::max(startTick, tick);
    const int32_t barMin = song->GetBarAtTick(lo);
    const int32_t barMax = song->GetBarAtTick(hi) + 1;
    if (!timeOnly)
        SetSelectionRect(barMin, barMax, std::min(row, startRow), std::max(row, startRow) + 1, true);
    else
        SetSelectionRect(barMin, barMax, true);
}

bool Sequencer::GetSelectedTimeSignaturesRange(int32_t& firstBar, int32_t& endBar) const
{
    if (selectedBarSettings.empty()) {
        firstBar = endBar = -1;
        return false;
    }
    // The result spans from the lowest to the highest selected bar and includes gaps: bars 2 and 5
    // give firstBar 2 and endBar 6. An empty selection gives -1 for both.
    firstBar = *selectedBarSettings.begin();
    endBar = *selectedBarSettings.rbegin() + 1;
    return true;
}

// Tells whether the instance shares its pattern with a selected instance on the same track. A
// selected instance counts for itself only when its pattern is used more than once there, so a
// lone use returns false.
bool Sequencer::IsPatternInstanceOfSelected(uint64_t key) const
{
    const PatternInstance* instance = GetPatternInstance(key);
    Track* track = FindTrack(InstanceKeyTrackId(key));
    if (!instance || !track || !instance->Pattern)
        return false;
    const bool selfSelected = selectedPatternInstances.Contains(key);
    int32_t uses = 0;
    for (const PatternInstance& other : track->PatternInstances())
        uses += other.Pattern == instance->Pattern ? 1 : 0;
    if (selfSelected && uses > 1)
        return true;
    for (const auto& [other, value] : selectedPatternInstances.Entries()) {
        (void)value;
        // The instance itself was dealt with above, and keys of other tracks are skipped before
        // the costlier lookup.
        if (other == key || InstanceKeyTrackId(other) != track->Id())
            continue;
        const PatternInstance* selected = GetPatternInstance(other);
        if (selected && selected->Pattern == instance->Pattern)
            return true;
    }
    return false;
}

void Sequencer::SelectAll()
{
    ClearSelection(true);
    if (!song)
        return;
    for (const auto& channel : song->Channels())
        for (const auto& track : channel->Tracks())
            for (int32_t i = 0; i < int32_t(track->PatternInstances().size()); ++i)
                selectedPatternInstances.Add(MakeInstanceKey(track->Id(), i), 0);
    for (int32_t bar = 0; bar < song->LengthInBars(); ++bar)
        selectedBarSettings.insert(bar);
    MarkDirty();
}

void Sequencer::SanitizeSelection()
{
    // A key is dropped when it no longer resolves to an instance. One that still resolves is kept,
    // even if edits to the list have put a different instance at that index.
    selectedPatternInstances.RemoveIf([this](uint64_t key) { return GetPatternInstance(key) == nullptr; });
    // Without a song the length is 0, which removes every bar numbered 0 or higher.
    const int32_t length = song ? song->LengthInBars() : 0;
    std::erase_if(selectedBarSettings, [length](int32_t bar) { return bar >= length; });
}

} // namespace ostra
