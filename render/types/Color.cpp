/*
 * Blends, scales and converts packed colours channel by channel. The operations read the bytes
 * through the accessors, compute in int or float and build a new Color, leaving the operand
 * unchanged. Integer forms treat 255 as one and drop the remainder. Float results go through
 * TruncateToByte, which wraps, or RoundClampToByte, which saturates.
 */
#include "render/types/Color.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace ostra {

namespace {

// Float channels keep only their low byte, as the renderer has always done.
uint8_t TruncateToByte(float v) { return uint8_t(int32_t(v)); }

// Halves away from zero; NaN gives 0.
int RoundClampToByte(float v)
{
    // Negated because NaN fails every comparison and so takes this branch.
    if (!(v > 0.0f))
        return 0;
    // Large values and infinity are caught before the conversion to int.
    return v >= 255.0f ? 255 : int(std::round(v));
}

// The two pieces meet at 0.04045, which decodes to about 0.0031308, the threshold in EncodeSrgb.
float DecodeSrgb(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Negative input stays on the linear piece, so pow does not receive it.
float EncodeSrgb(float c) { return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f; }

} // namespace

Color Color::Lerp(Color a, Color b, int w)
{
    // The weights add up to 255, so w = 0 gives exactly a and w = 255 exactly b. From 10 to 20
    // with w = 128: 3830 / 255 = 15.
    const auto mix = [w](int ca, int cb) { return (ca * (255 - w) + cb * w) / 255; };
    return Color(mix(a.R(), b.R()), mix(a.G(), b.G()), mix(a.B(), b.B()), mix(a.A(), b.A()));
}

Color Color::Lerp(Color a, Color b, float t)
{
    // The fraction is dropped: 0 to 255 at t = 0.5 gives 127.
    const auto mix = [t](int ca, int cb) { return TruncateToByte(float(ca) * (1.0f - t) + float(cb) * t); };
    return Color(mix(a.R(), b.R()), mix(a.G(), b.G()), mix(a.B(), b.B()), mix(a.A(), b.A()));
}

Color Color::Scaled(int s, bool scaleAlpha) const
{
    // s above 255 brightens up to the cap. Only the upper end is clamped, so s must not be
    // negative.
    const auto scale = [s](int c) { return std::min(255, c * s / 255); };
    return Color(scale(R()), scale(G()), scale(B()), scaleAlpha ? scale(A()) : A());
}

Color Color::Scaled(float f) const
{
    // f above 1 can wrap: 200 * 1.5 = 300 keeps its low byte, 44.
    const auto scale = [f](int c) { return TruncateToByte(float(c) * f); };
    return Color(scale(R()), scale(G()), scale(B()), A());
}

Color Color::Tinted(Color tint, bool tintAlpha) const
{
    // A tint channel of 255 changes nothing; 128 with 128 gives 16384 / 255 = 64.
    const auto mul = [](int c, int t) { return std::min(255, c * t / 255); };
    return Color(mul(R(), tint.R()), mul(G(), tint.G()), mul(B(), tint.B()), tintAlpha ? mul(A(), tint.A()) : A());
}

Color Color::Transparent(int alpha, bool multiply) const
{
    // Replaces the alpha, or scales the present one: 128 applied to 128 gives 64 when multiplying.
    return FromArgb(multiply ? std::min(255, A() * alpha / 255) : alpha, *this);
}

Color Color::Transparent(float alpha, bool multiply) const
{
    return Transparent(RoundClampToByte(alpha * 255.0f), multiply);
}

Color Color::Desaturated(int amount) const
{
    // The grey is the plain mean, without luminance weights; amount = 255 makes all three channels
    // equal to it.
    const int m = (R() + G() + B()) / 3;
    const auto mix = [m, amount](int c) { return (c * (255 - amount) + m * amount) / 255; };
    return Color(mix(R()), mix(G()), mix(B()), A());
}

Color Color::Darken(int amount) const
{
    // Only the lower end is clamped. A negative amount could push a channel past 255, and its
    // extra bits would spill into the neighbouring channel.
    const auto dim = [amount](int c) { return std::max(0, c - amount); };
    return Color(dim(R()), dim(G()), dim(B()), A());
}

Color Color::Lighten(int amount) const
{
    const auto lift = [amount](int c) { return std::min(255, c + amount); };
    return Color(lift(R()), lift(G()), lift(B()), A());
}

float Color::Distance(Color a, Color b)
{
    const float dr = float(a.R()) - float(b.R());
    const float dg = float(a.G()) - float(b.G());
    const float db = float(a.B()) - float(b.B());
    return std::sqrt(dr * dr + dg * dg + db * db);
}

std::string Color::ToHexString() const
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t c : {R(), G(), B()}) {
        text += kDigits[c >> 4];
        text += kDigits[c & 15];
    }
    return text;
}

Color Color::FromHexString(std::string_view text)
{
    uint32_t v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, v, 16);
    // Parsing stops at the first character that is no hex digit, so ptr must reach the end; a
    // leading "#" or "0x" is rejected.
    if (text.empty() || error != std::errc() || ptr != end)
        throw std::invalid_argument("not a 32-bit hexadecimal colour: " + std::string(text));
    // Six digits lack alpha, so an opaque one is appended: ff8000 becomes ff8000ff.
    if (text.size() == 6)
        v = v << 8 | 0xFFu;
    // v is now 0xRRGGBBAA.
    return Color(int(v >> 24), int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF));
}

std::string Color::ToString() const
{
    return "R=" + std::to_string(R()) + " G=" + std::to_string(G()) + " B=" + std::to_string(B()) +
           " A=" + std::to_string(A());
}

void Color::ToLinear(bool convert, float& r, float& g, float& b, float& a) const
{
    r = R() / 255.0f;
    g = G() / 255.0f;
    b = B() / 255.0f;
    a = A() / 255.0f;
    if (convert) {
        r = DecodeSrgb(r);
        g = DecodeSrgb(g);
        b = DecodeSrgb(b);
    }
}

Color Color::FromLinear(float r, float g, float b, float a)
{
    // Clamping follows encoding, so channels above 1 saturate at 255. Linear 0.5 encodes to about
    // 0.735 and gives 188.
    return Color(RoundClampToByte(EncodeSrgb(r) * 255.0f), RoundClampToByte(EncodeSrgb(g) * 255.0f),
                 RoundClampToByte(EncodeSrgb(b) * 255.0f), RoundClampToByte(a * 255.0f));
}

} // namespace ostra
