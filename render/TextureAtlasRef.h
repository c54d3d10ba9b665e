#pragma once
// One image of a texture atlas, by atlas and element; its size in pixels is
// known without drawing it.

namespace ostra {

struct TextureAtlasRef {
    const void* atlas = nullptr;
    int element = -1;
    int width = 0;
    int height = 0;

    bool IsValid() const { return atlas != nullptr && element >= 0; }
    explicit operator bool() const { return IsValid(); }
};

} // namespace ostra
