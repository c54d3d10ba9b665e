// Balance (attenuate the far side) or pan (place the mono sum).
#include <cmath>

#include "dsp/LinearRamp.h"
#include "dsp/ProcessorVariants.h"
#include "dsp/PanLaw.h"
#include "effects/EffectKinds.h"
#include "effects/EffectParameterValue.h"
#include "system/Ids.h"

namespace oc {

namespace {

enum class PanMode { Balance = 0, Pan = 1 };

// Constant power, scaled so that the centre passes the mono sum at unity.
StereoGains PanGains(float pan)
{
    constexpr double kQuarterPi = 0.78539816339744831;
    double angle = (static_cast<double>(pan) + 1.0) * kQuarterPi;
    return {static_cast<float>(std::sqrt(2.0) * std::cos(angle)), static_cast<float>(std::sqrt(2.0) * std::sin(angle))};
}

class PanEffect final : public EffectUnit {
public:
    explicit PanEffect(float sampleRate) : EffectUnit(sampleRate), left_(1.0f), right_(1.0f) {}

    bool SetParameter(uint32_t pid, float value) override
    {
        if (pid == id::PARAM_PAN_PAN) {
            if (std::isfinite(value))
                pan_ = Clamped(value, -1.0f, 1.0f);
        } else if (pid == id::PARAM_PAN_MODE) {
            if (std::isfinite(value))
                mode_ = static_cast<PanMode>(RoundedIndex(value, 0, 1));
        } else {
            return false;
        }
        StereoGains g = mode_ == PanMode::Pan ? PanGains(pan_) : BalanceGains(pan_);
        left_.SetTarget(g.left);
        right_.SetTarget(g.right);
        return true;
    }

    void Process(float* stereo, int frames) override
    {
        bool mono = mode_ == PanMode::Pan;
        if (left_.IsSteady() && right_.IsSteady()) {
            // Balance at the centre, the usual setting, leaves every sample
            // as it is (a product with 1 is the sample itself).
            const bool passes = !mono && left_.Target() == 1.0f && right_.Target() == 1.0f;
            if (mono)
                ProcessSteady<true>(stereo, frames, left_.Target(), right_.Target());
            else if (!passes)
                ProcessSteady<false>(stereo, frames, left_.Target(), right_.Target());
            left_.PassSteadyBlock();
            right_.PassSteadyBlock();
            return;
        }
        left_.BeginBlock(frames);
        right_.BeginBlock(frames);
        // Local copies: the ramps stay in registers instead of being reloaded
        // after every store to the signal.
        LinearRamp leftRamp = left_;
        LinearRamp rightRamp = right_;
        for (int i = 0; i < frames; ++i) {
            float l = stereo[2 * i], r = stereo[2 * i + 1];
            if (mono)
                l = r = 0.5f * (l + r);
            stereo[2 * i] = l * leftRamp.Next();
            stereo[2 * i + 1] = r * rightRamp.Next();
        }
        left_ = leftRamp;
        right_ = rightRamp;
    }

private:
    // Settled gains: the same products without a ramp step per sample, in a
    // loop also built for AVX2 (eight values at a time).
    template <bool kMono>
    OC_PROCESSOR_VARIANTS static void ProcessSteady(float* stereo, int frames, float gl, float gr)
    {
        for (int i = 0; i < frames; ++i) {
            float l = stereo[2 * i], r = stereo[2 * i + 1];
            if constexpr (kMono)
                l = r = 0.5f * (l + r);
            stereo[2 * i] = l * gl;
            stereo[2 * i + 1] = r * gr;
        }
    }

    float pan_ = 0.0f;
    PanMode mode_ = PanMode::Balance;
    LinearRamp left_, right_;
};

} // namespace

std::unique_ptr<EffectUnit> CreatePanEffect(float sampleRate)
{
    return std::make_unique<PanEffect>(sampleRate);
}

} // namespace oc
