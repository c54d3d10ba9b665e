#pragma once
// One pattern instance copied by value with its track: what a move or copy
// of the selection works from once the track's own list has changed under it.
#include <cstdint>

namespace ostra {

class Pattern;
class Track;

struct InstanceCopy {
    Track* track = nullptr;
    int32_t Bar = 0;
    int32_t Len = 0;
    ostra::Pattern* Pattern = nullptr;
};

} // namespace ostra
