#pragma once
// One rounded clip region of a frame. Regions are numbered in push order;
// the depth byte that command lists stamp on every vertex names the innermost
// open region (its depth value), and the depth pre-pass writes each region's
// depth over its area.
#include <cstdint>

#include "render/RoundedCornerColors.h"
#include "render/RoundedRectangleSides.h"
#include "render/types/Rectangle.h"

namespace ostra {

enum class RoundedClipRegionOption : int {
    None = 0,
    Outline = 1,
    AntiAliasInner = 2,
    AntiAliasOuter = 3,
};

struct ClipRegion {
    int index = 0;
    // The enclosing open region when pushed, -1 for none.
    int parentIndex = -1;
    // The last region pushed before this one was popped: its subtree ends there.
    int popIndex = 0;
    // Frame pixels, y downwards; intersected with the ancestors when the
    // region needs no per-pixel clipping.
    Rectangle rect;
    int radius = 0;
    int layer = 0;
    float ditherAlpha = 1.0f;
    // Gathered from the layer maps when the frame ends.
    float shadow = 0.0f;
    float blur = 0.0f;
    RoundedCornerColors colors;
    RoundedClipRegionOption option = RoundedClipRegionOption::None;
    RoundedRectangleSides roundedSides = RoundedRectangleSides::AllSides;
    uint8_t depthValue = 0;
    // Rounded, dithered, or cut by an ancestor's rounded corner: the pre-pass
    // tests its pixels one by one.
    bool needsClipping = false;
};

} // namespace ostra
