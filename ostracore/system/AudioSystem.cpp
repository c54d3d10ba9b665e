#include "system/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "dsp/DenseBandLimitedSteps.h"
#include "dsp/ProcessorVariants.h"
#include "system/Ids.h"
#include "system/TestSeams.h"

namespace oc {

namespace {

using Eight = float __attribute__((vector_size(8 * sizeof(float))));
using Bits = int32_t __attribute__((vector_size(8 * sizeof(int32_t))));
using Lanes = Bits;

// Each lane of `peak` becomes itself or the lane `order` moves onto it,
// whichever is larger. (Vectors by reference: passed by value, their ABI
// would differ between the builds for each processor.)
[[gnu::always_inline]] inline void FoldToLarger(Eight& peak, const Lanes& order)
{
    const Eight moved = __builtin_shuffle(peak, order);
    peak = moved > peak ? moved : peak;
}

// Whether a sample of the block lies beyond ±1; a NaN does not, as it
// compares false. Two plain passes (this one and the clip) instead of one
// with two branches per sample: the largest magnitude is kept eight floats
// at a time (a plain or-reduction of comparisons stays scalar), each
// magnitude the value with its sign bit cleared.
OC_PROCESSOR_VARIANTS
bool ExceedsFullScale(const float* block)
{
    constexpr int32_t kNoSign = 0x7FFFFFFF;
    const Bits noSign = {kNoSign, kNoSign, kNoSign, kNoSign, kNoSign, kNoSign, kNoSign, kNoSign};
    Eight peak = {};
    for (int i = 0; i < 2 * kBlockFrames; i += 8) {
        Bits x;
        std::memcpy(&x, block + i, sizeof x);
        const Eight magnitude = reinterpret_cast<Eight>(x & noSign);
        peak = magnitude > peak ? magnitude : peak;
    }
    // The lanes' largest by halving (the peak holds no NaN, so taking the
    // larger of two lanes loses nothing), then one comparison.
    FoldToLarger(peak, Lanes{4, 5, 6, 7, 0, 1, 2, 3});
    FoldToLarger(peak, Lanes{2, 3, 0, 1, 6, 7, 4, 5});
    FoldToLarger(peak, Lanes{1, 0, 3, 2, 5, 4, 7, 6});
    return peak[0] > 1.0f;
}

} // namespace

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
    const bool clipped = ExceedsFullScale(output);
    if (clip_)
        for (int i = 0; i < kFloats; ++i)
            output[i] = std::clamp(output[i], -1.0f, 1.0f);
    return clipped;
}

} // namespace oc
