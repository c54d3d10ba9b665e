/*
 * Builds an effect from its numeric type by searching a table that pairs types with makers, so a
 * new kind needs a row there to be reachable.
 */
#include "effects/EffectKinds.h"
#include "system/Ids.h"

namespace oc {

namespace {

struct EffectMaker {
    uint32_t type;
    std::unique_ptr<EffectUnit> (*create)(float sampleRate);
};

constexpr EffectMaker kEffectMakers[] = {
    {id::TYPE_VOLUME, CreateVolumeEffect},
    {id::TYPE_PAN, CreatePanEffect},
    {id::TYPE_FILTER, CreateFilterEffect},
    {id::TYPE_EQUALIZER, CreateEqualizerEffect},
    {id::TYPE_DELAY, CreateDelayEffect},
    {id::TYPE_CHORUS, CreateChorusEffect},
    {id::TYPE_FREEVERB, CreateFreeverbEffect},
    {id::TYPE_BITCRUSHER, CreateBitCrusherEffect},
    {id::TYPE_DATTORROVERB, CreatePlateReverbEffect},
};

} // namespace

std::unique_ptr<EffectUnit> CreateEffectUnit(uint32_t type, float sampleRate)
{
    // Negated so that NaN, which fails every ordered comparison, is refused along with zero and
    // negative rates.
    if (!(sampleRate > 0.0f))
        return nullptr;
    for (const auto& maker : kEffectMakers)
        if (maker.type == type)
            return maker.create(sampleRate);
    return nullptr;
}

} // namespace oc
