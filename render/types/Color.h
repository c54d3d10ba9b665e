#pragma once
// A 32-bit colour. The raw value holds red in the low byte, then green, blue
// and alpha (0xAABBGGRR), so in memory the bytes are R, G, B, A: the order in
// which the renderer uploads vertex colours. Files and the clipboard use
// 0xAARRGGBB, reached through FromArgb and ToArgb.
#include <cstdint>
#include <string>
#include <string_view>

namespace ostra {

struct Color {
    uint32_t value = 0;

    constexpr Color() = default;
    explicit constexpr Color(uint32_t abgr) : value(abgr) {}
    // Channels are expected in 0..255 and are deliberately not masked.
    constexpr Color(int r, int g, int b, int a = 255)
        : value(uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r))
    {
    }

    constexpr uint8_t R() const { return uint8_t(value); }
    constexpr uint8_t G() const { return uint8_t(value >> 8); }
    constexpr uint8_t B() const { return uint8_t(value >> 16); }
    constexpr uint8_t A() const { return uint8_t(value >> 24); }
    constexpr void SetR(uint8_t r) { value = (value & 0xFFFFFF00u) | r; }
    constexpr void SetG(uint8_t g) { value = (value & 0xFFFF00FFu) | uint32_t(g) << 8; }
    constexpr void SetB(uint8_t b) { value = (value & 0xFF00FFFFu) | uint32_t(b) << 16; }
    constexpr void SetA(uint8_t a) { value = (value & 0x00FFFFFFu) | uint32_t(a) << 24; }

    static constexpr Color FromArgb(int a, int r, int g, int b) { return Color(r, g, b, a); }
    static constexpr Color FromArgb(int r, int g, int b) { return Color(r, g, b, 255); }
    static constexpr Color FromArgb(int alpha, Color color)
    {
        return Color((color.value & 0x00FFFFFFu) | uint32_t(alpha) << 24);
    }
    // From 0xAARRGGBB: red and blue change places.
    static constexpr Color FromArgb(int32_t argb)
    {
        const auto v = static_cast<uint32_t>(argb);
        return Color((v & 0xFF00FF00u) | (v >> 16 & 0xFFu) | (v & 0xFFu) << 16);
    }
    constexpr int32_t ToArgb() const
    {
        return static_cast<int32_t>((value & 0xFF00FF00u) | (value >> 16 & 0xFFu) | (value & 0xFFu) << 16);
    }
    static constexpr Color FromAbgr(uint32_t abgr) { return Color(abgr); }
    constexpr uint32_t ToAbgr() const { return value; }

    // Weight w in 0..255, alpha blended too.
    static Color Lerp(Color a, Color b, int w);
    // t in [0, 1], alpha blended too.
    static Color Lerp(Color a, Color b, float t);

    Color Scaled(int s, bool scaleAlpha = false) const;
    // f in [0, 1]; the products are not clamped.
    Color Scaled(float f) const;
    Color Tinted(Color tint, bool tintAlpha = false) const;
    Color Transparent(int alpha, bool multiply = false) const;
    Color Transparent(float alpha, bool multiply = false) const;
    Color Desaturated(int amount) const;
    Color Darken(int amount) const;
    Color Lighten(int amount) const;
    constexpr Color FallbackIfInvisible(Color fallback) const { return A() == 0 ? fallback : *this; }

    // Euclidean distance over red, green and blue; alpha is ignored.
    static float Distance(Color a, Color b);

    constexpr bool Equals(Color other) const { return value == other.value; }
    constexpr int32_t GetHashCode() const { return static_cast<int32_t>(value); }
    friend constexpr bool operator==(Color a, Color b) { return a.value == b.value; }

    // Six lower-case digits, red first; no alpha.
    std::string ToHexString() const;
    // "rrggbb" (opaque) or "rrggbbaa". Throws std::invalid_argument when the
    // text is not a hexadecimal number of at most 32 bits.
    static Color FromHexString(std::string_view text);
    std::string ToString() const;

    // Channels as 0..1 floats; with convert, red, green and blue are decoded
    // from sRGB to linear light.
    void ToLinear(bool convert, float& r, float& g, float& b, float& a) const;
    // Linear-light channels encoded to sRGB (alpha stays linear).
    static Color FromLinear(float r, float g, float b, float a);

    static const Color Empty;
    static const Color White;
    static const Color Black;
    static const Color Azure;
    static const Color Invisible;
    static const Color SpringGreen;
    static const Color Pink;
    static const Color Red;
};

inline constexpr Color Color::Empty{0x00000000u};
inline constexpr Color Color::White{0xFFFFFFFFu};
inline constexpr Color Color::Black{0xFF000000u};
inline constexpr Color Color::Azure{0xFFFFFFF0u};
inline constexpr Color Color::Invisible{0x00000000u};
inline constexpr Color Color::SpringGreen{0xFF7FFF00u};
inline constexpr Color Color::Pink{0xFFCBC0FFu};
inline constexpr Color Color::Red{0xFF0000FFu};

} // namespace ostra
