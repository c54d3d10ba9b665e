#pragma once
// A control that may draw itself and its children inside a rounded clip
// region with its own layer, faded by an alpha and given a shadow and blur.
#include <cstdint>

#include "controls/Control.h"
#include "render/ClipRegion.h"
#include "render/RoundedCornerColors.h"
#include "render/RoundedRectangleSides.h"

namespace ostra {

class ClippedControl : public Control {
public:
    explicit ClippedControl(const ControlContext& ctx);

    bool ClipRegionEnabled() const { return clipRegion; }
    void SetClipRegionEnabled(bool value) { SetAndMarkDirty(clipRegion, value); }
    float ClipRegionAlpha() const { return clipAlpha; }
    void SetClipRegionAlpha(float value) { SetAndMarkDirty(clipAlpha, value); }
    int ClipLayer() const { return clipLayer; }
    void SetClipLayer(int value) { SetAndMarkDirty(clipLayer, value); }
    float LayerShadow() const { return layerShadow; }
    void SetLayerShadow(float value) { SetAndMarkDirty(layerShadow, value); }
    float LayerBlur() const { return layerBlur; }
    void SetLayerBlur(float value) { SetAndMarkDirty(layerBlur, value); }

    void SetClipRegionRoundedCorners(int radius, RoundedRectangleSides sides, RoundedCornerColors colors,
                                     RoundedClipRegionOption option);
    void SetClipRegionCornerColors(RoundedCornerColors colors) { clipCornerColors = colors; }
    // The region spans (x0, y0) to (width + x1, height + y1).
    void SetClipRegionPixelOffset(int x1, int y1, int x0, int y0);

    void Render(GraphicsBase& g) override;

protected:
    bool clipRegion = false;
    int32_t clipCornerRadius = 0;
    int32_t clipLayer = -1;
    float clipAlpha = 1.0f;
    float layerShadow = 0.0f;
    float layerBlur = 0.0f;
    RoundedCornerColors clipCornerColors;
    RoundedClipRegionOption clipRoundedOptions = RoundedClipRegionOption::None;
    RoundedRectangleSides clipRoundedSides = RoundedRectangleSides::AllSides;
    int8_t clipRegionPixelOffsetX = 0;
    int8_t clipRegionPixelOffsetY = 0;
    int8_t clipRegionPixelOffsetSizeX = 0;
    int8_t clipRegionPixelOffsetSizeY = 0;
};

} // namespace ostra
