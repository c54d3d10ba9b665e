/*
 * Builds the volume effect's single slider and saves its value. The set is created on first use
 * and shared, while the slider's binding reads and writes the effect it is given.
 */
#include "generators/effects/VolumeEffect.h"

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/EffectType.h"
#include "model/project/ProjectBuffer.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

const LocalizedTexts VolumeEffectParameters::Texts{"VolumeEffectParameters",
                                                   {{"VolumeLabel", &VolumeLabel}, {"VolumeTooltip", &VolumeTooltip}}};

VolumeEffectParameters::VolumeEffectParameters() : EffectParameters(EffectType::Volume)
{
    // A linear gain from 0, silence, to 2, about +6 dB; the default of 1 leaves the level
    // unchanged.
    auto& volume = AddFloatSlider(Volume, VolumeLabel, VolumeTooltip, 1.0f, 0.0f, 2.0f,
                                  StringFormatters::GainFormatter, OstraCore::PARAM_VOL_VOLUME, 0);
    Bind(volume, &VolumeEffect::Volume, &VolumeEffect::SetVolume);
    Build();
}

VolumeEffectParameters& VolumeEffect::StaticParameters()
{
    static VolumeEffectParameters parameters;
    return parameters;
}

HashName VolumeEffect::TypeName() const
{
    return EffectType::Volume;
}

int32_t VolumeEffect::NativeType() const
{
    return int32_t(OstraCore::TYPE_VOLUME);
}

void VolumeEffect::SerializeParameterValues(ProjectBuffer& buffer)
{
    // The base values come before the gain, and loading depends on the same order.
    Effect::SerializeParameterValues(buffer);
    buffer.Serialize(volume_);
}

} // namespace ostra
