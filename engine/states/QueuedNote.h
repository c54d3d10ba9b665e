#pragma once
// A note that starts on the current tick of an instrument channel, waiting
// for the channel to decide how it sounds. Lives for one tick.
#include <cstdint>
#include <string>

#include "model/song/Note.h"

namespace ostra {

class PianoRollTrackState;

struct QueuedNote {
    ostra::Note* Note = nullptr;
    PianoRollTrackState* Track = nullptr;
    int32_t SongTickStart = 0;
    int32_t PlayerTickStart = 0;
    // True until the note has been handled.
    bool Active = true;
    bool ArpReleased = false;

    std::string ToString() const { return Note ? Note->FriendlyName() : std::string(); }
};

} // namespace ostra
