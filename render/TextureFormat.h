#pragma once
// Pixel layouts the renderer creates textures in.

namespace ostra {

enum class TextureFormat : int {
    R = 0,
    Rgb = 1,
    Rgba = 2,
    Depth = 3,
    FloatRgba = 4,
};

} // namespace ostra
