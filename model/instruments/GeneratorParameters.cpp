/*
 * Builds the parameter rows that generator kinds have in common. Rows start in AddFloat,
 * AddInteger or Add, then receive a tab, tooltip, grid, flags and formatter as the parameter
 * needs. Getters and setters are handed an IParameterProvider and cast it back to the generator,
 * so the rows hold no generator of their own and one set can serve many instances. Band-limiting
 * rows go through IBlipBufferGenerator instead of Generator. Per-note rows have no tab and no
 * setter, because the generator does not store their values. The two formatters translate between
 * floats and note names.
 */
#include "model/instruments/GeneratorParameters.h"

#include <cmath>
#include <limits>

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/BlipBufferSettings.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorBlendMode.h"
#include "model/instruments/IBlipBufferGenerator.h"
#include "model/song/Note.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

namespace {

constexpr ParameterFlags Flags(uint32_t bits)
{
    return ParameterFlags(bits);
}

// Besides the envelope kinds it allows, this set marks the envelope as mandatory, and
// AddEnvelopeParameter gives that row no getter or setter.
constexpr ParameterFlags EnvelopeFlags = ParameterFlags::AllowAdsrEnvelope | ParameterFlags::AllowCurveEnvelope |
                                         ParameterFlags::AllowSequenceEnvelope | ParameterFlags::EnvelopeMandatory |
                                         ParameterFlags::EnvelopeStyleVolume;
constexpr ParameterFlags VolumeFlags = ParameterFlags::AllowAllOverrides | ParameterFlags::PerNoteParameterAllowCurve;
constexpr ParameterFlags PitchFlags =
    ParameterFlags::AllowCurveEnvelope | ParameterFlags::AllowSequenceEnvelope | ParameterFlags::AllowAutomationTrack;
constexpr ParameterFlags BlendAlphaFlags =
    ParameterFlags::AllowCurveEnvelope | ParameterFlags::AllowAutomationTrack | ParameterFlags::AllowPerNoteValue;
constexpr ParameterFlags PerNoteFlags = ParameterFlags::AllowPerNoteValue | ParameterFlags::HideInProjectExplorer |
                                        ParameterFlags::PerNoteParameterMandatory;
// Adds the per-note curve flag: 100663312 + 134217728 = 234881040, as the checks below confirm.
constexpr ParameterFlags PerNoteCurveFlags = PerNoteFlags | ParameterFlags::PerNoteParameterAllowCurve;

// 1287 is 1 + 2 + 4 + 256 + 1024, five bits for five flags. A check here stops the build when a
// combination changes its value.
static_assert(EnvelopeFlags == Flags(1287));
static_assert(VolumeFlags == Flags(134217759));
static_assert(PitchFlags == Flags(14));
// 26 is 2 + 8 + 16, against 2 + 4 + 8 for the pitch flags: the sequence bit is swapped for the
// per-note bit.
static_assert(BlendAlphaFlags == Flags(26));
static_assert(PerNoteFlags == Flags(100663312));
static_assert(PerNoteCurveFlags == Flags(234881040));

// The static_cast is unchecked, so the provider must be a non-null Generator; these rows may only
// be used in a set that belongs to a generator.
Generator& AsGenerator(IParameterProvider* provider)
{
    return *static_cast<Generator*>(provider);
}

// The settings of a kind that has them; kinds without them never get the
// band-limiting parameters, so null only guards a misuse.
BlipBufferSettings* BlipOf(IParameterProvider* provider)
{
    auto* generator = dynamic_cast<IBlipBufferGenerator*>(provider);
    return generator ? &generator->BlipBufferSettings() : nullptr;
}

// Having band-limiting settings is not enough: the kind itself can still say that they are locked.
bool BlipEditable(IParameterProvider* provider)
{
    auto* generator = dynamic_cast<IBlipBufferGenerator*>(provider);
    return generator && generator->BlipBufferSettingsEditable();
}

// A note value from a formatter's float: truncated, NaN as 0, saturated.
int32_t NoteValueOf(float value)
{
    // Tested first, because NaN fails both comparisons below and would reach the cast, where the
    // result is undefined.
    if (std::isnan(value))
        return 0;
    // 2147483648 is 2^31, one above the largest int32_t; that largest value has no exact float, so
    // the test compares with the next power of two.
    if (value >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    // Truncates toward zero: 60.9 becomes 60 and -0.5 becomes 0.
    return static_cast<int32_t>(value);
}

// Takes references because both formatter constructors pass their own settings; note names are
// text, so `numeric` is switched off.
void SetFriendlyFormatterOptions(float& inputScale, bool& allowDecimals, bool& numeric)
{
    inputScale = 1.0f;
    allowDecimals = true;
    numeric = false;
}

} // namespace

// Pairs a text name with the address of the label it belongs to. The adders read the label with
// Value() while they build a row, so the texts must be in place by then. PanLabel and TuneLabel
// serve both the generator row and the per-note row.
const LocalizedTexts GeneratorParameters::Texts{
    "GeneratorParameters",
    {{"EnvelopeLabel", &EnvelopeLabel},
     {"EnvelopeTooltip", &EnvelopeTooltip},
     {"VolumeLabel", &VolumeLabel},
     {"VolumeTooltip", &VolumeTooltip},
     {"PanLabel", &PanLabel},
     {"PanTooltip", &PanTooltip},
     {"HardPanTooltip", &HardPanTooltip},
     {"BalanceLabel", &BalanceLabel},
     {"BalanceTooltip", &BalanceTooltip},
     {"TransposeLabel", &TransposeLabel},
     {"TransposeTooltip", &TransposeTooltip},
     {"TuneLabel", &TuneLabel},
     {"AfterTouchLabel", &AfterTouchLabel},
     {"GeneratorGroupLabel", &GeneratorGroupLabel},
     {"TuneTooltip", &TuneTooltip},
     {"BasePitchLabel", &BasePitchLabel},
     {"BasePitchTooltip", &BasePitchTooltip},
     {"GroupLabel", &GroupLabel},
     {"GroupTooltip", &GroupTooltip},
     {"BlendModeLabel", &BlendModeLabel},
     {"BlendModeTooltip", &BlendModeTooltip},
     {"BlendAlphaLabel", &BlendAlphaLabel},
     {"BlendAlphaTooltip", &BlendAlphaTooltip},
     {"BlipTrebleAttLabel", &BlipTrebleAttLabel},
     {"BlipTrebleAttTooltip", &BlipTrebleAttTooltip},
     {"BlipTrebleFreqLabel", &BlipTrebleFreqLabel},
     {"BlipTrebleFreqTooltip", &BlipTrebleFreqTooltip},
     {"BlipBassLabel", &BlipBassLabel},
     {"BlipBassTooltip", &BlipBassTooltip},
     {"BlipCooldownLabel", &BlipCooldownLabel},
     {"BlipCooldownTooltip", &BlipCooldownTooltip},
     {"VelocityLabel", &VelocityLabel},
     {"EditSampleMapLabel", &EditSampleMapLabel},
     {"EditSampleMapTooltip", &EditSampleMapTooltip},
     {"EditWaveTableLabel", &EditWaveTableLabel},
     {"EditWaveTableTooltip", &EditWaveTableTooltip},
     {"GeneralTabLabel", &GeneralTabLabel},
     {"PitchTabLabel", &PitchTabLabel},
     {"BlendTabLabel", &BlendTabLabel},
     {"BandlimitTabLabel", &BandlimitTabLabel}}};

const LocalizedTexts GeneratorParameters::BasePitchFormatter::Texts{
    "GeneratorParameters.BasePitchFormatter",
    {{"BasePitchPianoRollNoteLabel", &BasePitchPianoRollNoteLabel}, {"BasePitchFixedLabel", &BasePitchFixedLabel}}};

const GeneratorParameters::KeyRangeFormatter GeneratorParameters::RangeFormatter;
const GeneratorParameters::BasePitchFormatter GeneratorParameters::PitchFormatter;

GeneratorParameters::KeyRangeFormatter::KeyRangeFormatter()
{
    SetFriendlyFormatterOptions(inputScale_, allowDecimals_, numeric_);
}

// Ignores the mode: display and edit text are the same note name.
std::string GeneratorParameters::KeyRangeFormatter::Format(float value, StringFormatMode) const
{
    return Note::GetFriendlyName(NoteValueOf(value));
}

bool GeneratorParameters::KeyRangeFormatter::TryParse(std::string_view text, float& value) const
{
    int32_t note = 0;
    if (!Note::TryParseFromFriendlyName(std::string(text), note)) {
        value = 0.0f;
        return false;
    }
    value = static_cast<float>(note);
    return true;
}

GeneratorParameters::BasePitchFormatter::BasePitchFormatter()
{
    SetFriendlyFormatterOptions(inputScale_, allowDecimals_, numeric_);
}

// Negative values stand for the note's own pitch. With -1, Edit mode gives an empty field and the
// other modes give the piano-roll label; with 60, Edit mode gives the bare note name and the other
// modes wrap it in the fixed-pitch label.
std::string GeneratorParameters::BasePitchFormatter::Format(float value, StringFormatMode mode) const
{
    if (std::isnan(value))
        value = 0.0f;
    if (mode == StringFormatMode::Edit)
        return value < 0.0f ? std::string() : Note::GetFriendlyName(NoteValueOf(value));
    if (value < 0.0f)
        return BasePitchPianoRollNoteLabel.Value();
    return BasePitchFixedLabel.Format(Note::GetFriendlyName(NoteValueOf(value)));
}

bool GeneratorParameters::BasePitchFormatter::TryParse(std::string_view text, float& value) const
{
    int32_t note = 0;
    // Text that is not a note name selects -1 instead of being rejected, which is why the method
    // returns true without a condition.
    value = Note::TryParseFromFriendlyName(std::string(text), note) ? static_cast<float>(note) : -1.0f;
    return true;
}

// Fixed limits, captured by value; tab, flags, grid, formatter and accessors are left to the
// caller through the returned reference.
ParameterInfo& GeneratorParameters::AddFloat(int32_t id, const LocalizedString& label, float defaultValue, float min,
                                             float max)
{
    auto& info = Add(std::make_unique<ParameterInfo>(id, label.Value(), defaultValue));
    info.SetMinValue([min](IParameterProvider*) { return min; });
    info.SetMaxValue([max](IParameterProvider*) { return max; });
    return info;
}

// The int32_t default keeps the value an integer. The limits are handed over as floats, which hold
// the small ranges used here, such as -1 to 119, exactly.
ParameterInfo& GeneratorParameters::AddInteger(int32_t id, const LocalizedString& label, int32_t defaultValue,
                                               int32_t min, int32_t max)
{
    auto& info = Add(std::make_unique<ParameterInfo>(id, label.Value(), defaultValue));
    info.SetMinValue([min](IParameterProvider*) { return float(min); });
    info.SetMaxValue([max](IParameterProvider*) { return float(max); });
    return info;
}

void GeneratorParameters::Place(ParameterInfo& info, const LocalizedString& tab, int32_t column)
{
    info.SetTabName(tab.Value());
    info.SetColumn(column);
}

void GeneratorParameters::AddEnvelopeParameter(const LocalizedString& tab, int32_t column, float minorGrid,
                                               const StringFormatter* formatter)
{
    auto& info = AddFloat(Envelope, EnvelopeLabel, 1.0f, 0.0f, 1.0f);
    Place(info, tab, column);
    info.SetLocalizedTooltip(EnvelopeTooltip.Value());
    info.SetMinorGrid(minorGrid);
    info.SetMajorGrid(1.0f);
    info.SetFlags(EnvelopeFlags);
    info.SetFormatter(formatter ? formatter : &StringFormatters::GainFormatter);
}

void GeneratorParameters::AddVolumeParameter(const LocalizedString& tab, int32_t column, float minorGrid,
                                             const StringFormatter* formatter)
{
    auto& info = AddFloat(Volume, VolumeLabel, 1.0f, 0.0f, 1.0f);
    Place(info, tab, column);
    info.SetLocalizedTooltip(VolumeTooltip.Value());
    info.SetMinorGrid(minorGrid);
    info.SetMajorGrid(1.0f);
    info.SetFlags(VolumeFlags);
    info.SetFormatter(formatter ? formatter : &StringFormatters::GainFormatter);
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(AsGenerator(p).Volume()); });
    // Goes through SetVolume, which limits the value to 0..1 even if the caller did not respect
    // the row's range.
    info.SetSetter([](IParameterProvider* p, ParameterValue v) { AsGenerator(p).SetVolume(v.Float()); });
}

