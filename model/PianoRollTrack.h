#pragma once
#include "model/Track.h"

namespace ostra {

// Minimal so far: a track kind that references can tell apart.
class PianoRollTrack : public Track {
public:
    using Track::Track;
    HashName TypeName() const override { return HashName("PianoRoll"); }
};

} // namespace ostra
