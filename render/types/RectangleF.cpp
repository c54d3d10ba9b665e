/*
 * Implements growing, joining and intersecting float rectangles, plus their hash and text. The
 * operations work on edges and store the result as position and size.
 */
#include "render/types/RectangleF.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/Utils.h"

namespace ostra {

void RectangleF::ExpandToContain(PointF p)
{
    if (p.x < x) {
        // The width grows before x moves, since the difference needs the old x. With x = 5, width
        // = 10 and p.x = 2, the width becomes 13 and the right edge stays at 15.
        width += x - p.x;
        x = p.x;
    }
    if (p.x > Right())
        width = p.x - x;
    if (p.y < y) {
        height += y - p.y;
        y = p.y;
    }
    if (p.y > Bottom())
        height = p.y - y;
}

RectangleF RectangleF::Union(const RectangleF& a, const RectangleF& b)
{
    const float left = std::fmin(a.x, b.x);
    const float top = std::fmin(a.y, b.y);
    return RectangleF(left, top, std::fmax(a.Right(), b.Right()) - left, std::fmax(a.Bottom(), b.Bottom()) - top);
}

RectangleF RectangleF::Intersection(const RectangleF& a, const RectangleF& b)
{
    // fmax and fmin drop a NaN operand, so the edges can look valid; the sum below exposes it.
    const float left = std::fmax(a.x, b.x);
    const float top = std::fmax(a.y, b.y);
    const float right = std::fmin(a.Right(), b.Right());
    const float bottom = std::fmin(a.Bottom(), b.Bottom());
    // Written so that any NaN fails the test.
    if (!(right >= left && bottom >= top) || std::isnan(a.x + a.y + a.width + a.height + b.x + b.y + b.width + b.height))
        return Empty;
    return RectangleF(left, top, right - left, bottom - top);
}

int RectangleF::GetHashCode() const
{
    // Size takes no part, so rectangles sharing a corner share a hash.
    return Utils::HashCombine(std::bit_cast<int32_t>(x), std::bit_cast<int32_t>(y));
}

std::string RectangleF::ToString() const { return Min().ToString() + "-" + Max().ToString(); }

} // namespace ostra
