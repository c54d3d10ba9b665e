/*
 * Maps an input to an output along a straight line between two points, holding the end values
 * outside them.
 */
#include "model/envelopes/DynamicsCurve.h"

#include <algorithm>

#include "model/project/ProjectBuffer.h"

namespace ostra {

float DynamicsCurve::Evaluate(float x) const
{
    // With x0 == x1 these two returns catch both sides, before the division by the width.
    if (x <= p0_.x)
        return p0_.y;
    if (x >= p1_.x)
        return p1_.y;
    const float t = (x - p0_.x) / (p1_.x - p0_.x);
    return p0_.y + t * (p1_.y - p0_.y);
}

// Order matters when both points move right: going from x 0..1 to 2..3, setting point 0 first
// would stop it at 1.
void DynamicsCurve::SetPoint0(PointF point)
{
    p0_ = point;
    p0_.x = std::min(p0_.x, p1_.x);
}

void DynamicsCurve::SetPoint1(PointF point)
{
    p1_ = point;
    p1_.x = std::max(p1_.x, p0_.x);
}

void DynamicsCurve::Serialize(ProjectBuffer& buffer)
{
    buffer.Serialize(p0_);
    buffer.Serialize(p1_);
}

} // namespace ostra
