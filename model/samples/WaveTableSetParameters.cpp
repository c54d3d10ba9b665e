/*
 * Builds the parameters through which a wave table set is shown and edited. The constructor picks
 * groups by flags, and the Add functions attach small callbacks that receive their set at call
 * time and capture at most a table index, so no parameter holds on to a particular set. Setters
 * forward to WaveTableSet, which redraws or recuts the waves where needed. Choosing a sample makes
 * period, offset and normalizing editable; choosing a shape preset drops the sample and locks them
 * again.
 */
#include "model/samples/WaveTableSetParameters.h"

#include <algorithm>
#include <memory>

#include "model/instruments/Generator.h"
#include "model/project/Project.h"
#include "model/samples/Sample.h"
#include "model/samples/WaveTablePreset.h"
#include "model/samples/WaveTableSet.h"

namespace ostra {

namespace {

// The cast is unchecked, so these parameters may be used only with a WaveTableSet as their
// provider.
WaveTableSet& SetOf(IParameterProvider* provider)
{
    return *static_cast<WaveTableSet*>(provider);
}

// Null when the set has no generator or the generator has no project; callers must test for it.
Project* ProjectOf(const WaveTableSet& set)
{
    return set.Generator() ? set.Generator()->Project() : nullptr;
}

// Adds the tooltip and the table index, where -1 means that the parameter belongs to the whole
// set. Returning the same info lets the caller go on attaching callbacks to it.
ParameterInfo& Describe(ParameterInfo& info, const LocalizedString& tooltip, int t)
{
    info.SetLocalizedTooltip(tooltip.Value());
    info.SetArrayIndex(t);
    return info;
}

// The type of the default is passed on to the ParameterInfo constructor, which is why numbers are
// written as int32_t(0) and switches as plain false or true.
template <typename Default>
std::unique_ptr<ParameterInfo> Make(HashName id, const LocalizedString& label, Default value)
{
    return std::make_unique<ParameterInfo>(id.hash, label.Value(), value);
}

} // namespace

// Pairs each text key with the address of the string it fills. A string added to the class needs
// an entry here to belong to this group.
const LocalizedTexts WaveTableSetParameters::Texts{
    "WaveTableSetParameters",
    {{"WaveSizeLabel", &WaveSizeLabel},
     {"WaveSizeTooltip", &WaveSizeTooltip},
     {"WaveCountLabel", &WaveCountLabel},
     {"WaveCountTooltip", &WaveCountTooltip},
     {"WaveAdvanceRateLabel", &WaveAdvanceRateLabel},
     {"WaveAdvanceRateTooltip", &WaveAdvanceRateTooltip},
     {"SynthModeLabel", &SynthModeLabel},
     {"BitDepthLabel", &BitDepthLabel},
     {"BitDepthTooltip", &BitDepthTooltip},
     {"PresetLabel", &PresetLabel},
     {"PresetTooltip", &PresetTooltip},
     {"LoopLabel", &LoopLabel},
     {"LoopTooltip", &LoopTooltip},
     {"ReleaseLabel", &ReleaseLabel},
     {"ReleaseTooltip", &ReleaseTooltip},
     {"SampleLabel", &SampleLabel},
     {"SampleTooltip", &SampleTooltip},
     {"SamplePeriodLabel", &SamplePeriodLabel},
     {"SamplePeriodTooltip", &SamplePeriodTooltip},
     {"SampleOffsetLabel", &SampleOffsetLabel},
     {"SampleOffsetTooltip", &SampleOffsetTooltip},
     {"SampleNormalizeLabel", &SampleNormalizeLabel},
     {"SampleNormalizeTooltip", &SampleNormalizeTooltip},
     {"NoneLabel", &NoneLabel}}};

// Parameters of the whole set are added first, then those of each table.
WaveTableSetParameters::WaveTableSetParameters(int32_t setId, int32_t defaultWaveSize, WaveTableSetParametersFlags flags)
    : ParameterSet(setId)
{
    using F = WaveTableSetParametersFlags;
    if (HasFlag(flags, F::AllowResize))
        AddWaveSize(defaultWaveSize);
    if (HasFlag(flags, F::AllowMultipleWaves))
        AddWaveAdvanceRate();
    if (HasFlag(flags, F::AllowCustomBitDepth))
        AddBitDepth();
    // AllowSynth brings in a second table, but the loop gives it a preset only; wave count, loop,
    // release and sample settings exist for table 0 alone.
    const int tables = HasFlag(flags, F::AllowSynth) ? 2 : 1;
    for (int t = 0; t < tables; ++t) {
        AddPreset(t);
        if (t != 0)
            continue;
        if (HasFlag(flags, F::AllowMultipleWaves))
            AddMultipleWaveParameters(t);
        AddSampleParameters(t);
    }
    // Comes last, once all parameters have been added.
    Build();
}

// Entry 0 stands for no sample, so the sample at index i is entry i + 1. The sample parameter's
// getter and setter shift by the same one. Without a project the list holds just that first entry.
std::vector<std::string> WaveTableSetParameters::GetSourceSampleList(const WaveTableSet& set)
{
    std::vector<std::string> items{NoneLabel.Value()};
    if (const Project* project = ProjectOf(set))
        for (const auto& sample : project->Samples())
            items.push_back(sample->Name());
    return items;
}

void WaveTableSetParameters::AddSynthModeParameter()
{
    Add(Make(SynthMode, SynthModeLabel, int32_t(0)));
}

void WaveTableSetParameters::AddWaveSize(int32_t defaultWaveSize)
{
    auto& info = Describe(Add(Make(WaveSize, WaveSizeLabel, defaultWaveSize)), WaveSizeTooltip, -1);
    // Limits are asked from the set on each call, so one parameter definition serves kinds with
    // different limits.
    info.SetMinValue([](IParameterProvider* p) { return float(SetOf(p).MinWaveSize()); });
    info.SetMaxValue([](IParameterProvider* p) { return float(SetOf(p).MaxWaveSize()); });
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(SetOf(p).WaveSize()); });
    info.SetSetter([](IParameterProvider* p, ParameterValue v) { SetOf(p).SetWaveSize(v.Integer()); });
    info.SetQuantize([](IParameterProvider* p, ParameterValue v) {
        // Rounds to the nearest multiple of q, halves upward: with q = 16, 40 gives 16 * (48 / 16)
        // = 48 and 39 gives 16 * (47 / 16) = 32. The lower bound of 1 prevents a division by zero.
        const int32_t q = std::max(1, SetOf(p).WaveSizeQuantize());
        return ParameterValue(q * ((v.Integer() + q / 2) / q));
    });
}

