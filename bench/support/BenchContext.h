#pragma once
// A control context on the recording back end for the toolkit benchmarks:
// `BenchContext` with the real interface fonts, `FixedFontBenchContext` with
// one fixed-width stand-in, for benchmarks that measure layout and routing
// rather than text.
#include <string_view>

#include "render/window/ControlContext.h"
#include "render/DpiScaling.h"
#include "render/RecordingBackend.h"
#include "render/Theme.h"
#include "render/text/Font.h"
#include "render/text/Fonts.h"

namespace ostra::bench {

inline void BindContext(ControlContext& context, GraphicsBase& graphics, Fonts& fonts, DpiScaling& dpi, Theme& theme)
{
    context.Graphics = &graphics;
    context.Fonts = &fonts;
    context.Dpi = &dpi;
    context.Theme = &theme;
}

struct BenchContext {
    DpiScaling dpi;
    Theme theme{dpi};
    RecordingBackend graphics{dpi, true};
    Fonts fonts{graphics};
    ControlContext context;
    BenchContext() { BindContext(context, graphics, fonts, dpi, theme); }
};

class FixedFont : public Font {
public:
    int MeasureString(std::string_view text, bool) const override { return int(text.size()) * 7; }
    int LineHeight() const override { return 16; }
    int ZeroHeight() const override { return 10; }
};

struct FixedFontBenchContext {
    DpiScaling dpi;
    Theme theme{dpi};
    FixedFont font;
    Fonts fonts{&font, &font};
    RecordingBackend graphics{dpi, true};
    ControlContext context;
    FixedFontBenchContext() { BindContext(context, graphics, fonts, dpi, theme); }
};

} // namespace ostra::bench
