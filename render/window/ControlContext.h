#pragma once
// The drawing context the window hands to every control. Fonts and the theme
// join the renderer and the DPI scaling here as they are built.

namespace ostra {

class DpiScaling;
class GraphicsBase;
class Theme;
struct Fonts;

struct ControlContext {
    GraphicsBase* Graphics = nullptr;
    ostra::Fonts* Fonts = nullptr;
    const DpiScaling* Dpi = nullptr;
    const ostra::Theme* Theme = nullptr;
};

} // namespace ostra
