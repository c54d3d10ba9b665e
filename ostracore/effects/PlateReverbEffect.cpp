// The plate reverb type exists in the identifier table, but no effect kind of
// the program creates it; it passes its input through unchanged.
#include "effects/EffectKinds.h"
#include "system/Ids.h"

namespace oc {

namespace {

class PlateReverbEffect final : public EffectUnit {
public:
    using EffectUnit::EffectUnit;

    bool SetParameter(uint32_t pid, float) override
    {
        switch (pid) {
        case id::PARAM_DREV_MIX:
        case id::PARAM_DREV_PREDELAY:
        case id::PARAM_DREV_PREFILTER:
        case id::PARAM_DREV_INPUT_DIFFUSION1:
        case id::PARAM_DREV_INPUT_DIFFUSION2:
        case id::PARAM_DREV_DECAY:
        case id::PARAM_DREV_DECAY_DIFFUSION:
        case id::PARAM_DREV_DAMPING: return true;
        default: return false;
        }
    }

    void Process(float*, int) override {}
};

} // namespace

std::unique_ptr<EffectUnit> CreatePlateReverbEffect(float sampleRate)
{
    return std::make_unique<PlateReverbEffect>(sampleRate);
}

} // namespace oc
