#pragma once
// Sub-tick units added per audio frame at a tempo: bpm x 96 ticks x 32
// samples, rounded half away from zero, NaN giving 0 and values beyond the
// int32 range saturating.
#include <cmath>
#include <cstdint>
#include <limits>

namespace ostra {

inline int32_t SubTickIncrementForBpm(double bpm)
{
    const double x = std::round(bpm * 96.0 * 32.0);
    if (std::isnan(x))
        return 0;
    if (x >= 2147483648.0)
        return std::numeric_limits<int32_t>::max();
    if (x < -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return int32_t(x);
}

} // namespace ostra
