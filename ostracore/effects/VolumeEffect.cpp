// Plain gain, 0..2 linear.
#include "dsp/LinearRamp.h"
#include "effects/EffectKinds.h"
#include "effects/EffectParameterValue.h"
#include "system/Ids.h"

namespace oc {

namespace {

class VolumeEffect final : public EffectUnit {
public:
    explicit VolumeEffect(float sampleRate) : EffectUnit(sampleRate), gain_(1.0f) {}

    bool SetParameter(uint32_t pid, float value) override
    {
        if (pid != id::PARAM_VOL_VOLUME)
            return false;
        if (std::isfinite(value))
            gain_.SetTarget(Clamped(value, 0.0f, 2.0f));
        return true;
    }

    void Process(float* stereo, int frames) override
    {
        gain_.BeginBlock(frames);
        // Local copies: the ramps stay in registers instead of being reloaded
        // after every store to the signal.
        LinearRamp gainRamp = gain_;
        for (int i = 0; i < frames; ++i) {
            float g = gainRamp.Next();
            stereo[2 * i] *= g;
            stereo[2 * i + 1] *= g;
        }
        gain_ = gainRamp;
    }

private:
    LinearRamp gain_;
};

} // namespace

std::unique_ptr<EffectUnit> CreateVolumeEffect(float sampleRate)
{
    return std::make_unique<VolumeEffect>(sampleRate);
}

} // namespace oc
