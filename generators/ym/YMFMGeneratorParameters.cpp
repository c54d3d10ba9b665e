/*
 * Builds the parameter entries that expose the registers of a YMFMGenerator to the user interface
 * and to the native synth. A kind's parameter set calls the Add methods for the registers its chip
 * has, passing tab, column, operator and often the top of the range. Each entry holds delegates
 * that receive the generator as an IParameterProvider, cast it back and call its getter or
 * clamping setter, so one table serves every generator of the kind. The text functions turn raw
 * register values into readable units, and formatters that depend on a kind's table are owned by
 * the set.
 */
#include "generators/ym/YMFMGeneratorParameters.h"

#include "ostracore/binding/OstraCore.h"
#include "generators/ym/YMFMGenerator.h"
#include "platform/formatters/IntegerFormatterLambda.h"
#include "platform/formatters/StringFormatters.h"
#include "platform/text/NumberFormat.h"

namespace ostra {

namespace {

// Shared by the level parameter of every operator.
constexpr ParameterFlags LevelFlags = ParameterFlags::AllowAllOverridesNoAdsr | ParameterFlags::HideInProjectExplorer;
// Pins the numeric value of the combination, so a change to either enum member stops the build
// here instead of silently altering the flags.
static_assert(LevelFlags == ParameterFlags(33554462));

// The cast has no run-time check: the provider must be non-null and really be a YMFMGenerator.
// That holds as long as these parameters are used only with generators of the Yamaha FM kinds.
YMFMGenerator& AsYM(IParameterProvider* provider)
{
    return *static_cast<YMFMGenerator*>(provider);
}

// Operator `op`'s value of one per-operator array, as an Integer value.
template <int32_t (YMFMGenerator::*Get)(int32_t) const>
GetValueDelegate OperatorGetter(int32_t op)
{
    // The getter is a template argument, so the delegate captures only the operator index. The
    // GetOp methods index their arrays without a bounds check, so `op` must be below the kind's
    // operator count.
    return [op](IParameterProvider* p) { return ParameterValue((AsYM(p).*Get)(op)); };
}

// Counterpart of OperatorGetter. The generator clamps the value to its kind's register range and
// ignores an operator outside its arrays, so what is read back can differ from what was written.
template <void (YMFMGenerator::*Set)(int32_t, int32_t)>
SetValueDelegate OperatorSetter(int32_t op)
{
    return [op](IParameterProvider* p, ParameterValue v) { (AsYM(p).*Set)(op, v.Integer()); };
}

// Same as OperatorGetter for the arrays of flags; the bool result makes a Boolean value instead of
// an Integer one.
template <bool (YMFMGenerator::*Get)(int32_t) const>
GetValueDelegate OperatorFlagGetter(int32_t op)
{
    return [op](IParameterProvider* p) { return ParameterValue((AsYM(p).*Get)(op)); };
}

// Writes a flag as a Boolean. There is nothing to clamp, but the generator still drops the value
// when its kind lacks the register.
template <void (YMFMGenerator::*Set)(int32_t, bool)>
SetValueDelegate OperatorFlagSetter(int32_t op)
{
    return [op](IParameterProvider* p, ParameterValue v) { (AsYM(p).*Set)(op, v.Boolean()); };
}

// A switch stored in an integer register as 1 or 0.
template <int32_t (YMFMGenerator::*Get)(int32_t) const, void (YMFMGenerator::*Set)(int32_t, int32_t)>
void MakeIntegerSwitch(ParameterInfo& info, int32_t op)
{
    // Any non-zero register value reads as on, while the setter writes exactly 1 or 0. A register
    // holding 5 would show as on and become 1 once the switch is set again.
    info.SetGetter([op](IParameterProvider* p) { return ParameterValue((AsYM(p).*Get)(op) != 0); });
    info.SetSetter([op](IParameterProvider* p, ParameterValue v) { (AsYM(p).*Set)(op, v.Boolean() ? 1 : 0); });
}

// Ties a parameter's editable state to the generator's LFO register, where a negative value such
// as the initial -1 means off and 0 is already a running setting. On a chip whose LFO cannot be
// stopped no condition is installed.
void EditableWhileLfoOn(ParameterInfo& info, bool lfoAlwaysOn)
{
    if (!lfoAlwaysOn)
        info.SetEditable([](IParameterProvider* p) { return AsYM(p).Lfo() >= 0; });
}

// Copies the names into owned strings, the form that the list delegates return.
std::vector<std::string> ListOf(std::span<const char* const> names)
{
    return std::vector<std::string>(names.begin(), names.end());
}

// Guards the table lookups of the text functions, which fall back to the bare number for a value
// the table does not cover.
bool InTable(int32_t value, size_t size)
{
    return value >= 0 && size_t(value) < size;
}

} // namespace

// Binds each text key to the static string it fills. The key repeats the member's name, so
// renaming one means changing both. PanLabel and OffLabel are used below but have no entry in this
// table.
const LocalizedTexts YMFMGeneratorParameters::Texts{"YMFMGeneratorParameters",
                                                    {{"AlgorithmLabel", &AlgorithmLabel},
                                                     {"AlgorithmTooltip", &AlgorithmTooltip},
                                                     {"LfoLabel", &LfoLabel},
                                                     {"LfoTooltip", &LfoTooltip},
                                                     {"TremoloScaleLabel", &TremoloScaleLabel},
                                                     {"TremoloScaleTooltip", &TremoloScaleTooltip},
                                                     {"VibratoScaleLabel", &VibratoScaleLabel},
                                                     {"VibratoScaleTooltip", &VibratoScaleTooltip},
                                                     {"PatchLabel", &PatchLabel},
                                                     {"PatchTooltip", &PatchTooltip},
                                                     {"AttackRateLabel", &AttackRateLabel},
                                                     {"AttackRateTooltip", &AttackRateTooltip},
                                                     {"DecayRateLabel", &DecayRateLabel},
                                                     {"DecayRateTooltip", &DecayRateTooltip},
                                                     {"SustainRateLabel", &SustainRateLabel},
                                                     {"SustainRateTooltip", &SustainRateTooltip},
                                                     {"SustainedLabel", &SustainedLabel},
                                                     {"SustainedTooltip", &SustainedTooltip},
                                                     {"SustainLevelLabel", &SustainLevelLabel},
                                                     {"SustainLevelTooltip", &SustainLevelTooltip},
                                                     {"ReleaseRateLabel", &ReleaseRateLabel},
                                                     {"ReleaseRateTooltip", &ReleaseRateTooltip},
                                                     {"FreqRatioLabel", &FreqRatioLabel},
                                                     {"FreqRatioTooltip", &FreqRatioTooltip},
                                                     {"DetuneLabel", &DetuneLabel},
                                                     {"DetuneTooltip", &DetuneTooltip},
                                                     {"LevelLabel", &LevelLabel},
                                                     {"LevelTooltip", &LevelTooltip},
                                                     {"TremoloLabel", &TremoloLabel},
                                                     {"TremoloTooltip", &TremoloTooltip},
                                                     {"VibratoLabel", &VibratoLabel},
                                                     {"VibratoTooltip", &VibratoTooltip},
                                                     {"FeedbackLabel", &FeedbackLabel},
                                                     {"FeedbackTooltip", &FeedbackTooltip},
                                                     {"SsgEnvelopeLabel", &SsgEnvelopeLabel},
                                                     {"SsgEnvelopeTooltip", &SsgEnvelopeTooltip},
                                                     {"KeyScaleRateLabel", &KeyScaleRateLabel},
                                                     {"KeyScaleRateTooltip", &KeyScaleRateTooltip},
                                                     {"KeyScaleLevelLabel", &KeyScaleLevelLabel},
                                                     {"KeyScaleLevelTooltip", &KeyScaleLevelTooltip},
                                                     {"RectifiedLabel", &RectifiedLabel},
                                                     {"RectifiedTooltip", &RectifiedTooltip},
                                                     {"WaveformLabel", &WaveformLabel},
                                                     {"WaveformTooltip", &WaveformTooltip},
                                                     {"OperatorLabel", &OperatorLabel}}};

// Adds no parameters itself; it only hands the set id to the base.
YMFMGeneratorParameters::YMFMGeneratorParameters(int32_t setId) : YMGeneratorParameters(setId) {}

// Destroys the formatters held by Keep, so the parameters that point to them must not format
// values after this set is gone.
YMFMGeneratorParameters::~YMFMGeneratorParameters() = default;

// Operators count from 0 in code and from 1 on screen: `op` 0 is formatted as operator 1.
std::string YMFMGeneratorParameters::OperatorTabName(int32_t op)
{
    return OperatorLabel.Format(op + 1);
}

// The level register counts attenuation in steps of 0.75 dB, so 0 is the loudest: level 8 gives 8
// * -0.75 = -6 dB, and 63 gives -47.25 dB.
std::string YMFMGeneratorParameters::LevelText(int32_t value)
{
    // Adding 0 keeps level 0 from showing as "-0 dB".
    return std::to_string(value) + " (" + text::FormatNumber(double(value) * -0.75 + 0.0) + " dB)";
}

// Shows the register value together with the frequency factor found for it in Multipliers, since
// the two need not be equal.
std::string YMFMGeneratorParameters::MultiplierText(int32_t value)
{
    if (!InTable(value, Multipliers.size()))
        return std::to_string(value);
    return std::to_string(value) + " (" + text::FormatNumber(Multipliers[size_t(value)]) + "x)";
}

// The detune register is a sign and a magnitude, not a plain signed number: bits 0 and 1 hold the
// steps and bit 2 makes them negative. So 2 shows as "2 (2)" and 6, which is 4 + 2, as "6 (-2)".
std::string YMFMGeneratorParameters::DetuneText(int32_t value)
{
    const int32_t steps = value & 3;
    // Both 0 and 4 end here, because a sign without steps detunes nothing.
    if (steps == 0)
        return OffLabel.Value();
    return std::to_string(value) + " (" + std::to_string((value & 4) ? -steps : steps) + ")";
}

// Pairs the register value with its entry in FeedbackModulations, which is already text and needs
// no number formatting.
std::string YMFMGeneratorParameters::FeedbackText(int32_t value)
{
    if (!InTable(value, FeedbackModulations.size()))
        return std::to_string(value);
    return std::to_string(value) + " (" + FeedbackModulations[size_t(value)] + ")";
}

// The depth table comes from the caller because it differs between kinds. An out-of-range value
// gives the bare number.
std::string YMFMGeneratorParameters::TremoloDepthText(int32_t value, std::span<const float> decibels)
{
    if (!InTable(value, decibels.size()))
        return std::to_string(value);
    // The table entry decides what counts as off, not the register value. The exact comparison is
    // fine here because the entry is read straight from the table and never computed.
    if (decibels[size_t(value)] == 0.0f)
        return OffLabel.Value();
    return std::to_string(value) + " (" + text::FormatNumber(decibels[size_t(value)], "F1") + " dB)";
}

// Works like TremoloDepthText, with depths in semitones and another number format.
std::string YMFMGeneratorParameters::VibratoDepthText(int32_t value, std::span<const float> semitones)
{
    if (!InTable(value, semitones.size()))
        return std::to_string(value);
    if (semitones[size_t(value)] == 0.0f)
        return OffLabel.Value();
    return std::to_string(value) + " (" + text::FormatNumber(semitones[size_t(value)], "G") + " Semitones)";
}

// Takes ownership of a formatter and returns the plain pointer that SetFormatter wants. The object
// sits on the heap, so the pointer stays valid when formatters_ grows, and it lives as long as
// this set. Only formatters that capture a table need this; those without state are function-local
// statics shared by all sets.
const StringFormatter* YMFMGeneratorParameters::Keep(std::unique_ptr<StringFormatter> formatter)
{
    formatters_.push_back(std::move(formatter));
    return formatters_.back().get();
}

// Common start of the integer parameters. The returned reference is to the stored entry, which the
// caller goes on to configure. `min` and `max` bound the parameter only; the generator clamps
// separately to its RegisterRanges, so the two should agree.
ParameterInfo& YMFMGeneratorParameters::AddYMInteger(int32_t id, const std::string& tab, int32_t column,
                                                     const LocalizedString& label, int32_t defaultValue, int32_t min,
                                                     int32_t max)
{
    auto& info = AddInteger(id, label, defaultValue, min, max);
    info.SetTabName(tab);
    info.SetColumn(column);
    return info;
}

ParameterInfo& YMFMGeneratorParameters::AddYMBoolean(int32_t id, const std::string& tab, int32_t column,
                                                     const LocalizedString& label, bool defaultValue)
{
    // The constructor takes plain text, so the label is resolved to its current string at this
    // point.
    auto& info = Add(std::make_unique<ParameterInfo>(id, label.Value(), defaultValue));
    info.SetTabName(tab);
    info.SetColumn(column);
    return info;
}

// Adds an entry that stores nothing: it has an empty name, a dummy 0 as value and no getter or
// setter. It exists to reserve a place in the tab for the custom control named here.
void YMFMGeneratorParameters::AddAlgorithmControlParameter(const std::string& tab, int32_t column)
{
    auto& info = Add(std::make_unique<ParameterInfo>(AlgorithmControl, std::string(), int32_t(0)));
    info.SetTabName(tab);
    info.SetColumn(column);
    info.SetCustomControl("FMAlgorithmControl");
}

void YMFMGeneratorParameters::AddAlgorithmParameter(const std::string& tab, int32_t column)
{
    // The fixed maximum of 0 is only a placeholder, replaced by the delegate below.
    auto& info = AddYMInteger(Algorithm, tab, column, AlgorithmLabel, 0, 0, 0);
    // The range is the kind's table, which only a generator knows.
    info.SetMaxValue([](IParameterProvider* p) {
        // The highest index is one less than the table size, so a table of 8 algorithms gives 7.
        // Without a generator to ask, the maximum falls back to 0, which keeps the null provider
        // away from AsYM.
        return p ? float(int32_t(AsYM(p).Algorithms().size()) - 1) : 0.0f;
    });
    info.SetLocalizedTooltip(AlgorithmTooltip.Value());
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_ALGORITHM));
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(AsYM(p).AlgorithmIndex()); });
    // Changing the algorithm goes through Store, so unlike feedback it does not raise
    // InstrumentRegisterEdited.
    info.SetSetter([](IParameterProvider* p, ParameterValue v) { AsYM(p).SetAlgorithmIndex(v.Integer()); });
}

