/*
 * Builds the filter effect's parameter set and saves the effect's values. The set is created once,
 * on the first call of StaticParameters(), and each parameter in it is bound to accessors that
 * work on whichever effect is passed in. The list shows positions while the effect stores a name
 * hash, and the cutoff and resonance sliders follow the chosen mode.
 */
#include "generators/effects/FilterEffect.h"

#include "ostracore/binding/OstraCore.h"
#include "generators/effects/FilterTypeList.h"
#include "model/instruments/EffectType.h"
#include "model/project/ProjectBuffer.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

namespace {

// The cast is unchecked, so the provider must really be a FilterEffect; this holds for delegates
// in the set that FilterEffect::Parameters() returns.
FilterEffect& AsFilter(IParameterProvider* provider)
{
    return *static_cast<FilterEffect*>(provider);
}

} // namespace

const LocalizedTexts FilterEffectParameters::Texts{"FilterEffectParameters",
                                                   {{"FilterModeLabel", &FilterModeLabel},
                                                    {"FilterModeTooltip", &FilterModeTooltip},
                                                    {"FilterFreqLabel", &FilterFreqLabel},
                                                    {"FilterFreqTooltip", &FilterFreqTooltip},
                                                    {"FilterQLabel", &FilterQLabel},
                                                    {"FilterQTooltip", &FilterQTooltip},
                                                    {"MixLabel", &MixLabel},
                                                    {"MixTooltip", &MixTooltip}}};

FilterEffectParameters::FilterEffectParameters() : ResonantFilterParameters(EffectType::Filter)
{
    AddCustomControl(FilterControl, "FilterControl", -1);

    // Position 0 is Nop. A new effect starts at position 1, Lowpass, through its member
    // initializer.
    auto& mode = AddList(FilterMode, FilterModeLabel, FilterModeTooltip, 0, FilterType::LocalizedNames,
                         OstraCore::PARAM_FILTER_TYPE, 0);
    // A hash that names no filter reads as -1, and the setter ignores positions outside 0 to 4, so
    // such a hash survives until a real item is picked.
    BindFilterTypePosition<FilterEffect>(mode);

    // Only Nop locks the two sliders; an unknown hash differs from Nop and leaves them editable.
    AddFilterSliders<FilterEffect>({FilterFreqLabel, FilterFreqTooltip, OstraCore::PARAM_FILTER_FREQ, FilterQLabel,
                                    FilterQTooltip, OstraCore::PARAM_FILTER_Q},
                                   [](IParameterProvider* p) { return AsFilter(p).FilterMode() != FilterType::Nop; });

    auto& mix = AddFloatSlider(Mix, MixLabel, MixTooltip, 1.0f, 0.0f, 1.0f, StringFormatters::PercentFormatter,
                               OstraCore::PARAM_FILTER_MIX, 1);
    Bind(mix, &FilterEffect::Mix, &FilterEffect::SetMix);
    Build();
}

FilterEffectParameters& FilterEffect::StaticParameters()
{
    static FilterEffectParameters parameters;
    return parameters;
}

HashName FilterEffect::TypeName() const
{
    return EffectType::Filter;
}

int32_t FilterEffect::NativeType() const
{
    return int32_t(OstraCore::TYPE_FILTER);
}

void FilterEffect::SerializeParameterValues(ProjectBuffer& buffer)
{
    // The order of these calls is the stored layout, base values first. Reordering them would make
    // existing projects load values into the wrong fields.
    Effect::SerializeParameterValues(buffer);
    buffer.Serialize(filterMode_);
    buffer.Serialize(filterFreq_);
    buffer.Serialize(filterQ_);
    buffer.Serialize(mix_);
}

} // namespace ostra
