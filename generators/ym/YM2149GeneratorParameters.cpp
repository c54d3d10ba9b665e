/*
 * Builds the table of an SSG voice: its settings, their ranges and names, and how they are read
 * from and written to a generator. The constructor calls one Add method per chip setting, which
 * creates the entry, places it and attaches callbacks that take the generator as an argument, so
 * one table can serve many generators. Limits come from the constants of YM2149GeneratorBase,
 * whose setters clamp to the same values. The envelope settings depend on each other: the shape
 * unlocks the period settings, and the auto flag decides which of them can be edited.
 */
#include "generators/ym/YM2149GeneratorParameters.h"

#include <algorithm>

#include "ostracore/binding/OstraCore.h"
#include "generators/ym/YM2149GeneratorBase.h"
#include "model/instruments/GeneratorType.h"

namespace ostra {

// Pairs text keys with the addresses of the static strings that the constructor and the mixer
// formatter read. The two arrays are bound with MixerSettingCount, so a new mixer setting needs a
// text in both the long and the short one.
const LocalizedTexts YM2149GeneratorParameters::Texts{
    "YM2149GeneratorParameters",
    {{"MixerLabel", &MixerLabel},
     {"MixerTooltip", &MixerTooltip},
     {"NoiseFrequencyLabel", &NoiseFrequencyLabel},
     {"NoiseFrequencyTooltip", &NoiseFrequencyTooltip},
     {"EnvelopeShapeLabel", &EnvelopeShapeLabel},
     {"EnvelopeShapeTooltip", &EnvelopeShapeTooltip},
     {"EnvelopeAutoFrequencyLabel", &EnvelopeAutoFrequencyLabel},
     {"EnvelopeAutoFrequencyTooltip", &EnvelopeAutoFrequencyTooltip},
     {"EnvelopeAutoFrequencyOctaveLabel", &EnvelopeAutoFrequencyOctaveLabel},
     {"EnvelopeAutoFrequencyOctaveTooltip", &EnvelopeAutoFrequencyOctaveTooltip},
     {"EnvelopeManualFrequencyLabel", &EnvelopeManualFrequencyLabel},
     {"EnvelopeManualFrequencyTooltip", &EnvelopeManualFrequencyTooltip},
     LocalizedArray("MixerSettingsLabel", MixerSettingsLabel.data(), MixerSettingCount),
     LocalizedArray("MixerSettingsShortLabel", MixerSettingsShortLabel.data(), MixerSettingCount)}};

// Fifteen is the top step, which gives sixteen levels from 0 to 15. The envelope and volume
// entries pass 1/15 along with this formatter, so the figures have to change together.
const ScaledVolumeFormatter YM2149GeneratorParameters::VolumeStepsFormatter(15);
// The entries take both formatters by address, so they must live as long as the table; being
// static members, they do.
const YM2149GeneratorParameters::MixerFormatter YM2149GeneratorParameters::MixerTextFormatter;

namespace {

// Casts to the shared base rather than to one kind, because the table also serves the other kinds
// derived from it. The cast is unchecked.
YM2149GeneratorBase* Ssg(IParameterProvider* provider)
{
    return static_cast<YM2149GeneratorBase*>(provider);
}

// Shape 0 means the hardware envelope is off, in which case its period settings have no use and
// are locked.
bool EnvelopeOn(IParameterProvider* provider)
{
    return Ssg(provider)->EnvelopeShape() > 0;
}

} // namespace

std::string YM2149GeneratorParameters::MixerFormatter::Format(float value, StringFormatMode mode) const
{
    const int32_t index = ParameterValue(value).Integer();
    // Edit mode returns the bare number before any clamping; the other modes need a valid index
    // into the names.
    if (mode == StringFormatMode::Edit)
        return std::to_string(index);
    // Clamp while the index is still signed: -1 becomes 0 and 7 becomes 3. Converted to size_t
    // first, -1 would turn into a huge index and end up as the last setting or beyond the array.
    const size_t setting = size_t(std::clamp(index, 0, MixerSettingCount - 1));
    return mode == StringFormatMode::Grid ? MixerSettingsShortLabel[setting].Value()
                                          : MixerSettingsLabel[setting].Value();
}

YM2149GeneratorParameters::YM2149GeneratorParameters() : YMGeneratorParameters(GeneratorType::YM2149)
{
    // The constructor of YM2149GeneratorBase finds this entry and dereferences it unchecked, so
    // the table cannot do without it.
    AddEnvelopeParameter(GeneralTabLabel, 0, 1.0f / 15.0f, &VolumeStepsFormatter);
    AddVolumeParameter(GeneralTabLabel, 1, 1.0f / 15.0f, &VolumeStepsFormatter);
    AddMixerParameter(GeneralTabLabel, 0);
    AddNoiseFrequencyParameter(GeneralTabLabel, 1);
    AddEnvelopeShapeParameter(GeneralTabLabel, 0);
    AddEnvelopeAutoFrequencyParameter(GeneralTabLabel, 0);
    AddEnvelopeAutoFrequencyOctaveParameter(GeneralTabLabel, 1);
    AddEnvelopeManualFrequencyParameter(GeneralTabLabel, 1);
    AddPitchOutputAndNoteParameters(0.56f, 14000.0f, 16.0f, true);
    // Comes after the last entry has been added; put new Add calls above it.
    Build();
}

void YM2149GeneratorParameters::AddMixerParameter(const LocalizedString& tab, int32_t column)
{
    // The default 2 matches the mixer value a new generator holds. The top value 3 is
    // MixerSettingCount - 1; raising MaxMixer alone would make the formatter show the last name
    // for the added values.
    auto& info = AddInteger(Mixer, MixerLabel, 2, 0, YM2149GeneratorBase::MaxMixer);
    Place(info, tab, column);
    info.SetLocalizedTooltip(MixerTooltip.Value());
    info.SetFormatter(&MixerTextFormatter);
    info.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YM2149_MIXER));
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(Ssg(p)->Mixer()); });
    info.SetSetter([](IParameterProvider* p, ParameterValue v) { Ssg(p)->SetMixer(v.Integer()); });
}

