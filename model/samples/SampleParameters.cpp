/*
 * Defines the settings of a sample as the user sees them. The constructor adds one entry after
 * another, each with a label, a tooltip, a default value and callbacks that forward to the Sample
 * given as provider, and then builds the set. No sample state is kept here. Labels and tooltips
 * are read while the entries are added, so the localized texts must be loaded before the set is
 * constructed.
 */
#include "model/samples/SampleParameters.h"

#include <memory>

#include "model/samples/Sample.h"
#include "model/samples/SampleFormat.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

namespace {

// The cast is unchecked, so this set must be used only with a provider that really is a Sample,
// and never with null.
ostra::Sample& SampleOf(IParameterProvider* provider)
{
    return *static_cast<ostra::Sample*>(provider);
}

// The type of the default value is passed on to ParameterInfo, so the literals in the constructor
// matter: 1.0f makes a float setting, false a switch and int32_t(0) a whole number.
template <typename Default>
ParameterInfo& AddEntry(ParameterSet& set, HashName id, const LocalizedString& label, const LocalizedString& tooltip,
                        Default value)
{
    auto& info = set.Add(std::make_unique<ParameterInfo>(id.hash, label.Value(), value));
    info.SetLocalizedTooltip(tooltip.Value());
    return info;
}

// Cuts spaces, tabs and line breaks at both ends and leaves inner ones alone. Text made up only of
// these gives an empty string.
std::string TrimWhiteSpace(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    // Both positions are inclusive, hence the added one: for two spaces and "Kick" they are 2 and
    // 5, which gives a length of 4.
    return text.substr(first, last - first + 1);
}

} // namespace

const LocalizedTexts SampleParameters::Texts{"SampleParameters",
                                             {{"NameLabel", &NameLabel},
                                              {"NameTooltip", &NameTooltip},
                                              {"ColorLabel", &ColorLabel},
                                              {"ColorTooltip", &ColorTooltip},
                                              {"EditLabel", &EditLabel},
                                              {"EditTooltip", &EditTooltip},
                                              {"TargetFormatLabel", &TargetFormatLabel},
                                              {"TargetFormatTooltip", &TargetFormatTooltip},
                                              {"VolumeAdjustLabel", &VolumeAdjustLabel},
                                              {"VolumeAdjustTooltip", &VolumeAdjustTooltip},
                                              {"FineTuningLabel", &FineTuningLabel},
                                              {"FineTuningTooltip", &FineTuningTooltip},
                                              {"TrimLabel", &TrimLabel},
                                              {"TrimTooltip", &TrimTooltip},
                                              {"LoopPointLabel", &LoopPointLabel},
                                              {"LoopPointTooltip", &LoopPointTooltip},
                                              {"NormalizeLabel", &NormalizeLabel},
                                              {"NormalizeTooltip", &NormalizeTooltip}}};