// Three positions only, -1, 0 and 1, with 0 as the default; there are no steps between them.
void YMFMGeneratorParameters::AddYMHardPanParameter(const std::string& tab, int32_t column)
{
    auto& info = AddYMInteger(HardPan, tab, column, PanLabel, 0, -1, 1);
    info.SetFormatter(&StringFormatters::PercentFormatter);
    info.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_PAN));
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(AsYM(p).YMHardPan()); });
    info.SetSetter([](IParameterProvider* p, ParameterValue v) { AsYM(p).SetYMHardPan(v.Integer()); });
}

// `max` should be the last index of `decibels`; a higher value would show as a number without its
// depth.
void YMFMGeneratorParameters::AddTremoloScaleParameter(const std::string& tab, int32_t column, int32_t max,
                                                       std::span<const float> decibels, bool lfoAlwaysOn)
{
    auto& info = AddYMInteger(TremoloScale, tab, column, TremoloScaleLabel, 0, 0, max);
    info.SetLocalizedTooltip(TremoloScaleTooltip.Value());
    // The lambda copies the span, which is only a view, so the table behind it must outlive this
    // set. The formatter differs per table, which is why it is kept by the set and not made
    // static.
    info.SetFormatter(Keep(std::make_unique<IntegerFormatterLambda>(
        [decibels](int value) { return TremoloDepthText(value, decibels); })));
    EditableWhileLfoOn(info, lfoAlwaysOn);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_AMS));
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(AsYM(p).TremoloScale()); });
    info.SetSetter([](IParameterProvider* p, ParameterValue v) { AsYM(p).SetTremoloScale(v.Integer()); });
}

