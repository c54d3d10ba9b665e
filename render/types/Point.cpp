/*
 * Implements the integer point's lengths, absolute value, hash, text and integer division. Length
 * and Distance share one helper, so both follow the same 32-bit arithmetic.
 */
#include "render/types/Point.h"

#include <climits>
#include <cmath>
#include <stdexcept>

#include "platform/Utils.h"

namespace ostra {

namespace {

// A true length needs the sum of squares to fit in INT32_MAX; a single difference may reach 46340.
float IntegerLength(int32_t dx, int32_t dy)
{
    // Wrapping like 32-bit integer arithmetic, without its undefined overflow.
    const auto squares = static_cast<int32_t>(uint32_t(dx) * uint32_t(dx) + uint32_t(dy) * uint32_t(dy));
    return std::sqrt(float(squares));
}

} // namespace

float Point::Length() const { return IntegerLength(x, y); }

float Point::Distance(Point a, Point b)
{
    return IntegerLength(int32_t(uint32_t(b.x) - uint32_t(a.x)), int32_t(uint32_t(b.y) - uint32_t(a.y)));
}

Point Point::Abs() const
{
    // Its magnitude, 2147483648, does not fit in int32_t, so negating it would be undefined.
    if (x == INT32_MIN || y == INT32_MIN)
        throw std::overflow_error("Point::Abs of the most negative integer");
    return Point(x < 0 ? -x : x, y < 0 ? -y : y);
}

int Point::GetHashCode() const { return Utils::HashCombine(int(x), int(y)); }

std::string Point::ToString() const { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

Point operator/(Point a, int32_t v)
{
    if (v == 0)
        throw std::domain_error("Point divided by zero");
    return Point(a.x / v, a.y / v);
}

} // namespace ostra
