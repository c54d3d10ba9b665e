#pragma once
// An integer axis-aligned rectangle. The left and top edges are inside, the
// right and bottom edges outside; width and height may be negative.
#include <cstdint>
#include <span>
#include <string>

#include "render/types/Point.h"

namespace ostra {

struct Rectangle {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    constexpr Rectangle() = default;
    constexpr Rectangle(int32_t px, int32_t py, int32_t w, int32_t h) : x(px), y(py), width(w), height(h) {}
    constexpr Rectangle(Point position, Point size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    constexpr int32_t X() const { return x; }
    constexpr int32_t Y() const { return y; }
    constexpr int32_t Width() const { return width; }
    constexpr int32_t Height() const { return height; }
    constexpr int32_t Left() const { return x; }
    constexpr int32_t Top() const { return y; }
    constexpr int32_t Right() const { return x + width; }
    constexpr int32_t Bottom() const { return y + height; }
    constexpr Point Size() const { return Point(width, height); }
    constexpr void SetSize(Point size)
    {
        width = size.x;
        height = size.y;
    }
    constexpr Point Min() const { return Point(x, y); }
    constexpr Point Max() const { return Point(Right(), Bottom()); }
    constexpr int32_t Area() const { return width * height; }
    constexpr Point Center() const { return Point((2 * x + width) / 2, (2 * y + height) / 2); }
    // Only the all-zero rectangle is empty; (5, 5, 0, 0) is not.
    constexpr bool IsEmpty() const { return x == 0 && y == 0 && width == 0 && height == 0; }

    constexpr bool Contains(int32_t px, int32_t py) const
    {
        return px >= x && px < Right() && py >= y && py < Bottom();
    }
    constexpr bool Contains(Point p) const { return Contains(p.x, p.y); }
    // The far corner must lie strictly inside, so no rectangle contains itself.
    constexpr bool Contains(const Rectangle& r) const { return Contains(r.x, r.y) && Contains(r.Right(), r.Bottom()); }
    // Touching edges count as intersecting.
    constexpr bool Intersects(const Rectangle& r) const
    {
        return r.Right() >= x && Right() >= r.x && y <= r.Bottom() && Bottom() >= r.y;
    }

    constexpr void Offset(int32_t dx, int32_t dy)
    {
        x += dx;
        y += dy;
    }
    constexpr void Expand(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        x -= left;
        y -= top;
        width += left + right;
        height += top + bottom;
    }
    constexpr Rectangle Offsetted(int32_t dx, int32_t dy) const { return Rectangle(x + dx, y + dy, width, height); }
    constexpr Rectangle Resized(int32_t dw, int32_t dh) const { return Rectangle(x, y, width + dw, height + dh); }
    // Empty when the new width or height is not positive.
    Rectangle ResizedFromCenter(int32_t dw, int32_t dh) const;
    friend constexpr Rectangle operator+(const Rectangle& r, Point p) { return r.Offsetted(p.x, p.y); }

    // Empty operands are not skipped.
    static Rectangle Union(const Rectangle& a, const Rectangle& b);
    // Empty when inverted; a zero-width or zero-height overlap is kept.
    static Rectangle Intersection(const Rectangle& a, const Rectangle& b);
    // Writes the parts of a outside b (at most 4) and returns how many.
    // Throws std::out_of_range when the output cannot hold them; callers
    // give room for 4.
    static int Difference(const Rectangle& a, const Rectangle& b, std::span<Rectangle> output);

    constexpr bool Equals(const Rectangle& r) const
    {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
    friend constexpr bool operator==(const Rectangle& a, const Rectangle& b) { return a.Equals(b); }
    std::string ToString() const;

    static const Rectangle Empty;
};

inline constexpr Rectangle Rectangle::Empty{};

} // namespace ostra
