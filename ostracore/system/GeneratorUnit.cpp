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
    case id::PARAM_GEN_FREQUENCY: frequency_ = std::clamp(value, 0.0f, sampleRate_ * 0.5f); return true;
    case id::PARAM_GEN_GAIN: gain_ = std::max(value, 0.0f); return true;
    case id::PARAM_GEN_PAN: pan_ = std::clamp(value, -1.0f, 1.0f); return true;
    case id::PARAM_GEN_MIDI_NOTE: midiNote_ = static_cast<int>(std::lround(value)); return true;
    case id::PARAM_GEN_BLEND_MODE: blendMode_ = static_cast<int>(std::lround(value)); return true;
    case id::PARAM_GEN_BLEND_ALPHA: blendAlpha_ = std::clamp(value, 0.0f, 1.0f); return true;
    case id::PARAM_BLIP_TREB_ATT: bandLimit_.trebleAttenuation = std::clamp(value, 0.0f, 2.0f); return true;
    case id::PARAM_BLIP_TREB_FREQ: bandLimit_.trebleFrequency = std::max(value, 0.0f); return true;
    case id::PARAM_BLIP_HIGHPASS: bandLimit_.highPassFrequency = std::max(value, 0.0f); return true;
    case id::PARAM_BLIP_COOLDOWN: bandLimit_.cooldown = value != 0.0f; return true;
    default: return false;
    }
}

namespace {

class SilentGenerator final : public GeneratorUnit {
public:
    using GeneratorUnit::GeneratorUnit;
    void Render(float* stereo, int frames) override { std::fill(stereo, stereo + 2 * frames, 0.0f); }
};

} // namespace

std::unique_ptr<GeneratorUnit> CreateGeneratorUnit(uint32_t type, float sampleRate)
{
    if (auto g = CreateSynthesisGenerator(type, sampleRate))
        return g;
    if (auto g = CreateChipGenerator(type, sampleRate))
        return g;
    if (auto g = CreateExpressionGenerator(type, sampleRate))
        return g;
    return std::make_unique<SilentGenerator>(sampleRate);
}

} // namespace oc