void YM2149GeneratorParameters::AddNoiseFrequencyParameter(const LocalizedString& tab, int32_t column)
{
    // The range 0..31 is the one SetNoiseFrequency clamps to, so a value within this entry's
    // limits is stored unchanged.
    auto& info = AddInteger(NoiseFrequency, NoiseFrequencyLabel, 0, 0, YM2149GeneratorBase::MaxNoiseFrequency);
    Place(info, tab, column);
    info.SetLocalizedTooltip(NoiseFrequencyTooltip.Value());
    info.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YM2149_NOISE_FREQUENCY));
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(Ssg(p)->NoiseFrequency()); });
    info.SetSetter([](IParameterProvider* p, ParameterValue v) { Ssg(p)->SetNoiseFrequency(v.Integer()); });
}

void YM2149GeneratorParameters::AddEnvelopeShapeParameter(const LocalizedString& tab, int32_t column)
{
    // The value is an index into the list below: 0 is off and 1..8 are the shapes. The list
    // therefore needs nine items in that order.
    auto& info = AddInteger(EnvelopeShape, EnvelopeShapeLabel, 0, 0, YM2149GeneratorBase::MaxEnvelopeShape);
    Place(info, tab, column);
    info.SetLocalizedTooltip(EnvelopeShapeTooltip.Value());
    // The provider is ignored because the shapes are the same for all generators; the callback
    // returns its own vector, so the shared list is copied.
    info.SetListItems([](IParameterProvider*) {
        const auto& list = SsgEnvelopeList();
        return std::vector<std::string>(list.begin(), list.end());
    });
    info.SetFlags(ParameterFlags::NoListContextMenu);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YM2149_ENV_SHAPE));
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(Ssg(p)->EnvelopeShape()); });
    info.SetSetter([](IParameterProvider* p, ParameterValue v) { Ssg(p)->SetEnvelopeShape(v.Integer()); });
}

