#include "editors/sequencer/SequencerTimeline.h"

#include "controls/Panel.h"
#include "editors/sequencer/SequencerViewport.h"
#include "model/song/Song.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

Sequencer::Timeline::Timeline(const ControlContext& ctx, Sequencer& sequencer)
    : ClippedControl(ctx), sequencer(sequencer)
{
    SetApplyContainerScrollX(false);
    SetApplyContainerScrollY(false);
    SetClipRegionEnabled(true);
    SetClipRegionPixelOffset(1, 1, 0, 0);
    // The play head's head reaches over the corner above the track headers.
    sequencer.Corner().Rendering.Subscribe([&sequencer](GraphicsBase& g) {
        sequencer.RenderPlayHead(g, true, sequencer.Corner().Height(), sequencer.Corner().Width());
    });
}

void Sequencer::Timeline::OnMouseWheel(PointerEventArgs& e)
{
    sequencer.GetViewport().HandleMouseWheel(e);
}

void Sequencer::Timeline::OnRender(GraphicsBase& g)
{
    const ostra::Song* song = sequencer.Song();
    if (!song)
        return;
    int32_t firstRow, lastRow, firstBar, lastBar;
    sequencer.GetVisibleViewport(firstRow, lastRow, firstBar, lastBar);
    sequencer.RenderBackground(g, firstBar, lastBar, Height(), true);
    CommandList& c = g.DefaultCommandList();
    const Viewport& viewport = sequencer.GetViewport();
    const Color shade = Theme::LightGreyColor1.Transparent(0x10);
    if (sequencer.IsSelectionRectValid()) {
        const int32_t barMax = std::min(sequencer.SelectionRectBarMax(), song->LengthInBars());
        c.FillRectangle(float(viewport.BarStartColumn(std::min(sequencer.SelectionRectBarMin(), barMax))), 0.0f,
                        float(viewport.BarStartColumn(barMax)), float(Height()), shade);
    }
    for (int32_t bar : sequencer.SelectedBarSettings()) {
        if (bar < 0 || bar >= song->LengthInBars())
            continue;
        const float x0 = float(viewport.BarStartColumn(bar)), x1 = float(viewport.BarStartColumn(bar + 1));
        c.FillAndDrawRectangle(x0, 0.0f, x1, float(Height()), shade, Theme::LightGreyColor1);
    }
    sequencer.RenderPlayHead(g, true, Height(), 0);
    g.BackgroundCommandList().DrawLine(0.0f, float(Height() - 1), float(Width()), float(Height() - 1),
                                       Theme::BlackColor);
}

} // namespace ostra
