/*
 * Lays out the OPN2 voice's parameters: channel-wide controls first, then one tab per operator,
 * then pitch, output and note entries, with Build last. The LFO entry pairs its index with a
 * formatter that adds the rate in Hz, and its getter and setter go to the YMFMGenerator behind the
 * provider.
 */
#include "generators/ym/YM2612FMGeneratorParameters.h"

#include "ostracore/binding/OstraCore.h"
#include "generators/ym/YMFMGenerator.h"
#include "model/instruments/BlipBufferSettings.h"
#include "model/instruments/GeneratorType.h"
#include "platform/formatters/IntegerFormatterLambda.h"
#include "platform/text/NumberFormat.h"

namespace ostra {

YM2612FMGeneratorParameters::YM2612FMGeneratorParameters() : YMFMGeneratorParameters(GeneratorType::YM2612FM)
{
    const std::string& general = GeneralTabLabel.Value();
    AddAlgorithmControlParameter(general, -1);
    AddAlgorithmParameter(general, 0);
    AddYMHardPanParameter(general, 1);
    // The maxima 3 and 7 are the last indices of the four-entry and eight-entry depth tables
    // passed with them, so each pair must change together.
    AddTremoloScaleParameter(general, 0, 3, TremoloFrequencies, false);
    AddVibratoScaleParameter(general, 0, 7, VibratoSemitones, false);
    AddLfoParameter(general, 1);
    for (int32_t op = 0; op < 4; ++op)
        AddOperatorParameters(op);
    AddPitchOutputAndNoteParameters(BlipBufferSettings::DefaultTrebleAtt, BlipBufferSettings::DefaultTrebleFreq,
                                    BlipBufferSettings::DefaultBassFreq, false);
    Build();
}

void YM2612FMGeneratorParameters::AddOperatorParameters(int32_t op)
{
    const std::string tab = OperatorTabName(op);
    AddOperatorEnvelopeControlParameter(tab, -1, op);
    AddOperatorAttackRateParameter(tab, 0, op, 31);
    AddOperatorDecayRateParameter(tab, 0, op, 31);
    AddOperatorSustainRateParameter(tab, 0, op);
    AddOperatorSustainLevelParameter(tab, 0, op);
    AddOperatorReleaseRateParameter(tab, 0, op);
    AddOperatorLevelParameter(tab, 0, op, 127);
    AddOperatorFrequencyRatioParameter(tab, 0, op);
    AddOperatorDetuneParameter(tab, 0, op);
    AddOperatorKeyScaleRateParameter(tab, 0, op);
    AddOperatorSsgEnvelopeParameter(tab, 1, op);
    AddOperatorTremoloParameter(tab, 1, op, false);
    // Only operator 1 has feedback in the algorithm tables, so the control appears in its tab
    // alone.
    if (op == 0)
        AddFeedbackParameter(tab, 1);
}

std::string YM2612FMGeneratorParameters::LfoText(int32_t value)
{
    // Tested before the cast to size_t, which would turn -1 into a huge index and have it shown as
    // a bare number.
    if (value < 0)
        return OffLabel.Value();
    // An index past the table, 8 or more, is shown without a rate, whereas 3 is followed by 6.11
    // Hz.
    if (size_t(value) >= LfoFrequencies.size())
        return std::to_string(value);
    return std::to_string(value) + " (" + text::FormatNumber(LfoFrequencies[size_t(value)], "F2") + " Hz)";
}

void YM2612FMGeneratorParameters::AddLfoParameter(const std::string& tab, int32_t column)
{
    // Static so that the address handed to the parameter outlives this call.
    static const IntegerFormatterLambda formatter([](int value) { return LfoText(value); });
    auto& info = AddYMInteger(Lfo, tab, column, LfoLabel, 0, -1, 7);
    info.SetLocalizedTooltip(LfoTooltip.Value());
    info.SetFormatter(&formatter);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YMFM_LFO));
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(static_cast<YMFMGenerator*>(p)->Lfo()); });
    info.SetSetter([](IParameterProvider* p, ParameterValue v) {
        static_cast<YMFMGenerator*>(p)->SetLfo(v.Integer());
    });
}

} // namespace ostra
