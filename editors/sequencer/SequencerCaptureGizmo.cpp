// The two copy gizmos of the grid: shown beside the selected instance that
// starts first, in its channel's colour, while no other drag runs.
#include "editors/sequencer/SequencerCaptureGizmo.h"

#include "editors/sequencer/SequencerViewport.h"
#include "model/song/Channel.h"
#include "model/song/Song.h"
#include "model/song/Track.h"

namespace ostra {

std::unique_ptr<CaptureGizmo> Sequencer::Viewport::CreateGizmo(CaptureOperation* op, float scale, TextureAtlasRef img)
{
    return std::make_unique<SequencerCaptureGizmo>(op, scale, img);
}

void Sequencer::Viewport::UpdateGizmos()
{
    auto* copy = static_cast<SequencerCaptureGizmo*>(copyPattern.Gizmo());
    auto* instance = static_cast<SequencerCaptureGizmo*>(instancePattern.Gizmo());
    copy->Active = IsCaptureOperationActive(&copyPattern);
    instance->Active = IsCaptureOperationActive(&instancePattern);
    // The dragged one follows the pointer (MovePattern).
    if (copy->Active || instance->Active || Control::captureOperation || !sequencer.song)
        return;
    const PatternInstance* first = nullptr;
    uint64_t firstKey = 0;
    Track* firstTrack = nullptr;
    for (const auto& [key, value] : sequencer.selectedPatternInstances.Entries()) {
        const PatternInstance* candidate = sequencer.GetPatternInstance(key);
        if (candidate && (!first || candidate->Bar < first->Bar)) {
            first = candidate;
            firstKey = key;
            firstTrack = sequencer.FindTrack(InstanceKeyTrackId(key));
        }
    }
    if (!first)
        return;
    const ostra::Song& song = *sequencer.song;
    const int32_t row = sequencer.GetRowForTrack(firstTrack);
    const int32_t start = song.GetBarStartInTicks(first->Bar);
    const int32_t radius = copy->Radius;
    const Point virtualPosition(TickToPixelX(start + song.GetBarLengthInTicks(first->Bar) / 2, true),
                                RowToPixelY(row, true, true));
    // Just below the instance's row, at the start of its first bar.
    const Point copyPosition(TickToPixelX(start, true) + radius, RowToPixelY(row + 1, true) + radius * 3 / 2);
    const Point instancePosition(copyPosition.x + radius * 5 / 2, copyPosition.y);
    for (auto [gizmo, position] : {std::pair(copy, copyPosition), std::pair(instance, instancePosition)}) {
        gizmo->Active = true;
        gizmo->VirtualPosition = virtualPosition;
        gizmo->DisplayPosition = position;
        gizmo->PatternIndex = firstKey;
        gizmo->GizmoColor = firstTrack->GetChannel()->GetColor();
    }
}

} // namespace ostra
