/*
 * Builds the parameter set through which an FM voice is shown, edited and tied to the sound core.
 * The constructor adds the voice parameters, then one tab of parameters per operator, then pitch,
 * filter, blend and per-note parameters, and calls Build() at the end. The set holds no generator
 * values: each getter and setter receives a provider, casts it to FMGenerator and uses that
 * generator's accessors. One set can therefore serve all generators with the same operator count.
 */
#include "generators/fm/FMGeneratorParameters.h"

#include <string>
#include <vector>

#include "ostracore/binding/OstraCore.h"
#include "generators/fm/FMAlgorithms.h"
#include "generators/fm/FMClipMode.h"
#include "generators/fm/FMGenerator.h"
#include "platform/formatters/FloatFormatter.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

namespace {

// The cast is unchecked and the result dereferenced, so the provider must be a non-null
// FMGenerator.
FMGenerator& AsFM(IParameterProvider* provider)
{
    return *static_cast<FMGenerator*>(provider);
}

// Feedback is shown in units of pi, in the general number format.
const FloatFormatter FeedbackFormatter(-1, "\u03C0");

// For the operator's ADSR envelope; the mandatory flag goes with CreateDefaults(), which makes one
// for every operator.
constexpr ParameterFlags OperatorEnvelopeFlags =
    ParameterFlags::AllowAdsrEnvelope | ParameterFlags::EnvelopeMandatory | ParameterFlags::EnvelopeStyleVolume |
    ParameterFlags::EnvelopeAlwaysPinned | ParameterFlags::EnvelopeHideWhenPinned |
    ParameterFlags::EnvelopeHighFrequency;
// For the curve envelope, also one per operator, but without the pinning and high-frequency flags.
constexpr ParameterFlags OperatorCurveFlags = ParameterFlags::AllowCurveEnvelope |
                                              ParameterFlags::EnvelopeMandatory | ParameterFlags::EnvelopeNoState |
                                              ParameterFlags::EnvelopeFamilyFM;

// The list position is the stored mode, so the names must stay in the order of the FMClipMode
// constants. The texts are read again at each call.
std::vector<std::string> ClipModeItems(IParameterProvider*)
{
    std::vector<std::string> items;
    for (const auto& name : FMClipMode::LocalizedNames)
        items.push_back(name.Value());
    return items;
}

} // namespace

const LocalizedTexts FMGeneratorParameters::Texts{"FMGeneratorParameters",
                                                  {{"AlgorithmLabel", &AlgorithmLabel},
                                                   {"AlgorithmTooltip", &AlgorithmTooltip},
                                                   {"LowPassLabel", &LowPassLabel},
                                                   {"LowPassTooltip", &LowPassTooltip},
                                                   {"HighPassLabel", &HighPassLabel},
                                                   {"HighPassTooltip", &HighPassTooltip},
                                                   {"LfoFrequencyLabel", &LfoFrequencyLabel},
                                                   {"LfoFrequencyTooltip", &LfoFrequencyTooltip},
                                                   {"ClipModeLabel", &ClipModeLabel},
                                                   {"ClipModeTooltip", &ClipModeTooltip},
                                                   {"CurveLabel", &CurveLabel},
                                                   {"CurveTooltip", &CurveTooltip},
                                                   {"OperatorLabel", &OperatorLabel},
                                                   {"EnvelopeOPLabel", &EnvelopeOPLabel},
                                                   {"EnvelopeOPTooltip", &EnvelopeOPTooltip},
                                                   {"OctaveLabel", &OctaveLabel},
                                                   {"OctaveTooltip", &OctaveTooltip},
                                                   {"SemitoneLabel", &SemitoneLabel},
                                                   {"SemitoneTooltip", &SemitoneTooltip},
                                                   {"CentLabel", &CentLabel},
                                                   {"CentTooltip", &CentTooltip},
                                                   {"FeedbackLabel", &FeedbackLabel},
                                                   {"FeedbackTooltip", &FeedbackTooltip},
                                                   {"LevelLabel", &LevelLabel},
                                                   {"LevelTooltip", &LevelTooltip},
                                                   {"TremoloLabel", &TremoloLabel},
                                                   {"TremoloTooltip", &TremoloTooltip},
                                                   {"VibratoLabel", &VibratoLabel},
                                                   {"VibratoTooltip", &VibratoTooltip}}};

