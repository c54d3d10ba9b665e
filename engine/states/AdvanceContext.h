#pragma once
// What the channel states learn once per tick.
#include <cstdint>

namespace ostra {

struct AdvanceContext {
    int32_t Bar = 0;
    int32_t SongTick = 0;
    // Song tick plus the ticks of every loop played so far; never jumps back.
    int32_t PlayerTick = 0;
    // This tick is the first tick of a bar.
    bool BarChanged = false;
    // This tick follows a jump back to the loop point.
    bool PastLoopPoint = false;
    // First tick after BeginPlaySong or after a seek.
    bool FirstTick = false;
};

} // namespace ostra
