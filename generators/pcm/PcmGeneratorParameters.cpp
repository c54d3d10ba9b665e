#include "generators/pcm/PcmGeneratorParameters.h"

#include <string>
#include <vector>

#include "ostracore/binding/OstraCore.h"
#include "generators/effects/FilterTypeList.h"
#include "generators/pcm/PcmGenerator.h"
#include "model/instruments/GeneratorType.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

namespace {

PcmGenerator& AsPcm(IParameterProvider* provider)
{
    return *static_cast<PcmGenerator*>(provider);
}

} // namespace

const LocalizedTexts PcmGeneratorParameters::Texts{"PcmGeneratorParameters",
                                                   {{"FilterModeLabel", &FilterModeLabel},
                                                    {"FilterModeTooltip", &FilterModeTooltip},
                                                    {"FilterFreqLabel", &FilterFreqLabel},
                                                    {"FilterFreqTooltip", &FilterFreqTooltip},
                                                    {"FilterQLabel", &FilterQLabel},
                                                    {"FilterQTooltip", &FilterQTooltip}}};

PcmGeneratorParameters::PcmGeneratorParameters() : GeneratorParameters(GeneratorType::Pcm)
{
    AddEnvelopeParameter(GeneralTabLabel, 0, 0.1f);
    AddVolumeParameter(GeneralTabLabel, 1, 0.1f);
    AddPanParameter(GeneralTabLabel, 0, false);
    AddEditSampleMapParameter(GeneralTabLabel, 1);

    // The model keeps the filter's hash; the list works with its position.
    auto& mode = AddInteger(FilterMode, FilterModeLabel, 0, 0, FilterType::Count - 1);
    Place(mode, GeneralTabLabel, 0);
    mode.SetLocalizedTooltip(FilterModeTooltip.Value());
    mode.SetFormatter(&StringFormatters::FloatFormatter0);
    mode.SetNativeParameter(int32_t(OstraCore::PARAM_PCM_FILTER_TYPE));
    mode.SetListItems([](IParameterProvider*) {
        std::vector<std::string> items;
        for (const auto& name : FilterType::LocalizedNames)
            items.push_back(name.Value());
        return items;
    });
    BindFilterTypePosition<PcmGenerator>(mode);

    auto& frequency = AddFloat(FilterFreq, FilterFreqLabel, 2000.0f, 100.0f, 16000.0f);
    Place(frequency, GeneralTabLabel, 1);
    frequency.SetLocalizedTooltip(FilterFreqTooltip.Value());
    frequency.SetMinGridValue([](IParameterProvider*) { return 0.0f; });
    frequency.SetMaxGridValue([](IParameterProvider*) { return 16000.0f; });
    frequency.SetMajorGrid(1000.0f);
    frequency.SetFormatter(&StringFormatters::FrequencyFormatter);
    frequency.SetNativeParameter(int32_t(OstraCore::PARAM_PCM_FILTER_FREQ));
    frequency.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    frequency.SetGetter([](IParameterProvider* p) { return ParameterValue(AsPcm(p).FilterFrequency()); });
    frequency.SetSetter([](IParameterProvider* p, ParameterValue v) { AsPcm(p).SetFilterFrequency(v.Float()); });

    auto& q = AddFloat(FilterQ, FilterQLabel, 1.0f, 0.25f, 8.0f);
    Place(q, GeneralTabLabel, 0);
    q.SetLocalizedTooltip(FilterQTooltip.Value());
    q.SetMinGridValue([](IParameterProvider*) { return 0.0f; });
    q.SetMaxGridValue([](IParameterProvider*) { return 8.0f; });
    q.SetMinorGrid(0.25f);
    q.SetFormatter(&StringFormatters::ResonanceFormatter);
    q.SetNativeParameter(int32_t(OstraCore::PARAM_PCM_FILTER_Q));
    q.SetFlags(ParameterFlags::AllowAllEnvelopeNoAdsr);
    q.SetGetter([](IParameterProvider* p) { return ParameterValue(AsPcm(p).FilterQ()); });
    q.SetSetter([](IParameterProvider* p, ParameterValue v) { AsPcm(p).SetFilterQ(v.Float()); });

    AddPitchParameters();
    AddBlendParameters();
    AddPerNoteParameters(true, 1.0f);
    Build();
}

} // namespace ostra