// `balance` changes the label and tooltip only; id, range and accessors stay the same. Pan and
// SetPan are virtual: a kind that uses this row has to override both, since the base reports 0 and
// drops what it is given.
void GeneratorParameters::AddPanParameter(const LocalizedString& tab, int32_t column, bool balance)
{
    auto& info = AddFloat(Pan, balance ? BalanceLabel : PanLabel, 0.0f, -1.0f, 1.0f);
    Place(info, tab, column);
    info.SetLocalizedTooltip((balance ? BalanceTooltip : PanTooltip).Value());
    info.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    info.SetFormatter(&StringFormatters::PanFormatter);
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(AsGenerator(p).Pan()); });
    info.SetSetter([](IParameterProvider* p, ParameterValue v) { AsGenerator(p).SetPan(v.Float()); });
}

void GeneratorParameters::AddTransposeTuneParameters(const LocalizedString& tab, int32_t column)
{
    auto& transpose = AddFloat(Transpose, TransposeLabel, 0.0f, -48.0f, 48.0f);
    Place(transpose, tab, column);
    transpose.SetLocalizedTooltip(TransposeTooltip.Value());
    transpose.SetMinorGrid(1.0f);
    transpose.SetMajorGrid(12.0f);
    transpose.SetFlags(PitchFlags);
    transpose.SetFormatter(&StringFormatters::FloatFormatter0);
    transpose.SetGetter([](IParameterProvider* p) { return ParameterValue(AsGenerator(p).Transpose()); });
    transpose.SetSetter([](IParameterProvider* p, ParameterValue v) { AsGenerator(p).SetTranspose(v.Float()); });

    auto& tune = AddFloat(Tune, TuneLabel, 0.0f, -1.0f, 1.0f);
    // Tune takes the other of the two columns: (0 + 1) % 2 is 1 and (1 + 1) % 2 is 0, so the pair
    // sits side by side.
    Place(tune, tab, (column + 1) % 2);
    tune.SetLocalizedTooltip(TuneTooltip.Value());
    tune.SetMinorGrid(0.1f);
    tune.SetMajorGrid(0.5f);
    tune.SetFlags(PitchFlags);
    tune.SetFormatter(&StringFormatters::CentsFormatter);
    tune.SetGetter([](IParameterProvider* p) { return ParameterValue(AsGenerator(p).Tune()); });
    tune.SetSetter([](IParameterProvider* p, ParameterValue v) { AsGenerator(p).SetTune(v.Float()); });
}

