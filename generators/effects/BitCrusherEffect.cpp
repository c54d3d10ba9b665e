/*
 * Describes the bit crusher's parameters and ties them to the effect's stored values. The
 * parameter constructor gives each slider its range, default and native parameter number, then
 * binds it to a getter and setter of BitCrusherEffect. One such set, built on first use, serves
 * all the effect objects, while SerializeParameterValues passes an object's own values to the
 * project buffer.
 */
#include "generators/effects/BitCrusherEffect.h"

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/EffectType.h"
#include "model/project/ProjectBuffer.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

// Pairs each text key with the address of its static string, so a new label needs an entry here as
// well as its declaration.
const LocalizedTexts BitCrusherEffectParameters::Texts{"BitCrusherEffectParameters",
                                                       {{"SampleRateLabel", &SampleRateLabel},
                                                        {"SampleRateTooltip", &SampleRateTooltip},
                                                        {"BitDepthLabel", &BitDepthLabel},
                                                        {"BitDepthTooltip", &BitDepthTooltip},
                                                        {"MixLabel", &MixLabel},
                                                        {"MixTooltip", &MixTooltip}}};

BitCrusherEffectParameters::BitCrusherEffectParameters() : EffectParameters(EffectType::BitCrusher)
{
    using B = BitCrusherEffect;
    auto& control = AddCustomControl(Control, "BitCrusherControl", -1);
    // The maximum is a callback that receives the provider; this one ignores it and gives 0 for
    // any effect.
    control.SetMaxValue([](IParameterProvider*) { return 0.0f; });

    auto& sampleRate = AddIntegerSlider(SampleRate, SampleRateLabel, SampleRateTooltip, 8000, 1, 16000,
                                        StringFormatters::FloatFormatter0, OstraCore::PARAM_BIT_SAMPLE_RATE, 0);
    // The lowest rate is 1, but the grid is based at 0, so that steps of 1000 and 4000 fall on
    // round numbers.
    SetGridMin(sampleRate, 0.0f);
    sampleRate.SetMinorGrid(1000.0f);
    sampleRate.SetMajorGrid(4000.0f);
    Bind(sampleRate, &B::SampleRate, &B::SetSampleRate);

    auto& bitDepth = AddIntegerSlider(BitDepth, BitDepthLabel, BitDepthTooltip, 8, 1, 16,
                                      StringFormatters::FloatFormatter0, OstraCore::PARAM_BIT_BIT_DEPTH, 1);
    SetGridMin(bitDepth, 0.0f);
    bitDepth.SetMinorGrid(1.0f);
    bitDepth.SetMajorGrid(4.0f);
    Bind(bitDepth, &B::BitDepth, &B::SetBitDepth);

    auto& mix = AddFloatSlider(Mix, MixLabel, MixTooltip, 1.0f, 0.0f, 1.0f, StringFormatters::PercentFormatter,
                               OstraCore::PARAM_BIT_MIX, 0);
    Bind(mix, &B::Mix, &B::SetMix);
    // Called once all parameters have been added and bound.
    Build();
}

BitCrusherEffectParameters& BitCrusherEffect::StaticParameters()
{
    static BitCrusherEffectParameters parameters;
    return parameters;
}

HashName BitCrusherEffect::TypeName() const
{
    return EffectType::BitCrusher;
}

int32_t BitCrusherEffect::NativeType() const
{
    return int32_t(OstraCore::TYPE_BITCRUSHER);
}

// The base class's values go first. No names are passed with the values, so the order of the calls
// is what tells them apart and belongs to the project format.
void BitCrusherEffect::SerializeParameterValues(ProjectBuffer& buffer)
{
    Effect::SerializeParameterValues(buffer);
    buffer.Serialize(sampleRate_);
    buffer.Serialize(bitDepth_);
    buffer.Serialize(mix_);
}

} // namespace ostra