void YM2149GeneratorParameters::AddEnvelopeAutoFrequencyParameter(const LocalizedString& tab, int32_t column)
{
    // Added directly rather than with AddInteger, since the default true makes this a yes/no
    // value, which the setter reads back with Boolean().
    auto& info =
        Add(std::make_unique<ParameterInfo>(EnvelopeAutoFrequency, EnvelopeAutoFrequencyLabel.Value(), true));
    Place(info, tab, column);
    info.SetLocalizedTooltip(EnvelopeAutoFrequencyTooltip.Value());
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YM2149_ENV_AUTO_FREQUENCY));
    // Locking the entry does not touch the stored flag, so turning the shape off and on again
    // brings back the earlier choice.
    info.SetEditable(EnvelopeOn);
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(Ssg(p)->EnvelopeAutoFrequency()); });
    info.SetSetter([](IParameterProvider* p, ParameterValue v) { Ssg(p)->SetEnvelopeAutoFrequency(v.Boolean()); });
}

void YM2149GeneratorParameters::AddEnvelopeAutoFrequencyOctaveParameter(const LocalizedString& tab, int32_t column)
{
    // The only signed range in this table's own entries: -8 to 8, with 0 for no shift.
    auto& info = AddInteger(EnvelopeAutoFrequencyOctave, EnvelopeAutoFrequencyOctaveLabel, 0,
                            -YM2149GeneratorBase::MaxEnvelopeOctave, YM2149GeneratorBase::MaxEnvelopeOctave);
    Place(info, tab, column);
    info.SetLocalizedTooltip(EnvelopeAutoFrequencyOctaveTooltip.Value());
    info.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YM2149_ENV_AUTO_FREQUENCY_OCTAVE));
    // The octave matters only while the period follows the note. With shape 3 and the flag on,
    // this entry is editable and the manual one is locked; with the flag off it is the other way
    // round, and shape 0 locks both.
    info.SetEditable([](IParameterProvider* p) { return EnvelopeOn(p) && Ssg(p)->EnvelopeAutoFrequency(); });
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(Ssg(p)->EnvelopeAutoOctave()); });
    info.SetSetter([](IParameterProvider* p, ParameterValue v) { Ssg(p)->SetEnvelopeAutoOctave(v.Integer()); });
}

void YM2149GeneratorParameters::AddEnvelopeManualFrequencyParameter(const LocalizedString& tab, int32_t column)
{
    // The declared default is 1000 while a new generator holds 0.
    auto& info = AddInteger(EnvelopeManualFrequency, EnvelopeManualFrequencyLabel, 1000, 0,
                            YM2149GeneratorBase::MaxEnvelopeManualFrequency);
    Place(info, tab, column);
    info.SetLocalizedTooltip(EnvelopeManualFrequencyTooltip.Value());
    // The grid ends one above the largest register value, so that its lines divide it evenly:
    // 65536 / 4096 gives 16 major parts, each of 16 minor ones. A value of 65536 itself is still
    // brought down to 65535 by the setter.
    info.SetMaxGridValue([](IParameterProvider*) { return 65536.0f; });
    info.SetMinorGrid(256.0f);
    info.SetMajorGrid(4096.0f);
    info.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YM2149_ENV_MANUAL_FREQUENCY));
    // The flag is tested the opposite way from the octave entry, so the two are never editable at
    // the same time.
    info.SetEditable([](IParameterProvider* p) { return EnvelopeOn(p) && !Ssg(p)->EnvelopeAutoFrequency(); });
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(Ssg(p)->EnvelopeManualFrequency()); });
    info.SetSetter(
        [](IParameterProvider* p, ParameterValue v) { Ssg(p)->SetEnvelopeManualFrequency(v.Integer()); });
}

} // namespace ostra
