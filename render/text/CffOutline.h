#pragma once
// Reads a glyph's outline from an outline (CFF) font's charstring in one
// pass, with the font module's conventions (curves as cubics from the
// current point, every contour closed by a line back to its start, points
// cut to whole font units), so boxes and bitmaps come out as the module's
// own. The module runs each charstring twice (once to count) and looks up
// the glyph's local subroutines on every run; here every font dictionary's
// are found once, when the font is opened, so reading needs no lock.
#include <vector>

#include "render/text/GlyphRasterizer.h"

struct stbtt_fontinfo;

namespace ostra {

class CffOutline {
public:
    // The font must outlive this object.
    explicit CffOutline(const stbtt_fontinfo& font);

    // False, with no vertices, for a charstring that is damaged or calls
    // what does not exist, as the module gives no shape then.
    bool Read(int glyph, std::vector<GlyphRasterizer::Vertex>& vertices) const;

private:
    struct Bytes {
        const uint8_t* data = nullptr;
        int size = 0;
    };
    Bytes LocalSubroutines(int glyph) const;

    const stbtt_fontinfo* font;
    // Per font dictionary, its local subroutines.
    std::vector<Bytes> dictionarySubroutines;
};

} // namespace ostra
