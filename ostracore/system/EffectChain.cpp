/*
 * Sums blocks into one buffer, runs the effects over it in place, then passes it through the mix
 * stage to the destination chain or the output. A render calls ClearInput, then the adding calls,
 * then Process or ProcessInto, and a chain must run before its destination, whose input it adds
 * to. The empty_ flag stands for a cleared buffer until a block is added or the effects run.
 */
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
    // Reserving first means the later push cannot throw, so both lists keep the same length and
    // order.
    units_.reserve(effects_.size() + 1);
    effects_.push_back(std::make_unique<EffectSlot>(EffectSlot{&System(), std::move(unit)}));
    units_.push_back(effects_.back()->unit.get());
    return effects_.back().get();
}

void EffectChain::AddSilenceToInput()
{
    // An empty input stays empty: it is cleared to +0.0 anyway.
    if (!empty_)
        block::AddSilence(input_.data());
}

void EffectChain::AddToInputThrough(MixStage& mix, float* stereo)
{
    mix.ProcessAndAdd(stereo, kBlockFrames, input_.data(), empty_);
    empty_ = false;
}

bool EffectChain::RunEffects()
{
    const bool empty = empty_;
    if (empty)
        block::Clear(input_.data());
    empty_ = false;
    if (empty && units_.empty()) {
        // Nothing reached a chain without effects: its output is silence.
        Mix().ProcessSilence();
        return false;
    }
    // Effects run on a silent input too, so one still holding earlier sound can let it out.
    for (EffectUnit* unit : units_)
        unit->Process(input_.data(), kBlockFrames);
    return true;
}

void EffectChain::Process()
{
    if (!RunEffects()) {
        if (destination_)
            destination_->AddSilenceToInput();
        return;
    }
    if (destination_)
        destination_->AddToInputThrough(Mix(), input_.data());
    else
        Mix().Process(input_.data(), kBlockFrames);
}

void EffectChain::ProcessInto(float* output)
{
    if (RunEffects())
        Mix().ProcessInto(input_.data(), output);
    else
        block::Clear(output);
}

} // namespace oc
