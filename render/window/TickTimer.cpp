/*
 * Keeps the last clock reading between calls; its negative start value makes the first difference
 * 0 before the clamp.
 */
#include "render/window/TickTimer.h"

#include <algorithm>
#include <limits>

namespace ostra {

float TickTimer::Next(double now)
{
    if (lastTickTime < 0.0)
        lastTickTime = now;
    const float elapsed = float(now - lastTickTime);
    lastTickTime = now;
    return std::clamp(elapsed, std::numeric_limits<float>::denorm_min(), kMaxElapsed);
}

} // namespace ostra
