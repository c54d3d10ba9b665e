#pragma once
// A translation and an axis scale: x' = x * ScaleX + TranslationX.

namespace ostra {

struct Transform {
    float ScaleX = 1.0f;
    float ScaleY = 1.0f;
    float TranslationX = 0.0f;
    float TranslationY = 0.0f;

    constexpr Transform() = default;
    constexpr Transform(float sx, float sy, float tx, float ty) : ScaleX(sx), ScaleY(sy), TranslationX(tx), TranslationY(ty) {}

    constexpr bool HasScaling() const { return ScaleX != 1.0f || ScaleY != 1.0f; }
};

} // namespace ostra
