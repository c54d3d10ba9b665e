#pragma once
// Base of every effect an effect chain holds.
#include <cstdint>
#include <memory>

namespace oc {

class EffectUnit {
public:
    explicit EffectUnit(float sampleRate) : sampleRate_(sampleRate) {}
    virtual ~EffectUnit() = default;
    EffectUnit(const EffectUnit&) = delete;
    EffectUnit& operator=(const EffectUnit&) = delete;

    // Returns true when the identifier was one this effect knows.
    virtual bool SetParameter(uint32_t id, float value) = 0;
    // Processes `frames` interleaved stereo frames in place. Must not allocate.
    virtual void Process(float* stereo, int frames) = 0;

    float SampleRate() const { return sampleRate_; }

protected:
    float sampleRate_;
};

// Null for TYPE_INVALID or a type that is not an effect.
std::unique_ptr<EffectUnit> CreateEffectUnit(uint32_t type, float sampleRate);

} // namespace oc