// Same construction as the tremolo scale, including the demand that the `semitones` table outlive
// the set and cover every value up to `max`.
void YMFMGeneratorParameters::AddVibratoScaleParameter(const std::string& tab, int32_t column, int32_t max,
                                                       std::span<const float> semitones, bool lfoAlwaysOn)
{
    auto& info = AddYMInteger(VibratoScale, tab, column, VibratoScaleLabel, 0, 0, max);
    info.SetLocalizedTooltip(VibratoScaleTooltip.Value());
    info.SetFormatter(Keep(std::make_unique<IntegerFormatterLambda>(
        [semitones](int value) { return VibratoDepthText(value, semitones); })));
    EditableWhileLfoOn(info, lfoAlwaysOn);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_PMS));
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(AsYM(p).VibratoScale()); });
    info.SetSetter([](IParameterProvider* p, ParameterValue v) { AsYM(p).SetVibratoScale(v.Integer()); });
}

// Reserves the place of an operator's envelope display, in the same way as the algorithm control.
// The entry has no getter or setter of its own; the array index tells the control which operator
// it belongs to.
void YMFMGeneratorParameters::AddOperatorEnvelopeControlParameter(const std::string& tab, int32_t column, int32_t op)
{
    // `op` selects the id from a per-operator table here and in the methods below, so it must be a
    // valid index of those tables as well as of the generator's arrays.
    auto& info = Add(std::make_unique<ParameterInfo>(EnvelopeControl[size_t(op)], std::string(), int32_t(0)));
    info.SetTabName(tab);
    info.SetColumn(column);
    info.SetArrayIndex(op);
    info.SetCustomControl("YMFMEnvelopeControl");
}

