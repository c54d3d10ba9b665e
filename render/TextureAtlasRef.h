#pragma once
// One image of a texture atlas, by atlas and element; its size in pixels is
// known without drawing it. Controls look it up once and keep it.
#include "render/types/Point.h"

namespace ostra {

class TextureAtlas;

struct TextureAtlasRef {
    const TextureAtlas* atlas = nullptr;
    int element = -1;
    int width = 0;
    int height = 0;

    bool IsValid() const { return atlas != nullptr && element >= 0; }
    explicit operator bool() const { return IsValid(); }

    const TextureAtlas* Atlas() const { return atlas; }
    int ElementIndex() const { return element; }
    Point ElementSize() const { return Point(width, height); }
    int Width() const { return width; }
    int Height() const { return height; }
    void GetElementUVs(float& u0, float& v0, float& u1, float& v1) const;
};

} // namespace ostra
