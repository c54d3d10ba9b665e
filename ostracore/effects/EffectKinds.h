#pragma once
// One maker per effect kind; each lives in the kind's own source file.
#include <memory>

#include "system/EffectUnit.h"

namespace oc {

std::unique_ptr<EffectUnit> CreateVolumeEffect(float sampleRate);
std::unique_ptr<EffectUnit> CreatePanEffect(float sampleRate);
std::unique_ptr<EffectUnit> CreateFilterEffect(float sampleRate);
std::unique_ptr<EffectUnit> CreateEqualizerEffect(float sampleRate);
std::unique_ptr<EffectUnit> CreateDelayEffect(float sampleRate);
std::unique_ptr<EffectUnit> CreateChorusEffect(float sampleRate);
std::unique_ptr<EffectUnit> CreateFreeverbEffect(float sampleRate);
std::unique_ptr<EffectUnit> CreateBitCrusherEffect(float sampleRate);
std::unique_ptr<EffectUnit> CreatePlateReverbEffect(float sampleRate);

} // namespace oc
