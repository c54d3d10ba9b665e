#pragma once
// One sized font: what layout code needs to measure text. The rasterised
// glyphs and their cache belong to the font implementation.
#include <string_view>

namespace ostra {

class Font {
public:
    virtual ~Font() = default;
    // Sum of the glyph advances plus kerning; with monospace every character
    // advances like "A" and there is no kerning.
    virtual int MeasureString(std::string_view text, bool monospace = false) const = 0;
    virtual int LineHeight() const = 0;
    virtual int ZeroHeight() const = 0;
};

} // namespace ostra
