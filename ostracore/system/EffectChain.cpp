#include "system/EffectChain.h"

#include "system/AudioSystem.h"
#include "system/TestSeams.h"

namespace oc {

EffectChain::EffectChain(AudioSystem& system, float sampleRate, EffectChain* destination)
    : Renderable(Kind::EffectChain, system, sampleRate), sampleRate_(sampleRate), destination_(destination)
{
}

EffectSlot* EffectChain::CreateEffect(uint32_t type)
{
    std::unique_ptr<EffectUnit> unit;
    if (const testing::FactoryOverrides* overrides = System().Overrides(); overrides && overrides->effects)
        unit = overrides->effects(type, sampleRate_);
    if (!unit)
        unit = CreateEffectUnit(type, sampleRate_);
    if (!unit)
        return nullptr;
    effects_.push_back(std::make_unique<EffectSlot>(EffectSlot{&System(), std::move(unit)}));
    return effects_.back().get();
}

void EffectChain::AddToInput(const float* stereo)
{
    for (int i = 0; i < 2 * kBlockFrames; ++i)
        input_[i] += stereo[i];
}

void EffectChain::Process()
{
    for (auto& effect : effects_)
        effect->unit->Process(input_.data(), kBlockFrames);
    Mix().Process(input_.data(), kBlockFrames);
}

} // namespace oc
