#pragma once
// A 32-bit colour. The raw value holds red in the low byte, then green, blue
// and alpha (0xAABBGGRR); files and the clipboard store it as 0xAARRGGBB.
#include <cmath>
#include <cstdint>
#include <string>

namespace ostra {

struct Color {
    uint32_t value = 0;

    constexpr Color() = default;
    constexpr Color(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
        : value(uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24)
    {
    }

    static constexpr Color FromArgb(int32_t argb)
    {
        const auto v = static_cast<uint32_t>(argb);
        return Color(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24));
    }
    constexpr int32_t ToArgb() const
    {
        return static_cast<int32_t>(uint32_t(A()) << 24 | uint32_t(R()) << 16 | uint32_t(G()) << 8 | B());
    }

    constexpr uint8_t R() const { return uint8_t(value); }
    constexpr uint8_t G() const { return uint8_t(value >> 8); }
    constexpr uint8_t B() const { return uint8_t(value >> 16); }
    constexpr uint8_t A() const { return uint8_t(value >> 24); }

    // Euclidean distance over red, green and blue; alpha is ignored.
    static float Distance(Color a, Color b)
    {
        const float dr = float(a.R()) - float(b.R());
        const float dg = float(a.G()) - float(b.G());
        const float db = float(a.B()) - float(b.B());
        return std::sqrt(dr * dr + dg * dg + db * db);
    }

    std::string ToString() const
    {
        return "[A=" + std::to_string(A()) + ", R=" + std::to_string(R()) + ", G=" + std::to_string(G()) +
               ", B=" + std::to_string(B()) + "]";
    }

    friend constexpr bool operator==(Color a, Color b) { return a.value == b.value; }
};

} // namespace ostra
