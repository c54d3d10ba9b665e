/*
 * Moves pattern instances and time signatures between the song and the clipboard. Copying turns
 * the selection into a grid of rows by bars and, when bars are selected, a list of signatures that
 * starts at the same bar. Pasting reads both back, keeps each cell on its row, shifts it along to
 * the bar under the play position and selects the result. The song is changed under the player
 * write lock and inside one undo transaction, which is opened before the selection is emptied.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/OstraStudio.h"
#include "editors/sequencer/Sequencer.h"
#include "model/base/CorruptedDataError.h"
#include "model/project/Clipboard.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Song.h"
#include "model/song/Track.h"
#include "platform/log/Log.h"

namespace ostra {

namespace {

// The rows a copy spans, from row 0 so that rows stay absolute; each cell
// holds the instance that starts at that bar.
PatternInstanceRefGrid CopyInstanceTable(const Sequencer& sequencer, const SelectedPatternsRange& rows,
                                         int32_t firstBar, int32_t endBar)
{
    PatternInstanceRefGrid table(size_t(rows.lastRow + 1),
                                 std::vector<const PatternInstance*>(size_t(endBar - firstBar), nullptr));
    // Every instance starting inside the rectangle is taken, whether or not it is selected itself.
    for (int32_t row = rows.firstRow; row <= rows.lastRow; ++row) {
        const Track* track = sequencer.RowTrack(row);
        // A channel without tracks still owns a row; its cells stay null.
        if (!track)
            continue;
        for (int32_t bar = firstBar; bar < endBar; ++bar) {
            const int32_t index = track->FindPatternInstanceIndexAtBar(bar, PatternSearchMode::FailIfNotFound);
            // The pointer leads into the track's own list, so the grid holds only until that list
            // changes. Copy saves it straight away.
            if (index >= 0)
                table[size_t(row)][size_t(bar - firstBar)] = &track->PatternInstances()[size_t(index)];
        }
    }
    return table;
}

// (0, 0) stands for a bar without a time signature of its own.
std::vector<TimeSignature> CopyTimeSignatures(const Song& song, int32_t firstBar, int32_t endBar)
{
    std::vector<TimeSignature> signatures;
    // One entry per bar, with no gaps, so that entry i can later be applied to the i-th bar after
    // the paste position.
    for (int32_t bar = firstBar; bar < endBar; ++bar)
        signatures.push_back(song.BarHasCustomTimeSignature(bar) ? song.GetTimeSignatureForBar(bar)
                                                                 : TimeSignature(0, 0));
    return signatures;
}

} // namespace

bool Sequencer::CanPaste() const
{
    return Clipboard::ContainsPatterns();
}

void Sequencer::Copy()
{
    if (!song)
        return;
    SelectedPatternsRange range;
    const bool instances = GetSelectedPatternsRange(range);
    int32_t barsFirst = -1, barsEnd = -1;
    const bool bars = GetSelectedTimeSignaturesRange(barsFirst, barsEnd);
    if (!instances && !bars)
        return;
    int32_t first = instances ? range.firstBar : barsFirst;
    int32_t end = instances ? range.endBar : barsEnd;
    // The grid and the signatures need a common origin, so both cover the union. Instances on bars
    // 4 to 8 and selected bars 6 to 10 give 4 to 10, with the end exclusive.
    if (instances && bars) {
        first = std::min(first, barsFirst);
        end = std::max(end, barsEnd);
    }
    end = std::min(end, song->LengthInBars());
    const PatternInstanceRefGrid table =
        instances ? CopyInstanceTable(*this, range, first, end) : PatternInstanceRefGrid();
    // An absent list means that no bars were selected. A list of (0, 0) entries is different: it
    // records bars that have no signature of their own.
    std::optional<std::vector<TimeSignature>> signatures;
    if (bars)
        signatures = CopyTimeSignatures(*song, first, end);
    Clipboard::SavePatterns(*song, table, signatures);
    if (OstraStudio* app = App())
        app->DisplayNotification(PatternsCopiedToast.Value());
}

void Sequencer::Cut()
{
    // The copy has to come first, because the deletion empties the selection that it reads.
    Copy();
    DeletePatternInstances(SelectedTracksAndBars(), true, true);
}

void Sequencer::Paste()
{
    OstraStudio* app = App();
    ostra::Project* project = GetProject();
    if (!app || !project || !song)
        return;
    const int32_t length = song->LengthInBars();
    const int32_t firstBar = std::max(0, song->GetBarAtTick(app->SongPlayerDisplayPositionTick()));
    UndoRedoManager& undo = *app->UndoRedoManager();
    undo.BeginTransaction(TransactionScope::Song, song->Id(), TransactionFlags::RecreateAllPlayers);
    project->LockPlayerWrite();
    ClearSelection(true);

    std::optional<std::vector<TimeSignature>> signatures;
    PatternInstanceGrid table;
    try {
        table = Clipboard::LoadAndMergePatterns(*song, signatures);
    } catch (const CorruptedDataError& error) {
        // Nothing of a damaged clip is kept, not even the emptied selection.
        project->UnlockPlayerWrite();
        undo.RestoreTransaction();
        undo.AbortTransaction();
        Log::LogMessage(LogSeverity::Error, std::string("Pasting patterns failed: ") + error.what());
        MarkDirty();
        return;
    }

    std::vector<std::pair<int32_t, int32_t>> pasted;
    // Rows are absolute, so a cell copied from row 3 returns to row 3, and rows beyond the last
    // one are dropped.
    const int32_t rows = std::min(int32_t(table.size()), RowCount());
    for (int32_t row = 0; row < rows; ++row) {
        Track* track = RowTrack(row);
        if (!track)
            continue;
        for (const auto& cell : table[size_t(row)]) {
            // An empty cell is given the song's length as its bar, so the one test below skips it
            // together with cells past the end. With a paste at bar 8, a cell at bar 2 lands on
            // bar 10.
            const int32_t bar = cell ? firstBar + cell->Bar : length;
            if (bar >= length)
                continue;
            const int32_t covering = track->FindPatternInstanceIndexAtBar(bar, PatternSearchMode::Default);
            if (covering >= 0)
                track->DeletePatternInstance(covering);
            // Searched only after the deletion above, which shifts indices. The new instance is
            // cut to the free room: pasted at bar 10 with the next instance at bar 12, a length of
            // 4 becomes 2.
            const int32_t next = track->FindPatternInstanceIndexAtBar(bar + 1, PatternSearchMode::NextIfNotFound);
            const int32_t room = next >= 0 ? track->PatternInstances()[size_t(next)].Bar - bar : length - bar;
            track->CreatePatternInstance(cell->Pattern, bar, std::min(cell->Len, room));
            track->IncrementPlayerVersion();
            pasted.emplace_back(track->Id(), bar);
        }
    }
    const bool hadTable = !table.empty();
    // Replaced instances and cells that fell past the end can leave patterns that nothing uses.
    if (hadTable)
        for (Track* track : song->GetAllTracks(false))
            track->DeleteUnusedPatterns();
    if (signatures)
        for (size_t i = 0; i < signatures->size(); ++i) {
            const int32_t bar = firstBar + int32_t(i);
            if (bar >= length)
                break;
            const TimeSignature signature = (*signatures)[i];
            // A zero lower number is the marker for a bar without its own signature, so pasting it
            // removes a signature already set on the target bar.
            if (signature.Lower() != 0)
                song->SetBarCustomTimeSignature(bar, signature);
            else
                song->ClearBarCustomTimeSignature(bar);
            selectedBarSettings.insert(bar);
        }
    project->UnlockPlayerWrite();

    // Keys are found once every cell is placed, so no later placement can
    // have shifted them.
    for (const auto& [trackId, bar] : pasted)
        if (const Track* track = FindTrack(trackId)) {
            const int32_t index = track->FindPatternInstanceIndexAtBar(bar, PatternSearchMode::FailIfNotFound);
            if (index >= 0 && !IsPatternInstanceSelected(MakeInstanceKey(trackId, index)))
                AddPatternInstanceToSelection(MakeInstanceKey(trackId, index));
        }
    // New signatures can alter the song's length in ticks, from which the scrollable width is
    // computed.
    if (signatures)
        UpdateZoomStuff();
    MarkDirty();
    undo.EndTransaction(hadTable);
}

} // namespace ostra
