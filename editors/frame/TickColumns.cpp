/*
 * Converts columns to ticks and back, and clamps ticks to a song.
 */
#include "editors/frame/TickColumns.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/song/Song.h"

namespace ostra {

int32_t ColumnToTick(double column, double ticksPerPixel)
{
    const double product = column * ticksPerPixel;
    // Zero times an infinite zoom gives NaN, which would pass both comparisons below and reach the
    // cast.
    if (std::isnan(product))
        return 0;
    // Casting a double outside the int32_t range is undefined, so the limits are tested first.
    if (product >= 2147483648.0)
        return std::numeric_limits<int32_t>::max();
    if (product <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return int32_t(product);
}

float TickToColumn(int32_t tick, double ticksPerPixel)
{
    return float(std::nearbyint(double(tick) / ticksPerPixel));
}

int32_t ClampToSongTicks(int32_t tick, const Song& song)
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    return std::clamp(tick, 0, std::max(song.LengthInTicks() - 1, 0));
}

} // namespace ostra