// The default is `max`, the fastest attack. The limit is passed in because the width of the
// register varies: the OPL ranges stop at 15, so a larger `max` there would offer values that the
// setter cuts back to 15.
void YMFMGeneratorParameters::AddOperatorAttackRateParameter(const std::string& tab, int32_t column, int32_t op,
                                                             int32_t max)
{
    auto& info = AddYMInteger(AttackRate[size_t(op)], tab, column, AttackRateLabel, max, 0, max);
    info.SetArrayIndex(op);
    info.SetLocalizedTooltip(AttackRateTooltip.Value());
    info.SetFlags(ParameterFlags::HideInProjectExplorer);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_OP_ATTACK_RATE));
    info.SetGetter(OperatorGetter<&YMFMGenerator::GetOpAttackRate>(op));
    info.SetSetter(OperatorSetter<&YMFMGenerator::SetOpAttackRate>(op));
}

// Defaults to 0, the slowest setting, in contrast to the attack rate. `max` has to match the
// kind's decayRate range for the same reason as there.
void YMFMGeneratorParameters::AddOperatorDecayRateParameter(const std::string& tab, int32_t column, int32_t op,
                                                            int32_t max)
{
    auto& info = AddYMInteger(DecayRate[size_t(op)], tab, column, DecayRateLabel, 0, 0, max);
    info.SetArrayIndex(op);
    info.SetLocalizedTooltip(DecayRateTooltip.Value());
    info.SetFlags(ParameterFlags::HideInProjectExplorer);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_OP_DECAY_RATE));
    info.SetGetter(OperatorGetter<&YMFMGenerator::GetOpDecayRate>(op));
    info.SetSetter(OperatorSetter<&YMFMGenerator::SetOpDecayRate>(op));
}