void GeneratorParameters::AddBasePitchParameter(const LocalizedString& tab, int32_t column)
{
    // -1 belongs to the range: it is the default and means the note's own pitch, while 0 to 119
    // fix the pitch. PitchFormatter turns both cases into text.
    auto& info = AddInteger(BasePitch, BasePitchLabel, -1, -1, 119);
    Place(info, tab, column);
    info.SetLocalizedTooltip(BasePitchTooltip.Value());
    info.SetFormatter(&PitchFormatter);
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(AsGenerator(p).BasePitch()); });
    info.SetSetter([](IParameterProvider* p, ParameterValue v) { AsGenerator(p).SetBasePitch(v.Integer()); });
}

void GeneratorParameters::AddGroupParameter(const LocalizedString& tab, int32_t column)
{
    auto& info = AddInteger(Group, GroupLabel, 0, 0, Generator::MaxGroups - 1);
    Place(info, tab, column);
    info.SetLocalizedTooltip(GroupTooltip.Value());
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(AsGenerator(p).Group()); });
    // SetGroup also raises the instrument's player version when the group changes, so the row must
    // not write the field another way.
    info.SetSetter([](IParameterProvider* p, ParameterValue v) { AsGenerator(p).SetGroup(v.Integer()); });
}

// The three calls ask for column 0, and tune moves itself to column 1. The rows join the set as
// transpose, tune, group, base pitch.
void GeneratorParameters::AddPitchParameters()
{
    AddTransposeTuneParameters(PitchTabLabel, 0);
    AddGroupParameter(PitchTabLabel, 0);
    AddBasePitchParameter(PitchTabLabel, 0);
}

