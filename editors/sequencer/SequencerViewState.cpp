/*
 * Saves and restores the song reference, the selection and, on request, the view, with one method
 * serving both directions. Fields pass through the buffer in the same order either way, so a new
 * field must stand at the same point for reading and writing. On reading, instances and bars are
 * collected first, then installed, checked against the song and followed by the edit context. The
 * view settings come after that in an optional section and are applied once it has been closed.
 */
#include "editors/sequencer/Sequencer.h"
#include "editors/sequencer/SequencerTrackList.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/song/Song.h"

namespace ostra {

namespace {

// What a load reads of the selection before it is installed, so a short
// buffer leaves the editor as it was.
struct ReadSelection {
    std::vector<std::pair<uint64_t, int32_t>> instances;
    std::vector<int32_t> bars;
};

} // namespace

void Sequencer::Serialize(ProjectBuffer& buffer, bool restoreView)
{
    const bool reading = buffer.IsReading();
    // The song is stored by id, with -1 for none. Reading prefers the buffer's project and falls
    // back to the editor's; with no project or a negative id the editor ends up without a song.
    int32_t songId = song ? song->Id() : -1;
    buffer.Serialize(songId, true);
    if (reading) {
        ostra::Project* project = buffer.Project() ? buffer.Project() : GetProject();
        song = project && songId >= 0 ? project->FindSong(songId) : nullptr;
    }
    buffer.Serialize(selectedChannelId);
    buffer.Serialize(selectionRectBarMin);
    buffer.Serialize(selectionRectBarMax);
    buffer.Serialize(selectionRectRowMin);
    buffer.Serialize(selectionRectRowMax);

    int32_t count = int32_t(selectedPatternInstances.Size());
    buffer.Serialize(count);
    ReadSelection read;
    if (reading) {
        for (int32_t i = 0; i < count; ++i) {
            int32_t trackId = 0, index = 0, value = 0;
            buffer.Serialize(trackId);
            buffer.Serialize(index);
            buffer.Serialize(value);
            // Track id and instance index are stored apart and packed into one key again here.
            read.instances.emplace_back(MakeInstanceKey(trackId, index), value);
        }
    } else {
        for (auto [key, value] : selectedPatternInstances.Entries()) {
            int32_t trackId = InstanceKeyTrackId(key), index = InstanceKeyIndex(key);
            buffer.Serialize(trackId);
            buffer.Serialize(index);
            buffer.Serialize(value);
        }
    }
    int32_t barCount = int32_t(selectedBarSettings.size());
    buffer.Serialize(barCount);
    if (reading) {
        for (int32_t i = 0; i < barCount; ++i) {
            int32_t bar = 0;
            buffer.Serialize(bar);
            read.bars.push_back(bar);
        }
        selectedPatternInstances.Clear();
        for (auto [key, value] : read.instances)
            selectedPatternInstances.Add(key, value);
        selectedBarSettings = std::set<int32_t>(read.bars.begin(), read.bars.end());
        UpdateRowMap();
        // Keys and bars of objects the restored model no longer has.
        SanitizeSelection();
        if (restoreView) {
            InvalidatePatternCaches();
            EnsureSelectedChannelValid();
        }
        UpdateEditContext();
    } else {
        for (int32_t bar : selectedBarSettings)
            buffer.Serialize(bar);
    }

    // When the section is absent, the present scroll, zoom, follow mode and mixer view stay
    // untouched.
    if (!buffer.BeginOptionalSection(restoreView)) {
        return;
    }
    int32_t scrollX = ScrollX(), scrollY = ScrollY();
    bool expanded = MixerViewShown();
    buffer.Serialize(scrollX);
    buffer.Serialize(scrollY);
    buffer.Serialize(zoomX);
    buffer.Serialize(followMode);
    buffer.Serialize(expanded);
    buffer.EndOptionalSection();
    if (reading) {
        // The scroll offsets are pixels at the saved zoom, so the zoom is limited and applied
        // before they are set. The rows are rebuilt last, once the mixer view and the row map are
        // settled, and a panel returned by the rebuild is scrolled into view.
        ShowMixerView(expanded);
        SetFollowMode(followMode);
        zoomX = ClampZoomX(zoomX);
        UpdateZoomStuff();
        SetScrollX(scrollX);
        SetScrollY(scrollY);
        UpdateZoomStuff();
        UpdateRowMap();
        if (Control* panel = trackList->RecreateControls(nullptr))
            EnsureControlVisible(panel);
        MarkDirty();
    }
}

} // namespace ostra