// For chips where the sustain rate is a true rate from 0 to 31. On the OPL ranges the register is
// only 0 or 1, so every setting above 1 would be stored as 1; those kinds need
// AddOperatorSustainedParameter.
void YMFMGeneratorParameters::AddOperatorSustainRateParameter(const std::string& tab, int32_t column, int32_t op)
{
    auto& info = AddYMInteger(SustainRate[size_t(op)], tab, column, SustainRateLabel, 0, 0, 31);
    info.SetArrayIndex(op);
    info.SetLocalizedTooltip(SustainRateTooltip.Value());
    info.SetFlags(ParameterFlags::HideInProjectExplorer);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_OP_SUSTAIN_RATE));
    info.SetGetter(OperatorGetter<&YMFMGenerator::GetOpSustainRate>(op));
    info.SetSetter(OperatorSetter<&YMFMGenerator::SetOpSustainRate>(op));
}

// The on/off form of the sustain rate, for kinds whose register only chooses whether the envelope
// holds at its sustain level until release. It uses the same id and native parameter as
// AddOperatorSustainRateParameter, so an operator gets one or the other, not both.
void YMFMGeneratorParameters::AddOperatorSustainedParameter(const std::string& tab, int32_t column, int32_t op)
{
    auto& info = AddYMBoolean(SustainRate[size_t(op)], tab, column, SustainedLabel, true);
    info.SetArrayIndex(op);
    info.SetLocalizedTooltip(SustainedTooltip.Value());
    info.SetFlags(ParameterFlags::HideInProjectExplorer);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_OP_SUSTAIN_RATE));
    MakeIntegerSwitch<&YMFMGenerator::GetOpSustainRate, &YMFMGenerator::SetOpSustainRate>(info, op);
}

