/*
 * Stores the parameters common to all generators and finds the kind that makes a given type.
 * Lookups scan the three family tables in a fixed order, the first match winning, with the silent
 * kind kept apart as the fallback. The size and alignment maxima, from which the pool lays out its
 * cells, cover the same tables plus the silent kind, so whatever the lookup returns fits.
 */
#include "system/GeneratorUnit.h"

#include <algorithm>
#include <cmath>

#include "system/Ids.h"

namespace oc {

bool GeneratorUnit::SetFloat(uint32_t pid, float value)
{
    if (!std::isfinite(value))
        return true; // a non-finite value would poison the output; keep the old one
    switch (pid) {
    // At a rate of 48000 Hz the frequency is held between 0 and 24000.
    case id::PARAM_GEN_FREQUENCY: frequency_ = std::clamp(value, 0.0f, sampleRate_ * 0.5f); return true;
    case id::PARAM_GEN_GAIN: gain_ = std::max(value, 0.0f); return true;
    case id::PARAM_GEN_PAN: pan_ = std::clamp(value, -1.0f, 1.0f); return true;
    // Halves round away from zero: 60.5 becomes note 61.
    case id::PARAM_GEN_MIDI_NOTE: midiNote_ = static_cast<int>(std::lround(value)); return true;
    case id::PARAM_GEN_BLEND_MODE: blendMode_ = static_cast<int>(std::lround(value)); return true;
    case id::PARAM_GEN_BLEND_ALPHA: blendAlpha_ = std::clamp(value, 0.0f, 1.0f); return true;
    // The band-limit cases count a change even when the new value equals the old one.
    case id::PARAM_BLIP_TREB_ATT: return ChangeBandLimit(bandLimit_.trebleAttenuation, std::clamp(value, 0.0f, 2.0f));
    case id::PARAM_BLIP_TREB_FREQ: return ChangeBandLimit(bandLimit_.trebleFrequency, std::max(value, 0.0f));
    case id::PARAM_BLIP_HIGHPASS: return ChangeBandLimit(bandLimit_.highPassFrequency, std::max(value, 0.0f));
    case id::PARAM_BLIP_COOLDOWN: return ChangeBandLimit(bandLimit_.cooldown, value != 0.0f);
    default: return false;
    }
}

namespace {

class SilentGenerator final : public GeneratorUnit {
public:
    using GeneratorUnit::GeneratorUnit;
    void Render(float* stereo, int frames) override { std::fill(stereo, stereo + 2 * frames, 0.0f); }
};

constexpr GeneratorKind kSilentKind = MakeGeneratorKind<SilentGenerator>(0);

const GeneratorKind* FindIn(std::span<const GeneratorKind> kinds, uint32_t type)
{
    for (const GeneratorKind& kind : kinds)
        if (kind.type == type)
            return &kind;
    return nullptr;
}

template <class Measure>
std::size_t LargestOf(Measure&& measure)
{
    // Starting from the silent kind makes sure the fallback for an unknown type fits too.
    std::size_t largest = measure(kSilentKind);
    for (auto kinds : {SynthesisGeneratorKinds(), ChipGeneratorKinds(), ExpressionGeneratorKinds()})
        for (const GeneratorKind& kind : kinds)
            largest = std::max(largest, measure(kind));
    return largest;
}

} // namespace

const GeneratorKind& FindGeneratorKind(uint32_t type)
{
    for (auto kinds : {SynthesisGeneratorKinds(), ChipGeneratorKinds(), ExpressionGeneratorKinds()})
        if (const GeneratorKind* kind = FindIn(kinds, type))
            return *kind;
    return kSilentKind;
}

std::size_t LargestGeneratorKindSize()
{
    return LargestOf([](const GeneratorKind& k) { return k.size; });
}

std::size_t LargestGeneratorKindAlignment()
{
    return LargestOf([](const GeneratorKind& k) { return k.align; });
}

std::unique_ptr<GeneratorUnit> CreateSynthesisGenerator(uint32_t type, float sampleRate)
{
    const GeneratorKind* kind = FindIn(SynthesisGeneratorKinds(), type);
    // Only the rate is given, so the curve cache in the context stays null.
    return kind ? kind->make({sampleRate}) : nullptr;
}

std::unique_ptr<GeneratorUnit> CreateChipGenerator(uint32_t type, float sampleRate)
{
    const GeneratorKind* kind = FindIn(ChipGeneratorKinds(), type);
    return kind ? kind->make({sampleRate}) : nullptr;
}

std::unique_ptr<GeneratorUnit> CreateExpressionGenerator(uint32_t type, float sampleRate)
{
    // Written as a negation so that a NaN rate is refused along with zero and negative ones.
    if (!(sampleRate > 0.0f))
        return nullptr;
    const GeneratorKind* kind = FindIn(ExpressionGeneratorKinds(), type);
    return kind ? kind->make({sampleRate}) : nullptr;
}

std::unique_ptr<GeneratorUnit> CreateGeneratorUnit(uint32_t type, float sampleRate)
{
    if (auto g = CreateSynthesisGenerator(type, sampleRate))
        return g;
    if (auto g = CreateChipGenerator(type, sampleRate))
        return g;
    if (auto g = CreateExpressionGenerator(type, sampleRate))
        return g;
    // Reached for a type no family makes, and also for an expression type whose rate its factory
    // refused, so the result is not null.
    return kSilentKind.make({sampleRate});
}

} // namespace oc
