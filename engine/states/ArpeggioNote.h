#pragma once
// A note handed to an arpeggiator, with the ticks at which it started.
#include <cstdint>

namespace ostra {

class Note;

struct ArpeggioNote {
    ostra::Note* Note = nullptr;
    int32_t PlayerTickStart = 0;
    int32_t SongTickStart = 0;
};

} // namespace ostra