// The range is fixed at four bits, 0 to 15, which matches the OPL ranges; the default is the top
// value.
void YMFMGeneratorParameters::AddOperatorSustainLevelParameter(const std::string& tab, int32_t column, int32_t op)
{
    auto& info = AddYMInteger(SustainLevel[size_t(op)], tab, column, SustainLevelLabel, 15, 0, 15);
    info.SetArrayIndex(op);
    info.SetLocalizedTooltip(SustainLevelTooltip.Value());
    info.SetFlags(ParameterFlags::HideInProjectExplorer);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_OP_SUSTAIN_LEVEL));
    info.SetGetter(OperatorGetter<&YMFMGenerator::GetOpSustainLevel>(op));
    info.SetSetter(OperatorSetter<&YMFMGenerator::SetOpSustainLevel>(op));
}

// Also fixed at 0 to 15, with the fastest release as default, so a new voice does not ring on
// after its note.
void YMFMGeneratorParameters::AddOperatorReleaseRateParameter(const std::string& tab, int32_t column, int32_t op)
{
    auto& info = AddYMInteger(ReleaseRate[size_t(op)], tab, column, ReleaseRateLabel, 15, 0, 15);
    info.SetArrayIndex(op);
    info.SetLocalizedTooltip(ReleaseRateTooltip.Value());
    info.SetFlags(ParameterFlags::HideInProjectExplorer);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_OP_RELEASE_RATE));
    info.SetGetter(OperatorGetter<&YMFMGenerator::GetOpReleaseRate>(op));
    info.SetSetter(OperatorSetter<&YMFMGenerator::SetOpReleaseRate>(op));
}

void YMFMGeneratorParameters::AddOperatorLevelParameter(const std::string& tab, int32_t column, int32_t op,
                                                        int32_t max)
{
    // LevelText depends on nothing but the value, so one formatter, built on the first call,
    // serves every operator and every set. Being static, it also outlives the parameters that
    // point to it.
    static const IntegerFormatterLambda formatter([](int value) { return LevelText(value); });
    // The default 0 is full volume, since the register attenuates. `max` is passed in because the
    // depth of the register depends on the kind; for OPL it is 63.
    auto& info = AddYMInteger(Level[size_t(op)], tab, column, LevelLabel, 0, 0, max);
    info.SetArrayIndex(op);
    info.SetLocalizedTooltip(LevelTooltip.Value());
    info.SetFormatter(&formatter);
    info.SetFlags(LevelFlags);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_OP_LEVEL));
    info.SetGetter(OperatorGetter<&YMFMGenerator::GetOpLevel>(op));
    info.SetSetter(OperatorSetter<&YMFMGenerator::SetOpLevel>(op));
}

// The default is register value 1, not 0, because 0 is a setting of its own with its own entry in
// the multiplier table.
void YMFMGeneratorParameters::AddOperatorFrequencyRatioParameter(const std::string& tab, int32_t column, int32_t op)
{
    static const IntegerFormatterLambda formatter([](int value) { return MultiplierText(value); });
    auto& info = AddYMInteger(FreqRatio[size_t(op)], tab, column, FreqRatioLabel, 1, 0, 15);
    info.SetArrayIndex(op);
    info.SetLocalizedTooltip(FreqRatioTooltip.Value());
    info.SetFormatter(&formatter);
    info.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_OP_FREQ_RATIO));
    info.SetGetter(OperatorGetter<&YMFMGenerator::GetOpFrequencyRatio>(op));
    info.SetSetter(OperatorSetter<&YMFMGenerator::SetOpFrequencyRatio>(op));
}

