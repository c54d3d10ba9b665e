#pragma once
// Lets a test put its own sound sources and effects behind one audio
// system's interface, so mixing can be measured against signals whose every
// sample is known. The overrides belong to the system they are set on and
// are asked first; when one returns null the library's own kind is made.
// Only tests set them: a system without overrides never looks further than
// one null pointer, takes no lock and calls nothing of this file.
#include <cstdint>
#include <functional>
#include <memory>

#include "ostracore.h"
#include "system/EffectUnit.h"
#include "system/GeneratorUnit.h"

namespace oc::testing {

using GeneratorFactory = std::function<std::unique_ptr<GeneratorUnit>(uint32_t type, float sampleRate)>;
using EffectFactory = std::function<std::unique_ptr<EffectUnit>(uint32_t type, float sampleRate)>;

struct FactoryOverrides {
    GeneratorFactory generators;
    EffectFactory effects;
};

// Replaces the overrides of `system`; empty functions remove them. Affects
// the generators and effects created from then on.
void SetFactoryOverrides(OcAudioSystem* system, GeneratorFactory generators, EffectFactory effects);

} // namespace oc::testing
