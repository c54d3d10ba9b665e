#pragma once
// A font for headless tests: every glyph 7 pixels wide, lines 16 high.
#include <string_view>

#include "render/text/Font.h"
#include "render/text/Fonts.h"

namespace ostra::testing {

class FakeFont : public Font {
public:
    static constexpr int kGlyphWidth = 7;
    static constexpr int kLineHeight = 16;

    int MeasureString(std::string_view text, bool = false) const override { return int(text.size()) * kGlyphWidth; }
    int LineHeight() const override { return kLineHeight; }
    int ZeroHeight() const override { return 10; }
};

struct FakeFonts {
    FakeFont medium;
    FakeFont bold;
    Fonts fonts{&medium, &bold};
};

} // namespace ostra::testing
