#pragma once
// The drawing context the window hands to every control. Fonts, DPI scaling
// and the theme join the renderer here as they are built.

namespace ostra {

class Graphics;

struct ControlContext {
    ostra::Graphics* Graphics = nullptr;
};

} // namespace ostra
