#include "generators/effects/FilterEffect.h"

#include "engine/binding/OstraCore.h"
#include "model/EffectType.h"
#include "model/ProjectBuffer.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

namespace {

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

FilterEffectParameters::FilterEffectParameters() : EffectParameters(EffectType::Filter)
{
    AddCustomControl(FilterControl, "FilterControl", -1);

    // The model keeps the filter's hash; the list works with its position.
    auto& mode = AddList(FilterMode, FilterModeLabel, FilterModeTooltip, 0, FilterType::LocalizedNames,
                         OstraCore::PARAM_FILTER_TYPE, 0);
    mode.SetGetter(
        [](IParameterProvider* p) { return ParameterValue(FilterType::GetIndexForName(AsFilter(p).FilterMode())); });
    mode.SetSetter([](IParameterProvider* p, ParameterValue v) {
        const int32_t index = v.Integer();
        // Only the list's own items name a filter.
        if (index >= 0 && index < FilterType::Count)
            AsFilter(p).SetFilterMode(FilterType::Names[index]);
    });

    const auto filtering = [](IParameterProvider* p) { return AsFilter(p).FilterMode() != FilterType::Nop; };

    auto& frequency = AddFloatSlider(FilterFreq, FilterFreqLabel, FilterFreqTooltip, 2000.0f, 100.0f, 16000.0f,
                                     StringFormatters::FrequencyFormatter, OstraCore::PARAM_FILTER_FREQ, 1);
    SetGridRange(frequency, 0.0f, 16000.0f);
    frequency.SetMajorGrid(1000.0f);
    frequency.SetEditable(filtering);
    Bind(frequency, &FilterEffect::FilterFrequency, &FilterEffect::SetFilterFrequency);

    auto& q = AddFloatSlider(FilterQ, FilterQLabel, FilterQTooltip, 1.0f, 0.25f, 8.0f,
                             StringFormatters::ResonanceFormatter, OstraCore::PARAM_FILTER_Q, 0);
    SetGridMin(q, 0.0f);
    q.SetMinorGrid(0.25f);
    q.SetEditable(filtering);
    Bind(q, &FilterEffect::FilterQ, &FilterEffect::SetFilterQ);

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
    Effect::SerializeParameterValues(buffer);
    buffer.Serialize(filterMode_);
    buffer.Serialize(filterFreq_);
    buffer.Serialize(filterQ_);
    buffer.Serialize(mix_);
}

} // namespace ostra
