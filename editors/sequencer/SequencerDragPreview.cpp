// The preview of a running move or copy: where each selected instance
// would land, sliding with the pointer rather than jumping from bar to bar.
#include <algorithm>

#include "controls/window/ControlWindow.h"
#include "editors/sequencer/SequencerTimeline.h"
#include "editors/sequencer/SequencerViewport.h"
#include "model/song/Channel.h"
#include "model/song/Song.h"
#include "model/song/Track.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"

namespace ostra {

// Adds up bar by bar because bars may differ in width. At most one of the two loops runs, so the
// result is signed: over widths of 100, 100 and 75, going from bar 0 to 3 gives 275 and going back
// gives -275.
int32_t Sequencer::Viewport::BarDistance(int32_t fromBar, int32_t toBar) const
{
    int32_t pixels = 0;
    for (int32_t bar = fromBar; bar < toBar; ++bar)
        pixels += BarWidth(bar);
    for (int32_t bar = toBar; bar < fromBar; ++bar)
        pixels -= BarWidth(bar);
    return pixels;
}

// Answers false unless this viewport holds a move or copy drag past its threshold, with both the
// pressed bar and the pointer on valid ground. The preview is written only after the last of these
// checks, so a false result leaves it untouched.
bool Sequencer::Viewport::ComputeDragPreview(DragPreview& preview) const
{
    const CaptureOperation* op = Control::captureOperation;
    const ostra::Song* song = sequencer.song;
    if (!song || !window || Control::captureControl != this || !Control::captureThresholdMet ||
        (op != &movePattern && op != &copyPattern && op != &instancePattern))
        return false;
    // The captured bar is used for lengths and widths further down and must exist in the song.
    if (captureBar < 0 || captureBar >= song->LengthInBars())
        return false;
    const Point p = DragPosition(WindowToControl(window->LastPointerPosition()), op);
    PatternHit hit;
    GetTrackAndPatternForPosition(p, hit);
    if (hit.row < 0 || hit.bar < 0)
        return false;
    preview.mode = ModeForOperation(op);
    // A linked copy stays on its own row, however far the pointer moves up or down.
    preview.rowDelta = preview.mode == MoveMode::LinkedCopy ? 0 : hit.row - captureRowIndex;
    preview.barDelta = hit.bar - captureBar;
    preview.pointerBar = hit.bar;
    const double ticksPerPixel = sequencer.ticksPerPixel;
    const int32_t sx = BarStartColumn(captureBar);
    const int32_t dx = int32_t((PixelXToTick(p.x, true, false) - captureTick) / ticksPerPixel);
    // Bars of unequal widths under the press and the pointer: the grab
    // point keeps its place within the bar.
    const int32_t captureTicks = song->GetBarLengthInTicks(captureBar);
    // Pressed a quarter into a bar 120 pixels wide, with the pointer now over a bar of 80, the
    // correction is 0.25 * 40 = 10. The left edge then lies 20 pixels before the pointer instead
    // of 30, which is again a quarter of the bar. Equal widths give no correction.
    const float within = float(captureTick - song->GetBarStartInTicks(captureBar)) / float(captureTicks);
    const float k = within * float(BarWidth(captureBar) - BarWidth(hit.bar));
    preview.x = float(sx + dx) + k;
    return true;
}

void Sequencer::Viewport::RenderDragPatterns(GraphicsBase& g, bool forRuler)
{
    DragPreview preview;
    if (!ComputeDragPreview(preview))
        return;
    if (forRuler)
        RenderDragBarsForRuler(g.DefaultCommandList(), preview);
    else
        RenderDragInstancesForGrid(g.DefaultCommandList(), preview);
}

// Relies on ComputeDragPreview having succeeded, since that is what guarantees a song here.
void Sequencer::Viewport::RenderDragInstancesForGrid(CommandList& list, const DragPreview& preview)
{
    const ostra::Song& song = *sequencer.song;
    const int32_t h = sequencer.trackSizeY;
    // A move within the same row shows no image at all; only a change of row or a copy does.
    const TextureAtlasRef* baseImage = preview.mode == MoveMode::IndependentCopy ? &bmpDuplicate
                                       : preview.mode == MoveMode::LinkedCopy   ? &bmpInstantiate
                                       : preview.rowDelta != 0                  ? &bmpDuplicateMove
                                                                                : nullptr;
    for (const auto& [key, value] : sequencer.selectedPatternInstances.Entries()) {
        Track* track = sequencer.FindTrack(InstanceKeyTrackId(key));
        const PatternInstance* instance = sequencer.GetPatternInstance(key);
        if (!track || !instance)
            continue;
        const int32_t targetBar = instance->Bar + preview.barDelta;
        const int32_t targetRow = sequencer.GetRowForTrack(track) + preview.rowDelta;
        // Each instance is tested by itself, so a selection dragged partly over an edge still
        // shows the instances that fit.
        if (targetBar < 0 || targetBar >= song.LengthInBars() || !sequencer.IsValidRowIndex(targetRow))
            continue;
        // Cut at the song's end: 4 bars landing on bar 14 of 16 show as 2. The width is measured
        // over the target bars, whose lengths may differ from those at the source.
        const int32_t bars = std::min(instance->Len, song.LengthInBars() - targetBar);
        const float width = float(int32_t(song.GetBarRangeLengthInTicks(targetBar, bars) / sequencer.ticksPerPixel));
        // The preview position belongs to the bar under the pointer, and other instances are
        // offset from it. With the pointer on bar 6 and an instance landing on bar 7, the offset
        // is the width of bar 6.
        const float x = preview.x + float(BarDistance(preview.pointerBar, targetBar));
        Color color = track->GetChannel()->GetColor();
        const TextureAtlasRef* image = baseImage;
        // On another row the target decides. A missing track or one of a different type shows the
        // incompatible image, and a missing one also leaves the source colour in place.
        if (preview.rowDelta != 0) {
            const Track* target = sequencer.RowTrack(targetRow);
            if (!target || target->TypeName() != track->TypeName())
                image = &bmpIncompatible;
            if (target)
                color = target->GetChannel()->GetColor();
        }
        list.PushTranslation(x, float(RowToPixelY(targetRow, true)));
        list.FillRectangle(0.0f, 0.0f, width, float(h), color.Transparent(0x40));
        if (image && *image) {
            // The black copy, one pixel down and to the right, goes first so that the coloured one
            // covers it and leaves a shadow.
            list.DrawTextureAtlasCentered(*image, 1.0f, 1.0f, width, float(h), imageScale, Color(0, 0, 0));
            list.DrawTextureAtlasCentered(*image, 0.0f, 0.0f, width, float(h), imageScale, color);
        }
        list.PopTransform();
    }
}

} // namespace ostra
