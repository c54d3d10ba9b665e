/*
 * Wraps a control's drawing in an optional clip region: `Render` pushes the region, applies blur
 * and shadow to its layer, calls `OnRender` and pops. The setters here only store values for the
 * next `Render` and do not mark the control dirty.
 */
#include "controls/ClippedControl.h"

#include "render/GraphicsBase.h"
#include "render/types/Color.h"

namespace ostra {

namespace {
constexpr Color kPink(255, 192, 203);
}

ClippedControl::ClippedControl(const ControlContext& ctx) : Control(ctx), clipCornerColors(kPink) {}

void ClippedControl::SetClipRegionRoundedCorners(int radius, RoundedRectangleSides sides, RoundedCornerColors colors,
                                                 RoundedClipRegionOption option)
{
    clipCornerRadius = radius;
    clipRoundedSides = sides;
    clipCornerColors = colors;
    clipRoundedOptions = option;
}

// Stored as a start and a size change, each cut to 8 bits. Offsets (-2, -2, 1, 1) on a width of
// 100 give a start of 1 and a width of 97, ending at 98.
void ClippedControl::SetClipRegionPixelOffset(int x1, int y1, int x0, int y0)
{
    clipRegionPixelOffsetX = int8_t(x0);
    clipRegionPixelOffsetY = int8_t(y0);
    clipRegionPixelOffsetSizeX = int8_t(x1 - x0);
    clipRegionPixelOffsetSizeY = int8_t(y1 - y0);
}

void ClippedControl::Render(GraphicsBase& g)
{
    if (clipRegion)
        g.PushClipRegion(clipRegionPixelOffsetX, clipRegionPixelOffsetY, float(width + clipRegionPixelOffsetSizeX),
                         float(height + clipRegionPixelOffsetSizeY), clipAlpha, clipCornerRadius, clipRoundedOptions,
                         clipCornerColors, clipRoundedSides, clipLayer);
    if (layerBlur > 0.01f)
        g.SetLayerBlur(clipLayer, layerBlur);
    if (layerShadow > 0.01f)
        g.SetLayerShadow(clipLayer, layerShadow);
    OnRender(g);
    if (clipRegion)
        g.PopClipRegion();
}

} // namespace ostra
