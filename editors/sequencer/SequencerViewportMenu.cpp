// The grid's context menu: delete (one instance or the selection), link
// identical patterns, unlink shared ones, clear the selection.
#include "app/OstraStudio.h"
#include "editors/sequencer/SequencerViewport.h"
#include "model/song/Pattern.h"
#include "model/song/PatternInstance.h"

namespace ostra {

// Chooses entries from the instance under the pointer and the current selection. The callbacks
// hold the sequencer by reference, so it must outlive the returned options.
std::vector<ContextMenuOption> Sequencer::Viewport::BuildContextMenu(Point p)
{
    std::vector<ContextMenuOption> options;
    Sequencer& seq = sequencer;
    PatternHit hit;
    if (GetTrackAndPatternForPosition(p, hit) && hit.HasInstance()) {
        if (seq.SelectedPatternInstances().Size() > 1) {
            options.emplace_back("MenuDeleteSelection", DeleteSelectedPatternsContext.Value(),
                                 [&seq] { seq.DeletePatternInstances(seq.SelectedTracksAndBars(), true, true); });
            options.emplace_back("Link", MergeIdenticalPatternsContext.Value(),
                                 [&seq] { seq.MergeSelectionIdenticalPatterns(); });
        } else {
            // The key is copied into the callback because hit is a local that is gone by the time
            // the user picks the entry.
            const uint64_t key = hit.key;
            options.emplace_back("MenuDelete", DeletePatternContext.Value(), [&seq, key] { seq.DeleteSinglePattern(key); });
        }
        // The first selected instance whose pattern is shared adds the entry, and the break keeps
        // a second shared one from adding it again, since one call handles the whole selection.
        for (const auto& [key, value] : seq.SelectedPatternInstances().Entries()) {
            const PatternInstance* instance = seq.GetPatternInstance(key);
            if (instance && instance->Pattern && instance->Pattern->HasMultipleInstances()) {
                options.emplace_back("Unlink", MakePatternUniqueContext.Value(),
                                     [&seq] { seq.MakeSelectedPatternsUnique(); });
                break;
            }
        }
    }
    // Tested outside the hit check so that a selection can also be cleared from an empty spot.
    // With no instance hit and nothing selected the list stays empty.
    if (seq.AnyPatternsSelected())
        options.emplace_back("MenuClearSelection", ClearSelectionContext.Value(), [&seq] { seq.ClearSelection(true); });
    return options;
}

void Sequencer::Viewport::HandleContextMenu(Point p)
{
    std::vector<ContextMenuOption> options = BuildContextMenu(p);
    // The application shows nothing for an empty list.
    if (OstraStudio* app = sequencer.App())
        app->ShowContextMenuAsync(std::move(options), ContextMenuAllowCaptureOperations);
}

} // namespace ostra
