#pragma once
// The curvature handle of a curve segment: only segments whose two times and
// two values differ by at least 0.001 have one, on the curve at their middle
// time.
#include "model/envelopes/Curve.h"

namespace ostra {

bool CurveSegmentHasHandle(const Curve& curve, int segment);
PointF CurveHandlePosition(const Curve& curve, int segment);

} // namespace ostra
