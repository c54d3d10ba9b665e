/*
 * Implements the float point's distance, tolerance test, clamping and text, with FloatToText
 * formatting each coordinate.
 */
#include "render/types/PointF.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "render/types/Point.h"

namespace ostra {

PointF::PointF(Point p) : x(float(p.x)), y(float(p.y)) {}

float PointF::Distance(PointF a, PointF b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool PointF::IsNearlyEqual(PointF other) const
{
    // The tolerance is absolute and applies to each axis separately; NaN is never nearly equal.
    return std::abs(x - other.x) < 0.0001f && std::abs(y - other.y) < 0.0001f;
}

PointF PointF::Clamp(PointF p, PointF min, PointF max)
{
    if (min.x > max.x || min.y > max.y)
        throw std::invalid_argument("PointF::Clamp: minimum above maximum");
    // fmax passes over a NaN operand, so a NaN coordinate becomes the minimum.
    return PointF(std::fmin(std::fmax(p.x, min.x), max.x), std::fmin(std::fmax(p.y, min.y), max.y));
}

float PointF::AbsMas() const { return std::fmax(std::abs(x), std::abs(y)); }

std::string PointF::ToString() const { return "(" + FloatToText(x) + "," + FloatToText(y) + ")"; }

std::string FloatToText(float value)
{
    char buffer[32];
    // to_chars writes no terminator, so result.ptr marks the end of the text.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace ostra
