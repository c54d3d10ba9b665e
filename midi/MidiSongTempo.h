#pragma once
// The tempo of an imported song: the master channel's BPM is the tempo that
// lasts longest, and a file whose tempo changes gets a stepped automation
// of the "Bpm" parameter with one vertex per tempo event.
#include <cstdint>
#include <vector>

#include "midi/MidiFileEvents.h"

namespace ostra {

class Song;

class MidiSongTempo {
public:
    static constexpr int32_t DefaultTempo = 500000; // 120 BPM

    static float MicroSecondsToBpm(int32_t microSeconds) { return float(60000000.0 / microSeconds); }
    // `tempos` sorted by song tick, each inside the song's bars or past its
    // end; `endTick` the end of the last note.
    static void Setup(Song& song, std::vector<MidiTempoEvent> tempos, int64_t endTick);
};

} // namespace ostra
