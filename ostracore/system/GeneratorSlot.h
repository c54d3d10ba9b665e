#pragma once
// A generator of a voice as the interface hands it out: the generator and
// where it lives (the system's lock, the voice's pending trigger). Slots come
// from the synth's generator pool and link the generators of their voice in
// blend order.
#include "system/GeneratorUnit.h"

namespace oc {

class AudioSystem;
class Voice;

struct GeneratorSlot {
    AudioSystem* system;
    Voice* voice;
    GeneratorUnit* unit;
    // The voice's next generator; the pool's next free slot while unused.
    GeneratorSlot* next = nullptr;
    // Where the slot and its generator live, for the pool to undo: the pool's
    // reserved room unless it was full (or the kind too large for it), or the
    // generator came from a test's factory.
    bool ownSlot = false;
    bool ownUnit = false;
};

} // namespace oc
