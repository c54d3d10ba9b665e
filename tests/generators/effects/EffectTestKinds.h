#pragma once
// The effect kinds the tests walk over, and a shortcut to a parameter of one.
#include <array>
#include <memory>
#include <stdexcept>

#include "model/instruments/Effect.h"
#include "model/instruments/EffectType.h"
#include "model/parameters/ParameterSet.h"

namespace ostra::testing {

inline constexpr std::array<HashName, EffectType::Count> EffectKinds = {
    EffectType::Volume,   EffectType::Pan,    EffectType::Filter, EffectType::Equalizer,
    EffectType::Freeverb, EffectType::Chorus, EffectType::Delay,  EffectType::BitCrusher};

// An effect made for loading, as a file would make it.
inline std::unique_ptr<Effect> EmptyEffect(HashName kind)
{
    return EffectType::CreateForLoading(kind);
}

inline ParameterInfo& Param(const Effect& effect, const char* id)
{
    ParameterInfo* info = effect.Parameters().Find(HashName(id));
    if (!info)
        throw std::out_of_range(id);
    return *info;
}

} // namespace ostra::testing