void WaveTableSetParameters::AddWaveAdvanceRate()
{
    auto& info = Describe(Add(Make(WaveAdvanceRate, WaveAdvanceRateLabel, int32_t(1))), WaveAdvanceRateTooltip, -1);
    info.SetMinValue([](IParameterProvider*) { return float(WaveTableSet::MinWaveAdvanceRate); });
    info.SetMaxValue([](IParameterProvider*) { return float(WaveTableSet::MaxWaveAdvanceRate); });
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(SetOf(p).WaveAdvanceRate()); });
    info.SetSetter([](IParameterProvider* p, ParameterValue v) { SetOf(p).SetWaveAdvanceRate(v.Integer()); });
    // With a single wave there is nothing to advance to, so the rate is locked.
    info.SetEditable([](IParameterProvider* p) { return SetOf(p).GetWaveCount(0) > 1; });
}

void WaveTableSetParameters::AddBitDepth()
{
    auto& info = Describe(Add(Make(BitDepth, BitDepthLabel, int32_t(8))), BitDepthTooltip, -1);
    // Taking the first and last entries as limits relies on BitDepths being in ascending order.
    info.SetMinValue([](IParameterProvider*) { return float(BitDepths.front()); });
    info.SetMaxValue([](IParameterProvider*) { return float(BitDepths.back()); });
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(SetOf(p).BitDepth()); });
    info.SetSetter([](IParameterProvider* p, ParameterValue v) { SetOf(p).SetBitDepth(v.Integer()); });
}

void WaveTableSetParameters::AddPreset(int t)
{
    // The default 2 is the position of SawUp in the preset list, the shape a new table starts
    // with.
    auto& info = Describe(Add(Make(Preset[size_t(t)], PresetLabel, int32_t(2))), PresetTooltip, t);
    info.SetGetter([t](IParameterProvider* p) {
        return ParameterValue(WaveTablePreset::GetIndexForName(SetOf(p).GetPresetName(t)));
    });
    info.SetSetter([t](IParameterProvider* p, ParameterValue v) {
        // A missing table is skipped before the lookup. For an existing one, at() throws
        // std::out_of_range on a number outside 0 to 10 instead of reading past the list.
        if (SetOf(p).GetTable(t))
            SetOf(p).SetFromPreset(t, WaveTablePreset::Names.at(size_t(v.Integer())));
    });
    info.SetListItems([](IParameterProvider*) {
        std::vector<std::string> items;
        // Runs in the same order as Names, so an entry's position is the number the getter and
        // setter use.
        for (const auto& name : WaveTablePreset::LocalizedNames)
            items.push_back(name.Value());
        return items;
    });
}