void GeneratorParameters::AddBlendParameters()
{
    // Asked per provider, so the answer follows the generator's current position: index 0 is not
    // editable, and neither is -1 for a generator outside its instrument.
    const auto canBlend = [](IParameterProvider* p) { return AsGenerator(p).CanBlend(); };

    // Count - 1 makes 1 the highest value, matching Add as 0 and Mix as 1.
    auto& mode = AddInteger(BlendMode, BlendModeLabel, 0, 0, GeneratorBlendMode::Count - 1);
    Place(mode, BlendTabLabel, 0);
    mode.SetLocalizedTooltip(BlendModeTooltip.Value());
    mode.SetNativeParameter(int32_t(OstraCore::PARAM_GEN_BLEND_MODE));
    mode.SetEditable(canBlend);
    mode.SetListItems([](IParameterProvider*) {
        std::vector<std::string> items;
        // List positions are the mode values, so LocalizedNames must stay in the order of the
        // constants.
        for (const auto& name : GeneratorBlendMode::LocalizedNames)
            items.push_back(name.Value());
        return items;
    });
    mode.SetGetter([](IParameterProvider* p) { return ParameterValue(AsGenerator(p).BlendMode()); });
    mode.SetSetter([](IParameterProvider* p, ParameterValue v) { AsGenerator(p).SetBlendMode(v.Integer()); });

    auto& alpha = AddFloat(BlendAlpha, BlendAlphaLabel, 1.0f, 0.0f, 1.0f);
    Place(alpha, BlendTabLabel, 1);
    alpha.SetLocalizedTooltip(BlendAlphaTooltip.Value());
    alpha.SetMinorGrid(0.1f);
    alpha.SetMajorGrid(0.5f);
    alpha.SetFlags(BlendAlphaFlags);
    alpha.SetFormatter(&StringFormatters::PercentFormatter);
    alpha.SetNativeParameter(int32_t(OstraCore::PARAM_GEN_BLEND_ALPHA));
    alpha.SetEditable(canBlend);
    alpha.SetGetter([](IParameterProvider* p) { return ParameterValue(AsGenerator(p).BlendAlpha()); });
    alpha.SetSetter([](IParameterProvider* p, ParameterValue v) { AsGenerator(p).SetBlendAlpha(v.Float()); });
}

