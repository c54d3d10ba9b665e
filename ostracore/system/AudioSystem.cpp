#include "system/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "dsp/DenseBandLimitedSteps.h"
#include "system/BlockPasses.h"
#include "system/Ids.h"
#include "system/TestSeams.h"

namespace oc {

AudioSystem::AudioSystem(float sampleRate) : sampleRate_(sampleRate)
{
    DenseBandLimitedSteps::PrepareKernel(); // and the plain steps' kernel it is laid out from
    chains_.push_back(std::make_unique<EffectChain>(*this, sampleRate_, nullptr));
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetOverrides(std::unique_ptr<testing::FactoryOverrides> overrides)
{
    overrides_ = std::move(overrides);
}

void AudioSystem::SetParameter(uint32_t pid, float value)
{
    if (!std::isfinite(value))
        return;
    if (pid == id::PARAM_SYSTEM_CLIP)
        clip_ = value != 0.0f;
    else if (pid == id::PARAM_SYSTEM_HIGH_PASS_FREQ)
        highPass_.Configure(value, sampleRate_);
    else if (pid == id::PARAM_SYSTEM_METERS)
        SetMetering(value != 0.0f);
}

void AudioSystem::SetMetering(bool on)
{
    metering_ = on;
    for (auto& chain : chains_)
        chain->Mix().SetMetering(on);
    for (auto& synth : synths_)
        synth->Mix().SetMetering(on);
}

EffectChain& AudioSystem::CreateChain(EffectChain* destination)
{
    if (!destination)
        destination = &Master();
    chains_.push_back(std::make_unique<EffectChain>(*this, sampleRate_, destination));
    chains_.back()->Mix().SetMetering(metering_);
    return *chains_.back();
}

Synth& AudioSystem::CreateSynth(EffectChain* output)
{
    if (!output)
        output = &Master();
    synths_.push_back(std::make_unique<Synth>(*this, sampleRate_, *output));
    synths_.back()->Mix().SetMetering(metering_);
    return *synths_.back();
}

bool AudioSystem::Render(float* output)
{
    // A system of one synth and the master chain alone, without effects,
    // is a plain path (a song of one track, or one instrument played on its
    // own; the engine gives every track a synth of its own): both mix
    // stages at unity meter the same sum and pass it on unchanged, so one
    // pass meters for both and leaves the output, the full-scale check
    // riding along when no high-pass runs after it.
    if (synths_.size() == 1 && chains_.size() == 1 && !Master().HasEffects()) {
        Synth& synth = *synths_.front();
        const bool sounding = synth.RenderSum(output, voiceBlock_.data(), generatorBlock_.data());
        if (sounding && synth.Mix().AtUnity() && Master().Mix().AtUnity())
            return FinishPlainPath(synth, output);
        Master().ClearInput();
        synth.PassOn(output, sounding);
    } else {
        RenderChains();
    }
    Master().ProcessInto(output);
    return Finish(output);
}

void AudioSystem::RenderChains()
{
    for (auto& chain : chains_)
        chain->ClearInput();
    for (auto& synth : synths_)
        synth->Render(synthBlock_.data(), voiceBlock_.data(), generatorBlock_.data());
    // Sources before destinations: each chain adds its output to its
    // destination's input as it finishes; the master, created first, is last.
    for (auto it = chains_.rbegin(); it + 1 != chains_.rend(); ++it)
        (*it)->Process();
}

inline bool AudioSystem::FinishPlainPath(Synth& synth, float* output)
{
    // The master's input would be the sum as an addition to zeros, its
    // output that input's bits: the same squares for both meters.
    const bool highPass = highPass_.IsOn();
    bool beyond = false;
    if (metering_) {
        double energy = 0.0;
        if (highPass)
            energy = block::MeterAndCopySum(output, output);
        else
            beyond = block::MeterAndCopySumInPlaceExceeding(output, energy);
        synth.Mix().AddEnergy(energy);
        Master().Mix().AddEnergy(energy);
    } else if (highPass) {
        block::CopySumUnmetered(output, output);
    } else {
        beyond = block::CopySumInPlaceExceeding(output);
    }
    if (highPass)
        return Finish(output);
    Clip(output);
    return beyond;
}

bool AudioSystem::Finish(float* output)
{
    highPass_.Process(output, kBlockFrames);
    const bool clipped = block::ExceedsFullScale(output);
    Clip(output);
    return clipped;
}

void AudioSystem::Clip(float* output) const
{
    if (clip_)
        for (int i = 0; i < block::kFloats; ++i)
            output[i] = std::clamp(output[i], -1.0f, 1.0f);
}

} // namespace oc