// Offers all eight register values, though 0 and 4 both read as off. The value is stored in its
// sign-and-magnitude form; only DetuneText decodes it.
void YMFMGeneratorParameters::AddOperatorDetuneParameter(const std::string& tab, int32_t column, int32_t op)
{
    static const IntegerFormatterLambda formatter([](int value) { return DetuneText(value); });
    auto& info = AddYMInteger(Detune[size_t(op)], tab, column, DetuneLabel, 0, 0, 7);
    info.SetArrayIndex(op);
    info.SetLocalizedTooltip(DetuneTooltip.Value());
    info.SetFormatter(&formatter);
    info.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_OP_DETUNE));
    info.SetGetter(OperatorGetter<&YMFMGenerator::GetOpDetune>(op));
    info.SetSetter(OperatorSetter<&YMFMGenerator::SetOpDetune>(op));
}

// The flag makes the operator follow the LFO's tremolo, so it is locked while the LFO is off
// unless `lfoAlwaysOn` is set. Locking leaves the stored flag as it was.
void YMFMGeneratorParameters::AddOperatorTremoloParameter(const std::string& tab, int32_t column, int32_t op,
                                                          bool lfoAlwaysOn)
{
    auto& info = AddYMBoolean(Tremolo[size_t(op)], tab, column, TremoloLabel, false);
    info.SetArrayIndex(op);
    info.SetLocalizedTooltip(TremoloTooltip.Value());
    EditableWhileLfoOn(info, lfoAlwaysOn);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_OP_AM));
    info.SetGetter(OperatorFlagGetter<&YMFMGenerator::GetOpTremolo>(op));
    info.SetSetter(OperatorFlagSetter<&YMFMGenerator::SetOpTremolo>(op));
}

// The vibrato counterpart, with the same lock on the LFO state.
void YMFMGeneratorParameters::AddOperatorVibratoParameter(const std::string& tab, int32_t column, int32_t op,
                                                          bool lfoAlwaysOn)
{
    auto& info = AddYMBoolean(Vibrato[size_t(op)], tab, column, VibratoLabel, false);
    info.SetArrayIndex(op);
    info.SetLocalizedTooltip(VibratoTooltip.Value());
    EditableWhileLfoOn(info, lfoAlwaysOn);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_OP_PM));
    info.SetGetter(OperatorFlagGetter<&YMFMGenerator::GetOpVibrato>(op));
    info.SetSetter(OperatorFlagSetter<&YMFMGenerator::SetOpVibrato>(op));
}

// Feedback belongs to the whole voice, so no array index is set. The unnamed last argument is
// ignored: the range is 0 to 7 whatever the caller passes.
void YMFMGeneratorParameters::AddFeedbackParameter(const std::string& tab, int32_t column, int32_t)
{
    static const IntegerFormatterLambda formatter([](int value) { return FeedbackText(value); });
    auto& info = AddYMInteger(Feedback, tab, column, FeedbackLabel, 0, 0, 7);
    info.SetLocalizedTooltip(FeedbackTooltip.Value());
    info.SetFormatter(&formatter);
    info.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_FEEDBACK));
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(AsYM(p).Feedback()); });
    // SetFeedback goes through EditVoice, so on a kind with this register the edit also calls
    // InstrumentRegisterEdited, as the operator setters do, except for the waveform.
    info.SetSetter([](IParameterProvider* p, ParameterValue v) { AsYM(p).SetFeedback(v.Integer()); });
}

// For kinds with a two-bit register, 0 to 3. Where the range is only {0, 1}, as on OPL, the toggle
// below is the fitting form.
void YMFMGeneratorParameters::AddOperatorKeyScaleRateParameter(const std::string& tab, int32_t column, int32_t op)
{
    auto& info = AddYMInteger(KeyScaleRate[size_t(op)], tab, column, KeyScaleRateLabel, 0, 0, 3);
    info.SetArrayIndex(op);
    info.SetLocalizedTooltip(KeyScaleRateTooltip.Value());
    info.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_OP_KEY_SCALE_RATE));
    info.SetGetter(OperatorGetter<&YMFMGenerator::GetOpKeyScaleRate>(op));
    info.SetSetter(OperatorSetter<&YMFMGenerator::SetOpKeyScaleRate>(op));
}

