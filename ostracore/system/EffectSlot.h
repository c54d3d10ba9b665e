#pragma once
// An effect of a chain as the interface hands it out: the effect itself and
// the system whose lock guards it.
#include <memory>

#include "system/EffectUnit.h"

namespace oc {

class AudioSystem;

struct EffectSlot {
    AudioSystem* system;
    std::unique_ptr<EffectUnit> unit;
};

} // namespace oc
