#pragma once
// A generator of a voice as the interface hands it out: the generator and
// where it lives (the system's lock, the voice's pending trigger).
#include <memory>

#include "system/GeneratorUnit.h"

namespace oc {

class AudioSystem;
class Voice;

struct GeneratorSlot {
    AudioSystem* system;
    Voice* voice;
    std::unique_ptr<GeneratorUnit> unit;
};

} // namespace oc
