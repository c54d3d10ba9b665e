// Sample-and-hold at a lower rate, quantised to 2^bits levels: the held value
// is taken whenever the rate accumulator passes one, and is heard from the
// next sample on.
#include <cmath>

#include "dsp/LinearRamp.h"
#include "effects/EffectKinds.h"
#include "effects/EffectParameterValue.h"
#include "system/Ids.h"

namespace oc {

namespace {

// Absorbs the rounding of a rate that divides the output rate exactly, so
// that 8000 Hz at 48 kHz holds every value for exactly six samples.
constexpr double kAccumulatorSlack = 1e-9;

class BitCrusherEffect final : public EffectUnit {
public:
    explicit BitCrusherEffect(float sampleRate) : EffectUnit(sampleRate), mix_(1.0f) { UpdateStep(); }

    bool SetParameter(uint32_t pid, float value) override
    {
        bool usable = std::isfinite(value);
        switch (pid) {
        case id::PARAM_BIT_SAMPLE_RATE:
            if (usable)
                rate_ = std::round(value);
            UpdateStep();
            return true;
        case id::PARAM_BIT_BIT_DEPTH:
            if (usable)
                levels_ = std::ldexp(1.0, RoundedIndex(value, 1, 16));
            return true;
        case id::PARAM_BIT_MIX:
            if (usable)
                mix_.SetTarget(Clamped(value, 0.0f, 1.0f));
            return true;
        default: return false;
        }
    }

    void Process(float* stereo, int frames) override
    {
        mix_.BeginBlock(frames);
        // Local copies: the ramps stay in registers instead of being reloaded
        // after every store to the signal.
        LinearRamp mixRamp = mix_;
        for (int i = 0; i < frames; ++i) {
            float m = mixRamp.Next();
            float heldL = held_[0], heldR = held_[1];
            accumulator_ += step_;
            if (accumulator_ >= 1.0 - kAccumulatorSlack) {
                accumulator_ -= std::floor(accumulator_ + kAccumulatorSlack);
                if (accumulator_ < 0.0)
                    accumulator_ = 0.0;
                held_[0] = Quantise(stereo[2 * i]);
                held_[1] = Quantise(stereo[2 * i + 1]);
            }
            float dryL = stereo[2 * i], dryR = stereo[2 * i + 1];
            stereo[2 * i] = (1.0f - m) * dryL + m * heldL;
            stereo[2 * i + 1] = (1.0f - m) * dryR + m * heldR;
        }
        mix_ = mixRamp;
    }

private:
    void UpdateStep()
    {
        step_ = std::clamp(static_cast<double>(rate_), 1.0, static_cast<double>(sampleRate_)) / sampleRate_;
    }

    // Nearest level, ties to even, as the default rounding mode gives.
    float Quantise(float x) const
    {
        return static_cast<float>(std::nearbyint(levels_ * x) / levels_);
    }

    float rate_ = 8000.0f;
    double levels_ = 256.0;
    double step_ = 0.0;
    double accumulator_ = 0.0;
    float held_[2] = {0.0f, 0.0f};
    LinearRamp mix_;
};

} // namespace

std::unique_ptr<EffectUnit> CreateBitCrusherEffect(float sampleRate)
{
    return std::make_unique<BitCrusherEffect>(sampleRate);
}

} // namespace oc