// Shares its id, label and native parameter with the 0 to 3 version, so only one of the two may be
// added for an operator. The switch still stores an integer, 1 or 0, in keyScaleRates_.
void YMFMGeneratorParameters::AddOperatorKeyScaleRateToggleParameter(const std::string& tab, int32_t column,
                                                                     int32_t op)
{
    auto& info = AddYMBoolean(KeyScaleRate[size_t(op)], tab, column, KeyScaleRateLabel, false);
    info.SetArrayIndex(op);
    info.SetLocalizedTooltip(KeyScaleRateTooltip.Value());
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_OP_KEY_SCALE_RATE));
    MakeIntegerSwitch<&YMFMGenerator::GetOpKeyScaleRate, &YMFMGenerator::SetOpKeyScaleRate>(info, op);
}

// No formatter is set, so the raw register value is shown. It is a different register from the key
// scale rate and has no switch form.
void YMFMGeneratorParameters::AddOperatorKeyScaleLevelParameter(const std::string& tab, int32_t column, int32_t op)
{
    auto& info = AddYMInteger(KeyScaleLevel[size_t(op)], tab, column, KeyScaleLevelLabel, 0, 0, 3);
    info.SetArrayIndex(op);
    info.SetLocalizedTooltip(KeyScaleLevelTooltip.Value());
    info.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_OP_KEY_SCALE_LEVEL));
    info.SetGetter(OperatorGetter<&YMFMGenerator::GetOpKeyScaleLevel>(op));
    info.SetSetter(OperatorSetter<&YMFMGenerator::SetOpKeyScaleLevel>(op));
}

// A true flag in the generator, so it uses the flag delegates and not MakeIntegerSwitch. A kind
// without the register ignores the setter, and the switch would then have no effect.
void YMFMGeneratorParameters::AddOperatorRectifiedParameter(const std::string& tab, int32_t column, int32_t op)
{
    auto& info = AddYMBoolean(Rectified[size_t(op)], tab, column, RectifiedLabel, false);
    info.SetArrayIndex(op);
    info.SetLocalizedTooltip(RectifiedTooltip.Value());
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_OP_RECTIFIED));
    info.SetGetter(OperatorFlagGetter<&YMFMGenerator::GetOpRectified>(op));
    info.SetSetter(OperatorFlagSetter<&YMFMGenerator::SetOpRectified>(op));
}

void YMFMGeneratorParameters::AddOperatorSsgEnvelopeParameter(const std::string& tab, int32_t column, int32_t op)
{
    // Nine settings, 0 to 8, chosen by name from a list. The number is stored without any
    // translation, so the order of SsgEnvelopeList has to follow the values the generator expects.
    auto& info = AddYMInteger(SsgEnvelope[size_t(op)], tab, column, SsgEnvelopeLabel, 0, 0, 8);
    info.SetArrayIndex(op);
    info.SetLocalizedTooltip(SsgEnvelopeTooltip.Value());
    info.SetListItems([](IParameterProvider*) {
        const auto& list = SsgEnvelopeList();
        // Copies the shared list, because the delegate returns a vector of its own on each call.
        return std::vector<std::string>(list.begin(), list.end());
    });
    info.SetFlags(ParameterFlags::NoListContextMenu);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_OP_SSG_ENVELOPE));
    info.SetGetter(OperatorGetter<&YMFMGenerator::GetOpSsgEnvelope>(op));
    info.SetSetter(OperatorSetter<&YMFMGenerator::SetOpSsgEnvelope>(op));
}

// The names always come from Opl2Waveforms, whatever `max` is, so `max` must not go past the last
// name in that table.
void YMFMGeneratorParameters::AddOperatorWaveformParameter(const std::string& tab, int32_t column, int32_t op,
                                                           int32_t max)
{
    auto& info = AddYMInteger(Waveform[size_t(op)], tab, column, WaveformLabel, 0, 0, max);
    info.SetArrayIndex(op);
    info.SetLocalizedTooltip(WaveformTooltip.Value());
    info.SetListItems([](IParameterProvider*) { return ListOf(Opl2Waveforms); });
    info.SetFlags(ParameterFlags::NoListContextMenu);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_OP_WAVEFORM));
    info.SetGetter(OperatorGetter<&YMFMGenerator::GetOpWaveform>(op));
    // SetOpWaveform is the one operator setter that uses StoreOp directly. A new waveform
    // therefore does not raise InstrumentRegisterEdited, since built-in instruments do not define
    // it.
    info.SetSetter(OperatorSetter<&YMFMGenerator::SetOpWaveform>(op));
}

} // namespace ostra
