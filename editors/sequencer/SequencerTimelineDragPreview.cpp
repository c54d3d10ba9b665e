// The ruler's part of a move or copy preview: the selected bars, whose
// time signatures travel with the instances, at the bars they would land on.
#include "editors/sequencer/SequencerTimeline.h"
#include "editors/sequencer/SequencerViewport.h"
#include "model/song/Song.h"
#include "render/CommandList.h"
#include "render/Theme.h"

namespace ostra {

void Sequencer::Viewport::RenderDragBarsForRuler(CommandList& list, const DragPreview& preview)
{
    const ostra::Song& song = *sequencer.song;
    const float height = float(sequencer.GetTimeline().Height());
    const Color shade = Theme::LightGreyColor1.Transparent(0x10);
    for (const int32_t bar : sequencer.selectedBarSettings) {
        const int32_t target = bar + preview.barDelta;
        if (target < 0 || target >= song.LengthInBars())
            continue;
        const float x = preview.x + float(BarDistance(preview.pointerBar, target));
        list.FillRectangle(x, 0.0f, x + float(BarWidth(target)), height, shade);
    }
}

} // namespace ostra
