#pragma once
// One character of one sized font, in pixels: the bitmap's size and origin
// (relative to the pen and the top of the line), the advance, and where the
// rasterised glyph lies in its glyph texture (texture 0 until rasterised, and
// for a glyph without pixels).

namespace ostra {

struct CharInfo {
    int width = 0;
    int height = 0;
    int xoffset = 0;
    int yoffset = 0;
    float xadvance = 0.0f;
    int texture = 0;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;
    bool rasterized = false;
};

} // namespace ostra
