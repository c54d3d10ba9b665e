/*
 * Builds the parameter sets through which sample data shows its settings in the editor. A
 * sample-data kind calls Build with a callback that adds its entries, the sample rate among them,
 * and gets back a reference to the finished set. The entries hold no sample data themselves: their
 * getters and setters receive the provider at call time, so one set can serve many data objects.
 */
#include "model/samples/SampleDataParameters.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "model/samples/SampleData.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

const LocalizedTexts SampleDataParameters::Texts{"SampleDataParameters",
                                                 {{"SampleRateLabel", &SampleRateLabel},
                                                  {"SampleRateTooltip", &SampleRateTooltip},
                                                  {"MonoLabel", &MonoLabel},
                                                  {"MonoTooltip", &MonoTooltip},
                                                  {"DacInitialValueLabel", &DacInitialValueLabel},
                                                  {"DacInitialValueTooltip", &DacInitialValueTooltip},
                                                  {"ReverseBitsLabel", &ReverseBitsLabel},
                                                  {"ReverseBitsTooltip", &ReverseBitsTooltip},
                                                  {"PadModeLabel", &PadModeLabel},
                                                  {"PadModeTooltip", &PadModeTooltip},
                                                  LocalizedArray("PadModeNames", PadModeNames, 3)}};

// The id is itself a hash of a text: a format hash of 0x1A2B on the source side hashes
// "00001A2BInput". The unsigned cast makes a negative hash print as eight digits too.
int32_t SampleDataParameters::SetId(HashName format, bool input)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<uint32_t>(format.hash));
    return HashName(std::string(hex) + (input ? "Input" : "Output")).hash;
}

// Call this once per format and side and keep the reference. No existing set is looked up, so a
// second call would add another set with the same id.
ParameterSet& SampleDataParameters::Build(HashName format, bool input, const std::function<void(ParameterSet&)>& fill)
{
    // Holding the sets by pointer keeps their addresses steady when the vector grows, so
    // references returned earlier stay valid.
    static std::vector<std::unique_ptr<ParameterSet>> sets;
    auto set = std::make_unique<ParameterSet>(SetId(format, input));
    if (fill)
        fill(*set);
    set->Build();
    sets.push_back(std::move(set));
    return *sets.back();
}

// With an empty store function the entry gets no setter. Whether it can be edited is decided apart
// from that, by the editable argument.
ParameterInfo& SampleDataParameters::AddSampleRate(ParameterSet& set, float defaultRate, float minRate, float maxRate,
                                                   bool editable, std::function<void(SampleData&, float)> store)
{
    auto& info = set.Add(std::make_unique<ParameterInfo>(SampleRate.hash, SampleRateLabel.Value(), defaultRate));
    info.SetLocalizedTooltip(SampleRateTooltip.Value());
    info.SetMinValue([minRate](IParameterProvider*) { return minRate; });
    info.SetMaxValue([maxRate](IParameterProvider*) { return maxRate; });
    info.SetFormatter(&StringFormatters::FloatFormatter2);
    // The reference form of dynamic_cast throws std::bad_cast if the provider is not a SampleData.
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(dynamic_cast<SampleData&>(*p).SampleRate()); });
    if (store)
        info.SetSetter(
            [store](IParameterProvider* p, ParameterValue v) { store(dynamic_cast<SampleData&>(*p), v.Float()); });
    info.SetEditable([editable](IParameterProvider*) { return editable; });
    return info;
}

} // namespace ostra
