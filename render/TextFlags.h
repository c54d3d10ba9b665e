/*
 * Packs placement and style into one int: the horizontal choice takes bits 0 and 1, the vertical
 * one bits 2 and 3, and the styles single bits from 128 up.
 */
#pragma once
// Placement and style bits of a text drawn in a box.

namespace ostra {

enum TextFlags : int {
    TextLeft = 0,
    TextCenter = 1,
    TextRight = 2,
    TextTop = 0,
    TextMiddle = 4,
    TextBottom = 8,
    TextClip = 128,
    TextEllipsis = 256,
    TextMonospace = 512,
    TextDropShadow = 1024,
    TextColorTags = 2048,
    TextTopLeft = TextTop | TextLeft,
    TextTopCenter = TextTop | TextCenter,
    TextTopRight = TextTop | TextRight,
    TextMiddleLeft = TextMiddle | TextLeft,
    TextMiddleCenter = TextMiddle | TextCenter,
    TextMiddleRight = TextMiddle | TextRight,
    TextBottomLeft = TextBottom | TextLeft,
    TextBottomCenter = TextBottom | TextCenter,
    TextBottomRight = TextBottom | TextRight,
    // Mask before comparing, since TextLeft and TextTop are 0 and can't be tested as bits:
    // TextBottomRight is 10, so & 3 gives TextRight and & 12 gives TextBottom.
    TextHorizontalAlignMask = 3,
    TextVerticalAlignMask = 12,
};

} // namespace ostra
