#pragma once
// An integer point or vector in pixels.
#include <cstdint>
#include <string>

#include "render/types/PointF.h"

namespace ostra {

struct Point {
    int32_t x = 0;
    int32_t y = 0;

    constexpr Point() = default;
    constexpr Point(int32_t px, int32_t py) : x(px), y(py) {}

    constexpr int32_t X() const { return x; }
    constexpr int32_t Y() const { return y; }

    // The squares are summed as 32-bit integers, as the hit tests always did.
    float Length() const;
    static float Distance(Point a, Point b);
    float DistanceTo(Point other) const { return Distance(*this, other); }
    static constexpr Point ComponentMin(Point a, Point b)
    {
        return Point(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y);
    }
    static constexpr Point ComponentMax(Point a, Point b)
    {
        return Point(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y);
    }
    // Throws std::overflow_error for the most negative integer.
    Point Abs() const;
    constexpr int32_t Max() const { return x > y ? x : y; }
    constexpr PointF ToPointF() const { return PointF(float(x), float(y)); }

    constexpr bool Equals(Point other) const { return x == other.x && y == other.y; }
    friend constexpr bool operator==(Point a, Point b) { return a.Equals(b); }
    int GetHashCode() const;
    std::string ToString() const;

    friend constexpr Point operator+(Point a, Point b) { return Point(a.x + b.x, a.y + b.y); }
    friend constexpr Point operator-(Point a, Point b) { return Point(a.x - b.x, a.y - b.y); }
    friend constexpr Point operator+(Point a, int32_t v) { return Point(a.x + v, a.y + v); }
    friend constexpr Point operator-(Point a, int32_t v) { return Point(a.x - v, a.y - v); }
    friend constexpr Point operator*(Point a, int32_t v) { return Point(a.x * v, a.y * v); }
    // Truncates toward zero; throws std::domain_error for a zero divisor.
    friend Point operator/(Point a, int32_t v);
    friend constexpr PointF operator/(Point a, float f) { return PointF(float(a.x) / f, float(a.y) / f); }

    static const Point Empty;
};

inline constexpr Point Point::Empty{};

} // namespace ostra
