/*
 * Provides component-wise float arithmetic, mostly inline and constexpr, with operators that
 * return new values. The scalar Lerp is built on those operators, while the remaining functions
 * are defined out of line.
 */
#pragma once
// A single-precision point or vector.
#include <array>
#include <string>

namespace ostra {

// A forward declaration suffices here. Point.h includes this header, so including it back would
// form a cycle.
struct Point;

struct PointF {
    float x = 0.0f;
    float y = 0.0f;

    constexpr PointF() = default;
    constexpr PointF(float px, float py) : x(px), y(py) {}
    // Explicit, so an integer point does not turn into floats unnoticed.
    explicit PointF(Point p);

    constexpr float X() const { return x; }
    constexpr float Y() const { return y; }

    // Avoids the square root; compare it with a squared radius.
    constexpr float SquaredLength() const { return x * x + y * y; }
    static float Distance(PointF a, PointF b);
    float DistanceTo(PointF other) const { return Distance(*this, other); }
    bool IsNearlyEqual(PointF other) const;
    // (x * m[0] + y * m[1], x * m[2] + y * m[3]).
    constexpr PointF Rotate(const std::array<float, 4>& m) const
    {
        // m holds a 2x2 matrix row by row: {0, -1, 1, 0} turns (1, 0) into (0, 1).
        return PointF(x * m[0] + y * m[1], x * m[2] + y * m[3]);
    }
    // Throws std::invalid_argument when min exceeds max on an axis.
    static PointF Clamp(PointF p, PointF min, PointF max);
    // t is not clamped, so values outside 0..1 extrapolate. From 10 to 20, t = 0.25 gives 7.5 + 5
    // = 12.5.
    static constexpr PointF Lerp(PointF a, PointF b, float t) { return a * (1.0f - t) + b * t; }
    static constexpr PointF Lerp(PointF a, PointF b, PointF t)
    {
        return PointF(a.x * (1.0f - t.x) + b.x * t.x, a.y * (1.0f - t.y) + b.y * t.y);
    }
    float AbsMas() const;

    // Exact comparison: 0 equals -0, and a point with a NaN equals nothing, itself included.
    constexpr bool Equals(PointF other) const { return x == other.x && y == other.y; }
    friend constexpr bool operator==(PointF a, PointF b) { return a.Equals(b); }
    std::string ToString() const;

    friend constexpr PointF operator+(PointF a, PointF b) { return PointF(a.x + b.x, a.y + b.y); }
    friend constexpr PointF operator-(PointF a, PointF b) { return PointF(a.x - b.x, a.y - b.y); }
    // Multiplies axis by axis; this is not a dot product.
    friend constexpr PointF operator*(PointF a, PointF b) { return PointF(a.x * b.x, a.y * b.y); }
    friend constexpr PointF operator/(PointF a, PointF b) { return PointF(a.x / b.x, a.y / b.y); }
    friend constexpr PointF operator-(PointF a, float f) { return PointF(a.x - f, a.y - f); }
    friend constexpr PointF operator*(PointF a, float f) { return PointF(a.x * f, a.y * f); }
    friend constexpr PointF operator/(PointF a, float f) { return PointF(a.x / f, a.y / f); }

    static const PointF Empty;
};

// Defined after the struct because PointF is still incomplete inside its own body.
inline constexpr PointF PointF::Empty{};

// The shortest text that reads back as the same float ("1.5", "2", "-0.1").
std::string FloatToText(float value);

} // namespace ostra