// Inside this class Sample and Color name setting ids, so the types of those names are written
// with ostra:: in front where the two could be confused.
SampleParameters::SampleParameters() : ParameterSet(Sample.hash)
{
    auto& name = AddEntry(*this, Name, NameLabel, NameTooltip, "Sample");
    name.SetGetter([](IParameterProvider* p) { return ParameterValue(SampleOf(p).Name()); });
    // The name is trimmed before it reaches the sample, so a text of blanks arrives at Rename as
    // an empty name.
    name.SetSetter([](IParameterProvider* p, ParameterValue v) { SampleOf(p).Rename(TrimWhiteSpace(v.String())); });

    // The literal is too large for a signed 32-bit integer, hence the cast.
    auto& color = AddEntry(*this, Color, ColorLabel, ColorTooltip, ostra::Color::FromArgb(int32_t(0xFFCBC0FF)));
    color.SetGetter([](IParameterProvider* p) { return ParameterValue(SampleOf(p).GetColor()); });
    color.SetSetter([](IParameterProvider* p, ParameterValue v) { SampleOf(p).SetColor(v.Color()); });

    // The value of this setting is a position in the format table, not the hash the sample keeps.
    // The default 0 is float PCM and the highest value is 4, for five formats.
    auto& format = AddEntry(*this, TargetFormat, TargetFormatLabel, TargetFormatTooltip, int32_t(0));
    format.SetMaxValue([](IParameterProvider*) { return float(SampleFormat::Count - 1); });
    // A format missing from the table shows as -1.
    format.SetGetter([](IParameterProvider* p) {
        return ParameterValue(SampleFormat::GetIndexForName(SampleOf(p).TargetFormat()));
    });
    format.SetSetter([](IParameterProvider* p, ParameterValue v) {
        // Position 3, for example, selects AdpcmA. The at call throws std::out_of_range outside 0
        // to 4; a negative value turns into a huge index and is caught as well.
        SampleOf(p).SetTargetFormat(SampleFormat::Names.at(size_t(v.Integer())));
    });
    // List items follow the same order as SampleFormat::Names, so the position of the chosen item
    // is the value the setter receives. The texts are read anew on each call.
    format.SetListItems([](IParameterProvider*) {
        std::vector<std::string> items;
        for (const auto& text : SampleFormat::LocalizedNames)
            items.push_back(text.Value());
        return items;
    });

    // The volume may go up to four times its default of 1. No minimum is set here, so the one
    // ParameterInfo starts with applies.
    auto& volume = AddEntry(*this, VolumeAdjust, VolumeAdjustLabel, VolumeAdjustTooltip, 1.0f);
    volume.SetMaxValue([](IParameterProvider*) { return 4.0f; });
    volume.SetMinorGrid(0.1f);
    volume.SetMajorGrid(1.0f);
    volume.SetFormatter(&StringFormatters::GainFormatter);
    volume.SetGetter([](IParameterProvider* p) { return ParameterValue(SampleOf(p).VolumeAdjust()); });
    volume.SetSetter([](IParameterProvider* p, ParameterValue v) { SampleOf(p).SetVolumeAdjust(v.Float()); });

    auto& tuning = AddEntry(*this, FineTuning, FineTuningLabel, FineTuningTooltip, 0.0f);
    // The limits come from the Sample class. A name in front of :: is looked up only among types
    // and namespaces, so Sample means the class here and not the id.
    tuning.SetMinValue([](IParameterProvider*) { return Sample::MinFineTuning; });
    tuning.SetMaxValue([](IParameterProvider*) { return Sample::MaxFineTuning; });
    tuning.SetMinorGrid(0.1f);
    tuning.SetMajorGrid(0.5f);
    tuning.SetFlags(ParameterFlags::HideInProjectExplorer);
    tuning.SetFormatter(&StringFormatters::CentsFormatter);
    tuning.SetGetter([](IParameterProvider* p) { return ParameterValue(SampleOf(p).FineTuning()); });
    tuning.SetSetter([](IParameterProvider* p, ParameterValue v) { SampleOf(p).SetFineTuning(v.Float()); });

    auto& normalize = AddEntry(*this, Normalize, NormalizeLabel, NormalizeTooltip, false);
    normalize.SetFlags(ParameterFlags::HideInProjectExplorer);
    normalize.SetGetter([](IParameterProvider* p) { return ParameterValue(SampleOf(p).Normalize()); });
    normalize.SetSetter([](IParameterProvider* p, ParameterValue v) { SampleOf(p).SetNormalize(v.Boolean()); });

    // This only switches trimming on or off; where the sound is cut is not set here.
    auto& trim = AddEntry(*this, Trim, TrimLabel, TrimTooltip, false);
    trim.SetFlags(ParameterFlags::HideInProjectExplorer);
    trim.SetGetter([](IParameterProvider* p) { return ParameterValue(SampleOf(p).HasTrimEnabled()); });
    trim.SetSetter([](IParameterProvider* p, ParameterValue v) { SampleOf(p).SetTrimEnabled(v.Boolean()); });

    // Like trimming, this is a switch and carries no position of the loop.
    auto& loop = AddEntry(*this, LoopPoint, LoopPointLabel, LoopPointTooltip, false);
    loop.SetFlags(ParameterFlags::HideInProjectExplorer);
    loop.SetGetter([](IParameterProvider* p) { return ParameterValue(SampleOf(p).HasLoopPoint()); });
    loop.SetSetter([](IParameterProvider* p, ParameterValue v) { SampleOf(p).SetLoopPointEnabled(v.Boolean()); });
    // Asked anew each time, because the answer depends on the current target data: the switch is
    // locked while there is none or while its format cannot loop.
    loop.SetEditable([](IParameterProvider* p) {
        const SampleData* target = SampleOf(p).TargetData();
        return target && target->SupportsLoopPoint();
    });

    // This entry has no setter. It shows the sample's name and runs a custom action instead of
    // changing a value.
    auto& edit = AddEntry(*this, Edit, EditLabel, EditTooltip, "");
    edit.SetFlags(ParameterFlags::ShowOnlyInProjectExplorer);
    edit.SetGetter([](IParameterProvider* p) { return ParameterValue(SampleOf(p).Name()); });
    edit.SetCustomAction(SampleEditAction);
    // The set is built last, once all its entries have been added.
    Build();
}

} // namespace ostra
