#pragma once
// The mapping between viewport columns and song ticks at a zoom given in
// ticks per pixel, as the bar-based editors share it. A column beyond what
// an int32_t tick holds saturates, so a far zoom-out never wraps.
#include <cstdint>

namespace ostra {

class Song;

int32_t ColumnToTick(double column, double ticksPerPixel);
// The nearest whole column (ties to even) of a tick.
float TickToColumn(int32_t tick, double ticksPerPixel);
// Within the song's ticks; a song without length keeps tick 0.
int32_t ClampToSongTicks(int32_t tick, const Song& song);

} // namespace ostra
