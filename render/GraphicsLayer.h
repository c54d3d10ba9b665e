#pragma once
// The five draw layers of a frame, drawn in this order. Clip regions clip the
// first three only; the overlays are drawn after shadow and blur, unclipped.

namespace ostra {

enum class GraphicsLayer : int {
    Background = 0,
    Default = 1,
    Foreground = 2,
    Overlay = 3,
    OverlayForeground = 4,
    Count = 5,
};

inline constexpr const char* kGraphicsLayerNames[] = {"Background", "Default", "Foreground", "Overlay",
                                                      "OverlayForeground"};

} // namespace ostra
