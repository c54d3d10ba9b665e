#pragma once
// The arrangement grid right of the track headers and below the ruler:
// pattern instances as blocks, one row per track. It draws and zooms with
// the wheel; rows, zoom, scroll and selection are the sequencer's.
#include <cstdint>

#include "controls/ClippedControl.h"
#include "editors/sequencer/Sequencer.h"

namespace ostra {

class CommandList;
class Pattern;
class Track;

class Sequencer::Viewport : public ClippedControl {
public:
    Viewport(const ControlContext& ctx, Sequencer& sequencer);

    int32_t PixelXToTick(int32_t x, bool withScroll, bool clamp) const;
    int32_t TickToPixelX(int32_t tick, bool withScroll) const;
    int32_t PixelYToRow(int32_t y, bool withScroll, bool clamp) const;
    int32_t RowToPixelY(int32_t row, bool withScroll, bool centre = false) const;
    void GetVisibleArea(int32_t& firstRow, int32_t& lastRow, int32_t& firstBar, int32_t& lastBar) const;
    // Zooms about the pointer; the ruler passes its wheel events here too.
    void HandleMouseWheel(PointerEventArgs& e);
    // Pixel column of the start of a bar, and the end column of a run of bars.
    int32_t BarStartColumn(int32_t bar) const;

    void OnRender(GraphicsBase& g) override;

protected:
    void OnMouseWheel(PointerEventArgs& e) override { HandleMouseWheel(e); }

private:
    void RenderSelectionRect(GraphicsBase& g);
    void RenderPatterns(GraphicsBase& g, int32_t firstRow, int32_t lastRow, int32_t firstBar, int32_t lastBar);
    // The notes or the curve of an instance's pattern, inside its block.
    void RenderThumbnail(CommandList& list, Track& track, Pattern& pattern, int32_t lengthInTicks, int32_t w,
                         int32_t h);

    Sequencer& sequencer;
    float imageScale = 1.0f;
    TextureAtlasRef bmpInstantiate;
};

} // namespace ostra
