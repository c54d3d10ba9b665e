#pragma once
// Lets a test put its own sound sources and effects behind the interface, so
// mixing can be measured against signals whose every sample is known. The
// override is asked first; when it returns null the real factory is used.
#include <cstdint>
#include <functional>
#include <memory>

#include "system/EffectUnit.h"
#include "system/GeneratorUnit.h"

namespace oc::testing {

using GeneratorFactory = std::function<std::unique_ptr<GeneratorUnit>(uint32_t type, float sampleRate)>;
using EffectFactory = std::function<std::unique_ptr<EffectUnit>(uint32_t type, float sampleRate)>;

// An empty function removes the override.
void RegisterGeneratorFactoryOverride(GeneratorFactory factory);
void RegisterEffectFactoryOverride(EffectFactory factory);

std::unique_ptr<GeneratorUnit> CreateGeneratorWithOverride(uint32_t type, float sampleRate);
std::unique_ptr<EffectUnit> CreateEffectWithOverride(uint32_t type, float sampleRate);

} // namespace oc::testing
