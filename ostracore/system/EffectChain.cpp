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
    if (empty_)
        block::CopySum(input_.data(), stereo);
    else
        block::Add(input_.data(), stereo);
    empty_ = false;
}

void EffectChain::AddSilenceToInput()
{
    // An empty input stays empty: it is cleared to +0.0 anyway.
    if (!empty_)
        block::AddSilence(input_.data());
}

void EffectChain::Process()
{
    const bool empty = empty_;
    if (empty)
        block::Clear(input_.data());
    empty_ = false;
    outputSilent_ = empty && effects_.empty();
    if (outputSilent_) {
        Mix().ProcessSilence();
        return;
    }
    for (auto& effect : effects_)
        effect->unit->Process(input_.data(), kBlockFrames);
    Mix().Process(input_.data(), kBlockFrames);
}

} // namespace oc
