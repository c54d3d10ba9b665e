/*
 * Implements the rectangle operations that combine or reshape edges. They work out left, top,
 * right and bottom first, then turn these back into a position and size. Difference uses
 * Intersection to detect separate rectangles before it cuts strips.
 */
#include "render/types/Rectangle.h"

#include <algorithm>
#include <stdexcept>

namespace ostra {

Rectangle Rectangle::ResizedFromCenter(int32_t dw, int32_t dh) const
{
    // Halving truncates, so an odd dw = 3 moves the left edge by 1 and the right edge by 2.
    const Rectangle r(x - dw / 2, y - dh / 2, width + dw, height + dh);
    return r.width <= 0 || r.height <= 0 ? Empty : r;
}

Rectangle Rectangle::Union(const Rectangle& a, const Rectangle& b)
{
    const int32_t left = std::min(a.x, b.x);
    const int32_t top = std::min(a.y, b.y);
    return Rectangle(left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top);
}

Rectangle Rectangle::Intersection(const Rectangle& a, const Rectangle& b)
{
    const int32_t left = std::max(a.x, b.x);
    const int32_t top = std::max(a.y, b.y);
    const int32_t right = std::min(a.Right(), b.Right());
    const int32_t bottom = std::min(a.Bottom(), b.Bottom());
    if (right < left || bottom < top)
        return Empty;
    return Rectangle(left, top, right - left, bottom - top);
}

int Rectangle::Difference(const Rectangle& a, const Rectangle& b, std::span<Rectangle> output)
{
    int count = 0;
    const auto write = [&](const Rectangle& r) {
        if (size_t(count) >= output.size())
            throw std::out_of_range("Rectangle::Difference needs room for 4 rectangles");
        output[size_t(count++)] = r;
    };
    if (a.Area() == 0 || a == b)
        return 0;
    // Rectangles that merely touch overlap with zero area, so a survives whole.
    if (Intersection(a, b).Area() == 0) {
        write(a);
        return count;
    }
    // Side strips take the full height of a. For a = (0, 0, 10, 10) and b = (3, 3, 4, 4) the
    // strips cover 30 + 30 + 12 + 12 = 84, which is 100 - 16.
    if (a.x < b.x)
        write(Rectangle(a.x, a.y, b.x - a.x, a.height));
    if (a.Right() > b.Right())
        write(Rectangle(b.Right(), a.y, a.Right() - b.Right(), a.height));
    // The top and bottom strips lie between the side strips.
    const int32_t left = std::max(a.x, b.x);
    const int32_t right = std::min(a.Right(), b.Right());
    if (a.y < b.y)
        write(Rectangle(left, a.y, right - left, b.y - a.y));
    if (a.Bottom() > b.Bottom())
        write(Rectangle(left, b.Bottom(), right - left, a.Bottom() - b.Bottom()));
    return count;
}

std::string Rectangle::ToString() const { return Min().ToString() + "x" + Max().ToString(); }

} // namespace ostra
