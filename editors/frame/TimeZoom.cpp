/*
 * Converts between ticks and scrolled columns, in double until the final rounding.
 */
#include "editors/frame/TimeZoom.h"

#include <cmath>

namespace ostra {

double TickUnderColumn(int32_t x, int32_t scrollX, double ticksPerPixel)
{
    return (double(x) + scrollX) * ticksPerPixel;
}

int32_t ScrollPuttingTickAtColumn(double tick, int32_t x, double ticksPerPixel)
{
    // At 4 ticks per pixel, tick 960 lies at column 240, so x = 100 gives a scroll of 140.
    return int32_t(std::nearbyint(tick / ticksPerPixel - x));
}

int32_t SongVirtualWidth(int32_t endColumn, int32_t viewportWidth)
{
    return endColumn + int32_t(std::ceil(0.25 * viewportWidth));
}

} // namespace ostra
