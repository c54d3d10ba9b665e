#pragma once
// The drawing context the window hands to every control. Fonts and the theme
// join the renderer and the DPI scaling here as they are built.

namespace ostra {

class DpiScaling;
class GraphicsBase;

struct ControlContext {
    GraphicsBase* Graphics = nullptr;
    const DpiScaling* Dpi = nullptr;
};

} // namespace ostra
