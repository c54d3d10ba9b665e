#pragma once
// The bars of an imported song: its default time signature (the one that
// lasts longest), one bar after another up to the first bar boundary at or
// after the end tick, and a custom signature on every bar that differs from
// the default.
#include <cstdint>
#include <string>
#include <vector>

#include "midi/MidiFileEvents.h"

namespace ostra {

class Song;

enum class MidiSongBarsResult {
    Ok,
    SignatureChangeInsideBar,
    NoBars,
    TooLong, // logged
};

class MidiSongBars {
public:
    static constexpr int32_t MaxSongLengthInBars = 2048;

    // `signatures` sorted by song tick; `endTick` the first tick the song
    // must no longer cover.
    static MidiSongBarsResult Setup(Song& song, std::vector<MidiTimeSignatureEvent> signatures, int64_t endTick);
    // What TooLong logs.
    static std::string TooLongMessage();
};

} // namespace ostra
