#pragma once
// A single-precision axis-aligned rectangle, with the same edge rules as
// Rectangle: left and top inside, right and bottom outside.
#include <string>

#include "render/types/PointF.h"

namespace ostra {

struct RectangleF {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr RectangleF() = default;
    constexpr RectangleF(float px, float py, float w, float h) : x(px), y(py), width(w), height(h) {}

    constexpr float X() const { return x; }
    constexpr float Y() const { return y; }
    constexpr float Width() const { return width; }
    constexpr float Height() const { return height; }
    constexpr float Left() const { return x; }
    constexpr float Top() const { return y; }
    constexpr float Right() const { return x + width; }
    constexpr float Bottom() const { return y + height; }
    constexpr PointF Min() const { return PointF(x, y); }
    constexpr PointF Max() const { return PointF(Right(), Bottom()); }
    constexpr bool IsEmpty() const { return x == 0.0f && y == 0.0f && width == 0.0f && height == 0.0f; }

    constexpr bool Contains(PointF p) const { return p.x >= x && p.x < Right() && p.y >= y && p.y < Bottom(); }
    constexpr bool Contains(const RectangleF& r) const { return Contains(r.Min()) && Contains(r.Max()); }
    constexpr bool Intersects(const RectangleF& r) const
    {
        return r.Right() >= x && Right() >= r.x && y <= r.Bottom() && Bottom() >= r.y;
    }
    // Grows the rectangle just enough to reach p.
    void ExpandToContain(PointF p);

    static RectangleF Union(const RectangleF& a, const RectangleF& b);
    // Empty when inverted or when NaN is involved.
    static RectangleF Intersection(const RectangleF& a, const RectangleF& b);

    constexpr bool Equals(const RectangleF& r) const
    {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
    friend constexpr bool operator==(const RectangleF& a, const RectangleF& b) { return a.Equals(b); }
    // Hashes the bit patterns of x and y only.
    int GetHashCode() const;
    std::string ToString() const;

    static const RectangleF Empty;
};

inline constexpr RectangleF RectangleF::Empty{};

} // namespace ostra