// The defaults come from the caller and serve twice: as the parameter's default and as the
// getter's answer when the provider has no settings.
void GeneratorParameters::AddBlipBufferTrebleParameters(float trebleAttDefault, float trebleFreqDefault)
{
    auto& att = AddFloat(BlipTrebleAtt, BlipTrebleAttLabel, trebleAttDefault, 0.0f, 2.0f);
    Place(att, BandlimitTabLabel, 0);
    att.SetLocalizedTooltip(BlipTrebleAttTooltip.Value());
    att.SetFormatter(&StringFormatters::GainFormatter);
    att.SetNativeParameter(int32_t(OstraCore::PARAM_BLIP_TREB_ATT));
    att.SetEditable(BlipEditable);
    att.SetGetter([trebleAttDefault](IParameterProvider* p) {
        const BlipBufferSettings* blip = BlipOf(p);
        return ParameterValue(blip ? blip->TrebleAttenuation() : trebleAttDefault);
    });
    att.SetSetter([](IParameterProvider* p, ParameterValue v) {
        if (BlipBufferSettings* blip = BlipOf(p))
            blip->SetTrebleAttenuation(v.Float());
    });

    auto& freq = AddFloat(BlipTrebleFreq, BlipTrebleFreqLabel, trebleFreqDefault, 100.0f, 48000.0f);
    Place(freq, BandlimitTabLabel, 1);
    freq.SetLocalizedTooltip(BlipTrebleFreqTooltip.Value());
    freq.SetFormatter(&StringFormatters::FrequencyFormatter);
    freq.SetNativeParameter(int32_t(OstraCore::PARAM_BLIP_TREB_FREQ));
    freq.SetEditable(BlipEditable);
    freq.SetGetter([trebleFreqDefault](IParameterProvider* p) {
        const BlipBufferSettings* blip = BlipOf(p);
        return ParameterValue(blip ? blip->TrebleFrequency() : trebleFreqDefault);
    });
    freq.SetSetter([](IParameterProvider* p, ParameterValue v) {
        if (BlipBufferSettings* blip = BlipOf(p))
            blip->SetTrebleFrequency(v.Float());
    });
}