void WaveTableSetParameters::AddMultipleWaveParameters(int t)
{
    auto& count = Describe(Add(Make(WaveCount[size_t(t)], WaveCountLabel, int32_t(1))), WaveCountTooltip, t);
    // The minimum is 1 because resizing a table to no waves ends in the exception from
    // SetLoopAndRelease.
    count.SetMinValue([](IParameterProvider*) { return 1.0f; });
    count.SetMaxValue([](IParameterProvider* p) { return float(SetOf(p).MaxWaveCount()); });
    count.SetGetter([t](IParameterProvider* p) { return ParameterValue(SetOf(p).GetWaveCount(t)); });
    count.SetSetter([t](IParameterProvider* p, ParameterValue v) { SetOf(p).SetWaveCount(t, v.Integer()); });

    // The switch carries only whether there is a loop. Turning it on starts the loop at wave 0,
    // turning it off stores -1.
    auto& loop = Describe(Add(Make(Loop[size_t(t)], LoopLabel, false)), LoopTooltip, t);
    loop.SetGetter([t](IParameterProvider* p) { return ParameterValue(SetOf(p).GetHasLoopPoint(t)); });
    loop.SetSetter([t](IParameterProvider* p, ParameterValue v) { SetOf(p).SetHasLoopPoint(t, v.Boolean()); });

    // Works like the loop switch, but turning it on picks the last wave.
    auto& release = Describe(Add(Make(Release[size_t(t)], ReleaseLabel, false)), ReleaseTooltip, t);
    release.SetGetter([t](IParameterProvider* p) { return ParameterValue(SetOf(p).GetHasReleasePoint(t)); });
    release.SetSetter(
        [t](IParameterProvider* p, ParameterValue v) { SetOf(p).SetHasReleasePoint(t, v.Boolean()); });
}

void WaveTableSetParameters::AddSampleParameters(int t)
{
    // Shared by the three settings below that have an effect only while a sample is set; it is
    // evaluated on each call, so the lock follows the current sample.
    const auto hasSample = [t](IParameterProvider* p) { return SetOf(p).GetSourceSample(t) != nullptr; };

    auto& sample = Describe(Add(Make(Sample[size_t(t)], SampleLabel, int32_t(0))), SampleTooltip, t);
    sample.SetGetter([t](IParameterProvider* p) {
        // The ostra:: prefix is needed because the parameter array named Sample hides the class
        // here.
        const ostra::Sample* source = SetOf(p).GetSourceSample(t);
        return ParameterValue(source ? source->IndexInProject() + 1 : 0);
    });
    sample.SetSetter([t](IParameterProvider* p, ParameterValue v) {
        WaveTableSet& set = SetOf(p);
        const Project* project = ProjectOf(set);
        // Undoes the shift of the list: entry 0 becomes -1 and entry 3 becomes index 2.
        const int32_t index = v.Integer() - 1;
        ostra::Sample* chosen = nullptr;
        // An index outside the project's samples leaves the choice null. The table then has no
        // source but keeps its current waves.
        if (project && index >= 0 && index < int32_t(project->Samples().size()))
            chosen = project->Samples()[size_t(index)].get();
        set.SetSourceSample(t, chosen);
    });
    sample.SetListItems([](IParameterProvider* p) { return GetSourceSampleList(SetOf(p)); });

    auto& period = Describe(Add(Make(SamplePeriod[size_t(t)], SamplePeriodLabel, int32_t(32))), SamplePeriodTooltip, t);
    period.SetMinValue([](IParameterProvider*) { return 1.0f; });
    period.SetMaxValue([](IParameterProvider*) { return 1024.0f; });
    period.SetGetter([t](IParameterProvider* p) { return ParameterValue(SetOf(p).GetSamplePeriod(t)); });
    // The table recuts its waves at once. A period equal to the wave size takes about one frame
    // per value, a larger one skips frames.
    period.SetSetter([t](IParameterProvider* p, ParameterValue v) { SetOf(p).SetSamplePeriod(t, v.Integer()); });
    period.SetEditable(hasSample);

    auto& offset = Describe(Add(Make(SampleOffset[size_t(t)], SampleOffsetLabel, int32_t(0))), SampleOffsetTooltip, t);
    // The limit follows the chosen sample and is 0 while there is none or it has no playback data.
    // Positions that run past the last frame repeat that frame.
    offset.SetMaxValue([t](IParameterProvider* p) {
        const ostra::Sample* source = SetOf(p).GetSourceSample(t);
        return source && source->PlaybackData() ? float(source->PlaybackData()->NumSamples()) : 0.0f;
    });
    offset.SetGetter([t](IParameterProvider* p) { return ParameterValue(SetOf(p).GetSampleOffset(t)); });
    offset.SetSetter([t](IParameterProvider* p, ParameterValue v) { SetOf(p).SetSampleOffset(t, v.Integer()); });
    offset.SetEditable(hasSample);

    // On by default, in line with a new table. It scales the loudest frame to full level before
    // the waves are cut; the sample itself is not changed.
    auto& normalize = Describe(Add(Make(SampleNormalize[size_t(t)], SampleNormalizeLabel, true)), SampleNormalizeTooltip, t);
    normalize.SetGetter([t](IParameterProvider* p) { return ParameterValue(SetOf(p).GetSampleNormalize(t)); });
    normalize.SetSetter(
        [t](IParameterProvider* p, ParameterValue v) { SetOf(p).SetSampleNormalize(t, v.Boolean()); });
    normalize.SetEditable(hasSample);
}

} // namespace ostra
