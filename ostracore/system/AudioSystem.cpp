#include "system/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "dsp/BandLimitedSteps.h"
#include "system/Ids.h"
#include "system/TestSeams.h"

namespace oc {

AudioSystem::AudioSystem(float sampleRate) : sampleRate_(sampleRate)
{
    BandLimitedSteps::PrepareKernel();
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
}

EffectChain& AudioSystem::CreateChain(EffectChain* destination)
{
    if (!destination)
        destination = &Master();
    chains_.push_back(std::make_unique<EffectChain>(*this, sampleRate_, destination));
    return *chains_.back();
}

Synth& AudioSystem::CreateSynth(EffectChain* output)
{
    if (!output)
        output = &Master();
    synths_.push_back(std::make_unique<Synth>(*this, sampleRate_, *output));
    return *synths_.back();
}

bool AudioSystem::Render(float* output)
{
    for (auto& chain : chains_)
        chain->ClearInput();
    for (auto& synth : synths_)
        synth->Render(synthBlock_.data(), voiceBlock_.data(), generatorBlock_.data());
    // Sources before destinations: each chain adds its output to its
    // destination's input as it finishes; the master, created first, is last.
    for (auto it = chains_.rbegin(); it + 1 != chains_.rend(); ++it)
        (*it)->Process();
    Master().ProcessInto(output);

    constexpr int kFloats = 2 * kBlockFrames;
    highPass_.Process(output, kBlockFrames);
    // Two plain passes instead of one with two branches per sample. The
    // clip test keeps the largest magnitude four samples at a time (a plain
    // or-reduction of comparisons stays scalar); a NaN counts as no clip, as
    // it compares false. The magnitude is the value with its sign bit
    // cleared: two vector instructions instead of a compare and a blend.
    using Quad = float __attribute__((vector_size(4 * sizeof(float))));
    using Bits = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));
    const Bits noSign = {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};
    Quad peak = {};
    for (int i = 0; i < kFloats; i += 4) {
        Bits x;
        std::memcpy(&x, output + i, sizeof x);
        const Quad magnitude = reinterpret_cast<Quad>(x & noSign);
        peak = magnitude > peak ? magnitude : peak;
    }
    const bool clipped = peak[0] > 1.0f || peak[1] > 1.0f || peak[2] > 1.0f || peak[3] > 1.0f;
    if (clip_)
        for (int i = 0; i < kFloats; ++i)
            output[i] = std::clamp(output[i], -1.0f, 1.0f);
    return clipped;
}

} // namespace oc