// The count must be 2, 3 or 4, since GetAlgorithms() returns null for others and the algorithm
// range below dereferences it. It must also fit the per-operator name arrays indexed by op.
FMGeneratorParameters::FMGeneratorParameters(int32_t setId, int32_t numOperators)
    : GeneratorParameters(setId), numOperators_(numOperators)
{
    AddVoiceParameters();
    for (int32_t op = 0; op < numOperators_; ++op)
        AddOperatorParameters(op);
    AddPitchParameters();
    AddFilterParameters();
    AddBlendParameters();
    AddPerNoteParameters(true, 1.0f);
    Build();
}

void FMGeneratorParameters::AddVoiceParameters()
{
    // Has no getter or setter of its own; it gives the custom algorithm control a place next to
    // the index parameter.
    auto& control = Add(std::make_unique<ParameterInfo>(AlgorithmControl, std::string(), int32_t(0)));
    Place(control, GeneralTabLabel, 0);
    control.SetLocalizedTooltip(AlgorithmTooltip.Value());
    control.SetCustomControl("FMAlgorithmControl");

    // The maximum of 0 is only a start value, replaced by the function set below.
    auto& algorithm = AddInteger(Algorithm, AlgorithmLabel, 0, 0, 0);
    Place(algorithm, GeneralTabLabel, 1);
    algorithm.SetLocalizedTooltip(AlgorithmTooltip.Value());
    algorithm.SetFormatter(&StringFormatters::FloatFormatter0);
    // The range is that of the asking generator's own table.
    const int32_t numOperators = numOperators_;
    // Captures a copy of the count, not this, so the function does not depend on the set's
    // address.
    algorithm.SetMaxValue([numOperators](IParameterProvider* p) {
        // Without a generator to ask, the fixed table for the operator count gives the range
        // instead.
        const size_t count = p ? AsFM(p).Algorithms().size() : FMAlgorithms::GetAlgorithms(numOperators)->size();
        // Indices start at 0, so the 12 four-operator algorithms give a maximum of 11 and the
        // two-operator ones 1.
        return float(count) - 1.0f;
    });
    algorithm.SetGetter([](IParameterProvider* p) { return ParameterValue(AsFM(p).AlgorithmIndex()); });
    algorithm.SetSetter(
        [](IParameterProvider* p, ParameterValue v) { AsFM(p).SetAlgorithmIndex(v.Integer()); });

    AddVolumeParameter(GeneralTabLabel, 1, 0.1f);
    AddPanParameter(GeneralTabLabel, 0, false);

    // The range is the one passed to the clamp in SetLfoFrequency(); widen both together or the
    // setter cuts the value back.
    auto& lfo = AddFloat(LfoFrequency, LfoFrequencyLabel, 6.0f, 0.0f, 100.0f);
    Place(lfo, GeneralTabLabel, 1);
    lfo.SetLocalizedTooltip(LfoFrequencyTooltip.Value());
    lfo.SetFormatter(&StringFormatters::FrequencyFormatter);
    lfo.SetNativeParameter(int32_t(OstraCore::PARAM_FM_LFO_FREQ));
    lfo.SetGetter([](IParameterProvider* p) { return ParameterValue(AsFM(p).LfoFrequency()); });
    lfo.SetSetter([](IParameterProvider* p, ParameterValue v) { AsFM(p).SetLfoFrequency(v.Float()); });

    auto& clip = AddInteger(ClipMode, ClipModeLabel, FMClipMode::EachCarrier, 0, FMClipMode::Count - 1);
    Place(clip, GeneralTabLabel, 0);
    clip.SetLocalizedTooltip(ClipModeTooltip.Value());
    clip.SetFormatter(&StringFormatters::FloatFormatter0);
    clip.SetNativeParameter(int32_t(OstraCore::PARAM_FM_CLIP_MODE));
    clip.SetListItems(ClipModeItems);
    clip.SetGetter([](IParameterProvider* p) { return ParameterValue(AsFM(p).ClipMode()); });
    clip.SetSetter([](IParameterProvider* p, ParameterValue v) { AsFM(p).SetClipMode(v.Integer()); });

    // Only OP1 has a feedback parameter.
    auto& feedback = AddFloat(Feedback[0], FeedbackLabel, 0.0f, 0.0f, 4.0f);
    Place(feedback, GeneralTabLabel, 1);
    // The native feedback parameter is per operator; index 0 directs it to OP1.
    feedback.SetArrayIndex(0);
    feedback.SetLocalizedTooltip(FeedbackTooltip.Value());
    feedback.SetFormatter(&FeedbackFormatter);
    feedback.SetNativeParameter(int32_t(OstraCore::PARAM_FM_OP_FEEDBACK));
    feedback.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    // Asks the algorithm in use; Algorithm() clamps its index, so a stored index past the table
    // still gives a valid row, whose first entry is OP1.
    feedback.SetEditable([](IParameterProvider* p) { return AsFM(p).Algorithm().at(0).FeedbackAllowed; });
    feedback.SetGetter([](IParameterProvider* p) { return ParameterValue(AsFM(p).GetOpFeeback(0)); });
    feedback.SetSetter([](IParameterProvider* p, ParameterValue v) { AsFM(p).SetOpFeeback(0, v.Float()); });
}

