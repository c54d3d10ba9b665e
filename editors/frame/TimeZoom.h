#pragma once
// Zooming the time axis of a bar-based editor about a column. The zoom is
// anchored on the tick itself: the virtual width carries a margin that does
// not scale with the zoom, so scaling the scroll by the width ratio would
// drift the content away from the pointer.
#include <cstdint>

namespace ostra {

// The tick (unrounded) under column x at the current scroll and zoom.
double TickUnderColumn(int32_t x, int32_t scrollX, double ticksPerPixel);
// The scroll that puts that tick back under column x at the new zoom.
int32_t ScrollPuttingTickAtColumn(double tick, int32_t x, double ticksPerPixel);
// The virtual width of a song ending at endColumn: a quarter of the
// viewport more, so the end never sits on the viewport's edge.
int32_t SongVirtualWidth(int32_t endColumn, int32_t viewportWidth);

} // namespace ostra
