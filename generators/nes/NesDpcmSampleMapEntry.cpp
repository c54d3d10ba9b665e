/*
 * Describes one sample map key to the editor and to project storage. The parameter set holds the
 * rows for rate, loop, DAC override and DAC level; their lambdas receive a provider, and EntryOf
 * turns it back into the entry whose fields are read or written. GetLocalizedDescription builds a
 * one-line summary from the same fields. Serialize stores them after the base entry's data and
 * brings loaded values into range.
 */
#include "generators/nes/NesDpcmSampleMapEntry.h"

#include <algorithm>

#include "generators/nes/NesDpcmSampleRate.h"
#include "generators/nes/SampleMapKeys.h"
#include "model/project/ProjectBuffer.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleFormat.h"

namespace ostra {

namespace {

// The cast is unchecked, so the provider must be a NesDpcmSampleMapEntry. IParameterProvider is
// the entry's second base, so the cast must start from that type to find the start of the object.
NesDpcmSampleMapEntry& EntryOf(IParameterProvider* provider)
{
    return *static_cast<NesDpcmSampleMapEntry*>(provider);
}

} // namespace

const LocalizedTexts NesDpcmSampleMapEntryParameters::Texts{"NesDpcmSampleMapEntryParameters",
                                                            {{"FrequencyLabel", &FrequencyLabel},
                                                             {"FrequencyTooltip", &FrequencyTooltip},
                                                             {"LoopLabel", &LoopLabel},
                                                             {"LoopTooltip", &LoopTooltip},
                                                             {"OverrideDacLabel", &OverrideDacLabel},
                                                             {"OverrideDacTooltip", &OverrideDacTooltip},
                                                             {"InitialDacLabel", &InitialDacLabel},
                                                             {"InitialDacTooltip", &InitialDacTooltip}}};

const LocalizedTexts NesDpcmSampleMapEntry::Texts{
    "NesDpcmSampleMapEntry", {{"LoopLabel", &LoopLabel}, {"DacLabel", &DacLabel}, {"FrequencyLabel", &FrequencyLabel}}};

NesDpcmSampleMapEntryParameters::NesDpcmSampleMapEntryParameters() : ParameterSet(SetId.hash)
{
    // The default index 15 equals NesDpcmSampleRate::Fastest, so a new entry plays at the highest
    // rate.
    auto& frequency = Add(std::make_unique<ParameterInfo>(Frequency, FrequencyLabel.Value(),
                                                          NesDpcmSampleMapEntry::DefaultFrequencyIndex));
    frequency.SetLocalizedTooltip(FrequencyTooltip.Value());
    frequency.SetMaxValue([](IParameterProvider*) { return float(NesDpcmSampleRate::Fastest); });
    // The items are in rate index order, slowest first, so a position in the list is the value
    // stored in the entry: item 0 is index 0.
    frequency.SetListItems([](IParameterProvider*) {
        const auto& texts = NesDpcmSampleRate::GetLocalizedFrequencyStrings();
        return std::vector<std::string>(texts.begin(), texts.end());
    });
    frequency.SetGetter([](IParameterProvider* p) { return ParameterValue(EntryOf(p).FrequencyIndex()); });
    frequency.SetSetter([](IParameterProvider* p, ParameterValue v) { EntryOf(p).SetFrequencyIndex(v.Integer()); });

    auto& loop = Add(std::make_unique<ParameterInfo>(Loop, LoopLabel.Value(), false));
    loop.SetLocalizedTooltip(LoopTooltip.Value());
    loop.SetGetter([](IParameterProvider* p) { return ParameterValue(EntryOf(p).Loop()); });
    loop.SetSetter([](IParameterProvider* p, ParameterValue v) { EntryOf(p).SetLoop(v.Boolean()); });

    auto& overrideDac = Add(std::make_unique<ParameterInfo>(OverrideDac, OverrideDacLabel.Value(), false));
    overrideDac.SetLocalizedTooltip(OverrideDacTooltip.Value());
    overrideDac.SetGetter([](IParameterProvider* p) { return ParameterValue(EntryOf(p).OverrideDac()); });
    overrideDac.SetSetter([](IParameterProvider* p, ParameterValue v) { EntryOf(p).SetOverrideDac(v.Boolean()); });

    // The uint8_t default is cast so that the row is created with a 32-bit integer, like the rate
    // row; the getter below does the same.
    auto& dac = Add(std::make_unique<ParameterInfo>(InitialDac, InitialDacLabel.Value(),
                                                    int32_t(NesDpcmSampleMapEntry::DefaultDac)));
    dac.SetLocalizedTooltip(InitialDacTooltip.Value());
    dac.SetMinValue([](IParameterProvider*) { return 0.0f; });
    dac.SetMaxValue([](IParameterProvider*) { return float(NesDpcmSampleMapEntry::MaxDac); });
    // The level can be edited only while the override is on. Switching the override off leaves the
    // stored level as it was, so it returns when the override is switched on again.
    dac.SetEditable([](IParameterProvider* p) { return EntryOf(p).OverrideDac(); });
    dac.SetGetter([](IParameterProvider* p) { return ParameterValue(int32_t(EntryOf(p).InitialDac())); });
    // The setter narrows to 8 bits, which leaves values in the row's range of 0 to 127 unchanged.
    dac.SetSetter([](IParameterProvider* p, ParameterValue v) { EntryOf(p).SetInitialDac(v.Integer()); });
    // Comes last, after all four rows have been added.
    Build();
}

NesDpcmSampleMapEntryParameters& NesDpcmSampleMapEntry::StaticParameters()
{
    // Constructed on the first call, which is also when the constructor reads the label and
    // tooltip texts.
    static NesDpcmSampleMapEntryParameters parameters;
    return parameters;
}

std::string NesDpcmSampleMapEntry::GetLocalizedDescription(bool detailed) const
{
    // A key without a sample has an empty description; this test also guards the uses of Sample()
    // below.
    if (!Sample())
        return {};
    // With the labels F, D and L, a sample named Kick at rate index 15, with DAC level 64 and loop
    // on, reads "Kick F:33143.9 Hz (+0.0 Semi) D:64 L".
    std::string text = Sample()->Name() + " " + FrequencyLabel.Value() + ":" +
                       NesDpcmSampleRate::GetLocalizedFrequencyString(frequency_);
    // The level is shown only when overridden, since otherwise the stored number is not in use.
    if (overrideDac_)
        text += " " + DacLabel.Value() + ":" + std::to_string(int32_t(dac_));
    if (loop_)
        text += " " + LoopLabel.Value();
    if (detailed)
        text += " (" + SampleFormat::GetLocalizedNameForName(Sample()->TargetFormat()).Value() + ")";
    return text;
}

void NesDpcmSampleMapEntry::Serialize(ProjectBuffer& buffer)
{
    // The base data must be read before ClampLoadedKeys runs below. The order of these five calls
    // is the stored layout, so changing it would misread existing data.
    SampleMapEntry::Serialize(buffer);
    buffer.Serialize(frequency_);
    buffer.Serialize(loop_);
    buffer.Serialize(overrideDac_);
    buffer.Serialize(dac_);
    if (buffer.IsReading()) {
        ClampLoadedKeys(*this);
        // A stored 20 becomes 15 and a stored -3 becomes 0. The setter does no such clamping.
        frequency_ = std::clamp(frequency_, 0, NesDpcmSampleRate::Fastest);
        // The type is unsigned, so only the upper bound needs a test: 200 becomes 127.
        dac_ = std::min(dac_, uint8_t(MaxDac));
    }
}

} // namespace ostra