// 0 is a valid value here: it turns the bass cut off, which in turn disables the cooldown row.
void GeneratorParameters::AddBlipBufferBassParameter(float bassFreqDefault, int32_t column)
{
    auto& info = AddFloat(BlipBass, BlipBassLabel, bassFreqDefault, 0.0f, 100.0f);
    Place(info, BandlimitTabLabel, column);
    info.SetLocalizedTooltip(BlipBassTooltip.Value());
    info.SetFormatter(&StringFormatters::FrequencyFormatter);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_BLIP_HIGHPASS));
    info.SetEditable(BlipEditable);
    info.SetGetter([bassFreqDefault](IParameterProvider* p) {
        const BlipBufferSettings* blip = BlipOf(p);
        return ParameterValue(blip ? blip->BassFrequency() : bassFreqDefault);
    });
    info.SetSetter([](IParameterProvider* p, ParameterValue v) {
        if (BlipBufferSettings* blip = BlipOf(p))
            blip->SetBassFrequency(v.Float());
    });
}

void GeneratorParameters::AddBlipBufferCooldownParameter(bool cooldownDefault, int32_t column)
{
    // Built with Add directly, since the bool default is neither of the types that AddFloat and
    // AddInteger take.
    auto& info = Add(std::make_unique<ParameterInfo>(BlipCooldown, BlipCooldownLabel.Value(), cooldownDefault));
    Place(info, BandlimitTabLabel, column);
    info.SetLocalizedTooltip(BlipCooldownTooltip.Value());
    info.SetNativeParameter(int32_t(OstraCore::PARAM_BLIP_COOLDOWN));
    // Cooldown only matters while the bass cut is on.
    info.SetEditable([](IParameterProvider* p) {
        const BlipBufferSettings* blip = BlipOf(p);
        return BlipEditable(p) && blip && blip->BassFrequency() > 0.0f;
    });
    info.SetGetter([](IParameterProvider* p) {
        const BlipBufferSettings* blip = BlipOf(p);
        // Reports off while the bass frequency is 0 without touching the stored flag: with
        // cooldown stored as true, 0 reads false and going back to 16 reads true again.
        return ParameterValue(blip && blip->BassFrequency() > 0.0f && blip->Cooldown());
    });
    // Stores the flag whatever the bass frequency is, so a write made at 0 shows once the bass cut
    // returns.
    info.SetSetter([](IParameterProvider* p, ParameterValue v) {
        if (BlipBufferSettings* blip = BlipOf(p))
            blip->SetCooldown(v.Boolean());
    });
}

// Fills the tab as two rows of two: attenuation and treble frequency in columns 0 and 1, then bass
// and cooldown in 0 and 1.
void GeneratorParameters::AddBlipBufferParameters(bool cooldownDefault, float trebleAttDefault,
                                                  float trebleFreqDefault, float bassFreqDefault)
{
    AddBlipBufferTrebleParameters(trebleAttDefault, trebleFreqDefault);
    AddBlipBufferBassParameter(bassFreqDefault, 0);
    AddBlipBufferCooldownParameter(cooldownDefault, 1);
}