// Each getter and setter here captures op by value, because it runs after this call has ended and
// must still reach its own operator. The operators share the native parameter ids; the array index
// tells them apart.
void FMGeneratorParameters::AddOperatorParameters(int32_t op)
{
    // Tabs are numbered from 1 while op counts from 0, so op 0 gets the tab numbered 1. The text
    // is formatted once here, so the localized strings must be loaded before the set is first
    // requested.
    const std::string tab = OperatorLabel.Format(op + 1);
    // Used instead of Place(), as the tab name is built per operator and the array index must be
    // set too. It can capture by reference because it is only called inside this method.
    const auto place = [&](ParameterInfo& info, int32_t column, const LocalizedString& tooltip) {
        info.SetTabName(tab);
        info.SetColumn(column);
        info.SetArrayIndex(op);
        info.SetLocalizedTooltip(tooltip.Value());
    };

    // Has no getter, setter or native parameter: CreateDefaults() finds it by its name and passes
    // it on to create the operator's envelope.
    auto& envelope = AddFloat(EnvelopeOP[size_t(op)], EnvelopeOPLabel, 1.0f, 0.0f, 1.0f);
    place(envelope, 0, EnvelopeOPTooltip);
    envelope.SetFormatter(&StringFormatters::FloatFormatter3);
    envelope.SetFlags(OperatorEnvelopeFlags);

    auto& level = AddFloat(Level[size_t(op)], LevelLabel, 1.0f, 0.0f, 1.0f);
    place(level, 0, LevelTooltip);
    level.SetFormatter(&StringFormatters::GainFormatter);
    level.SetNativeParameter(int32_t(OstraCore::PARAM_FM_OP_GAIN));
    level.SetFlags(ParameterFlags::AllowAllOverrides);
    level.SetGetter([op](IParameterProvider* p) { return ParameterValue(AsFM(p).GetOpLevel(op)); });
    level.SetSetter([op](IParameterProvider* p, ParameterValue v) { AsFM(p).SetOpLevel(op, v.Float()); });

    // Runs from -1 to 1 around 0 and, like the envelope parameter above, has no getter or setter;
    // CreateDefaults() looks it up by this name.
    auto& curve = AddFloat(Curve[size_t(op)], CurveLabel, 0.0f, -1.0f, 1.0f);
    place(curve, 1, CurveTooltip);
    curve.SetFormatter(&StringFormatters::FloatFormatter3);
    curve.SetFlags(OperatorCurveFlags);

    // SetOpOctave() clamps to the same -4..4, so a range of -5..5 here alone would still store 4
    // for an entered 5.
    auto& octave = AddInteger(Octave[size_t(op)], OctaveLabel, 0, -4, 4);
    place(octave, 0, OctaveTooltip);
    octave.SetFormatter(&StringFormatters::FloatFormatter0);
    octave.SetNativeParameter(int32_t(OstraCore::PARAM_FM_OP_OCTAVE));
    octave.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    octave.SetGetter([op](IParameterProvider* p) { return ParameterValue(AsFM(p).GetOpOctave(op)); });
    octave.SetSetter([op](IParameterProvider* p, ParameterValue v) { AsFM(p).SetOpOctave(op, v.Integer()); });

    // Six semitones each way are enough beside the octave: seven up is octave 1 with semitone -5,
    // as 12 - 5 = 7.
    auto& semitone = AddInteger(Semitone[size_t(op)], SemitoneLabel, 0, -6, 6);
    place(semitone, 1, SemitoneTooltip);
    semitone.SetFormatter(&StringFormatters::FloatFormatter0);
    semitone.SetNativeParameter(int32_t(OstraCore::PARAM_FM_OP_SEMI));
    semitone.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    semitone.SetGetter([op](IParameterProvider* p) { return ParameterValue(AsFM(p).GetOpSemitones(op)); });
    semitone.SetSetter(
        [op](IParameterProvider* p, ParameterValue v) { AsFM(p).SetOpSemitones(op, v.Integer()); });

    // Stored as a fraction of a semitone, so 0.25 means 25 cents; the formatter handles the
    // display.
    auto& cent = AddFloat(Cent[size_t(op)], CentLabel, 0.0f, -1.0f, 1.0f);
    place(cent, 1, CentTooltip);
    cent.SetFormatter(&StringFormatters::CentsFractionFormatter);
    cent.SetNativeParameter(int32_t(OstraCore::PARAM_FM_OP_CENT));
    cent.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    cent.SetGetter([op](IParameterProvider* p) { return ParameterValue(AsFM(p).GetOpCents(op)); });
    cent.SetSetter([op](IParameterProvider* p, ParameterValue v) { AsFM(p).SetOpCents(op, v.Float()); });

    auto& tremolo = AddFloat(Tremolo[size_t(op)], TremoloLabel, 0.0f, 0.0f, 1.0f);
    place(tremolo, 0, TremoloTooltip);
    tremolo.SetFormatter(&StringFormatters::GainFormatter);
    tremolo.SetNativeParameter(int32_t(OstraCore::PARAM_FM_OP_TREMOLO));
    tremolo.SetFlags(ParameterFlags::AllowAllOverrides);
    tremolo.SetGetter([op](IParameterProvider* p) { return ParameterValue(AsFM(p).GetOpTremoloAmount(op)); });
    tremolo.SetSetter(
        [op](IParameterProvider* p, ParameterValue v) { AsFM(p).SetOpTremoloAmount(op, v.Float()); });

    // Stays in 0..1 like tremolo, but is displayed in cents rather than as a gain.
    auto& vibrato = AddFloat(Vibrato[size_t(op)], VibratoLabel, 0.0f, 0.0f, 1.0f);
    place(vibrato, 0, VibratoTooltip);
    vibrato.SetFormatter(&StringFormatters::CentsFormatter);
    vibrato.SetNativeParameter(int32_t(OstraCore::PARAM_FM_OP_VIBRATO));
    vibrato.SetFlags(ParameterFlags::AllowAllOverrides);
    vibrato.SetGetter([op](IParameterProvider* p) { return ParameterValue(AsFM(p).GetOpVibratoAmount(op)); });
    vibrato.SetSetter(
        [op](IParameterProvider* p, ParameterValue v) { AsFM(p).SetOpVibratoAmount(op, v.Float()); });
}