void GeneratorParameters::AddPerNoteVelocityParameter(float velocityDefault)
{
    auto& info = AddFloat(PerNoteVelocity, VelocityLabel, velocityDefault, 0.0f, 1.0f);
    info.SetMinorGrid(0.1f);
    info.SetMajorGrid(0.5f);
    info.SetFlags(PerNoteFlags);
    info.SetFormatter(&StringFormatters::PercentFormatter);
    // The velocity lives on the notes; the generator only reports the default.
    info.SetGetter([velocityDefault](IParameterProvider*) { return ParameterValue(velocityDefault); });
}

// Uses PanLabel like the generator's own pan row but a separate id, so the note's pan and the
// generator's pan remain two parameters.
void GeneratorParameters::AddPerNotePanParameter()
{
    auto& info = AddFloat(PerNotePan, PanLabel, 0.0f, -1.0f, 1.0f);
    info.SetMinorGrid(0.1f);
    info.SetMajorGrid(0.5f);
    info.SetFlags(PerNoteCurveFlags);
    info.SetFormatter(&StringFormatters::PanFormatter);
}

void GeneratorParameters::AddPerNoteTuneParameter()
{
    auto& info = AddFloat(PerNoteTune, TuneLabel, 0.0f, -1.0f, 1.0f);
    info.SetMinorGrid(0.1f);
    info.SetMajorGrid(0.5f);
    info.SetFlags(PerNoteCurveFlags);
    info.SetFormatter(&StringFormatters::CentsFormatter);
}

void GeneratorParameters::AddPerNoteAfterTouchParameter()
{
    auto& info = AddFloat(PerNoteAfterTouch, AfterTouchLabel, 0.0f, 0.0f, 1.0f);
    info.SetMinorGrid(0.1f);
    info.SetMajorGrid(0.5f);
    info.SetFlags(PerNoteCurveFlags);
    info.SetFormatter(&StringFormatters::PercentFormatter);
}

// Takes PerNoteFlags without the curve flag, unlike pan, tune and aftertouch. The range matches
// AddGroupParameter, 0 to 7.
void GeneratorParameters::AddPerNoteGeneratorGroupParameter()
{
    auto& info = AddInteger(PerNoteGeneratorGroup, GeneratorGroupLabel, 0, 0, Generator::MaxGroups - 1);
    info.SetFlags(PerNoteFlags);
    info.SetFormatter(&StringFormatters::FloatFormatter0);
}

// Pan comes last, so leaving it out does not shift the other four rows.
void GeneratorParameters::AddPerNoteParameters(bool withPan, float velocityDefault)
{
    AddPerNoteVelocityParameter(velocityDefault);
    AddPerNoteTuneParameter();
    AddPerNoteAfterTouchParameter();
    AddPerNoteGeneratorGroupParameter();
    if (withPan)
        AddPerNotePanParameter();
}

void GeneratorParameters::AddEditSampleMapParameter(const LocalizedString& tab, int32_t column)
{
    auto& info = Add(std::make_unique<ParameterInfo>(EditSampleMap, EditSampleMapLabel.Value(), std::string()));
    Place(info, tab, column);
    info.SetLocalizedTooltip(EditSampleMapTooltip.Value());
    // The action is given by name, so a rename has to be made here as well.
    info.SetCustomAction("SampleMapEditAction");
}

// Like the sample-map row, this one carries an action and has no getter or setter.
void GeneratorParameters::AddEditWaveTableSetParameter(const LocalizedString& tab, int32_t column)
{
    auto& info = Add(std::make_unique<ParameterInfo>(EditWaveTable, EditWaveTableLabel.Value(), std::string()));
    Place(info, tab, column);
    info.SetLocalizedTooltip(EditWaveTableTooltip.Value());
    info.SetCustomAction("WaveTableSetEditAction");
}

} // namespace ostra