void FMGeneratorParameters::AddFilterParameters()
{
    // 0 is a legal cutoff here, whereas the high pass below starts at 2 Hz; both ranges match the
    // limits in FMGenerator's setters.
    auto& lowPass = AddFloat(LowPass, LowPassLabel, 8000.0f, 0.0f, 24000.0f);
    Place(lowPass, BandlimitTabLabel, 0);
    lowPass.SetLocalizedTooltip(LowPassTooltip.Value());
    lowPass.SetFormatter(&StringFormatters::FrequencyFormatter);
    lowPass.SetNativeParameter(int32_t(OstraCore::PARAM_FM_LOW_PASS_FREQ));
    lowPass.SetGetter([](IParameterProvider* p) { return ParameterValue(AsFM(p).LowPass()); });
    lowPass.SetSetter([](IParameterProvider* p, ParameterValue v) { AsFM(p).SetLowPass(v.Float()); });

    auto& highPass = AddFloat(HighPass, HighPassLabel, 16.0f, 2.0f, 100.0f);
    Place(highPass, BandlimitTabLabel, 1);
    highPass.SetLocalizedTooltip(HighPassTooltip.Value());
    highPass.SetFormatter(&StringFormatters::FrequencyFormatter);
    highPass.SetNativeParameter(int32_t(OstraCore::PARAM_FM_HIGH_PASS_FREQ));
    highPass.SetGetter([](IParameterProvider* p) { return ParameterValue(AsFM(p).HighPass()); });
    highPass.SetSetter([](IParameterProvider* p, ParameterValue v) { AsFM(p).SetHighPass(v.Float()); });
}

} // namespace ostra
