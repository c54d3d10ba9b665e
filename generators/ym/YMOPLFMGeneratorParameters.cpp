/*
 * Builds the parameter table of an OPL voice in its constructor: the general tab, then one tab for
 * each operator, then the pitch, output and note entries. The layout supplies what differs between
 * kinds, and Build comes after the last adder.
 */
#include "generators/ym/YMOPLFMGeneratorParameters.h"

#include "model/instruments/BlipBufferSettings.h"

namespace ostra {

YMOPLFMGeneratorParameters::YMOPLFMGeneratorParameters(int32_t setId, const Layout& layout)
    : YMFMGeneratorParameters(setId)
{
    const std::string& general = GeneralTabLabel.Value();
    AddAlgorithmControlParameter(general, -1);
    AddAlgorithmParameter(general, layout.algorithmColumn);
    if (layout.hardPan)
        AddYMHardPanParameter(general, 0);
    // The OPL depths are always in effect: the chip has no LFO switch.
    AddTremoloScaleParameter(general, layout.depthsColumn, 1, TremoloFrequencies, true);
    // The maximum is 1 because the depth table holds two values, for settings 0 and 1.
    AddVibratoScaleParameter(general, layout.depthsColumn, 1, VibratoSemitones, true);
    // At most MaxOperators, the length of the identifier arrays that op indexes.
    for (int32_t op = 0; op < layout.numOperators; ++op)
        AddOperatorParameters(op, layout.maxWaveform);
    AddPitchOutputAndNoteParameters(BlipBufferSettings::DefaultTrebleAtt, BlipBufferSettings::DefaultTrebleFreq,
                                    BlipBufferSettings::DefaultBassFreq, false);
    Build();
}

void YMOPLFMGeneratorParameters::AddOperatorParameters(int32_t op, int32_t maxWaveform)
{
    const std::string tab = OperatorTabName(op);
    AddOperatorEnvelopeControlParameter(tab, -1, op);
    AddOperatorAttackRateParameter(tab, 0, op, 15);
    AddOperatorDecayRateParameter(tab, 0, op, 15);
    AddOperatorSustainedParameter(tab, 0, op);
    AddOperatorSustainLevelParameter(tab, 0, op);
    AddOperatorReleaseRateParameter(tab, 0, op);
    AddOperatorLevelParameter(tab, 0, op, 63);
    AddOperatorFrequencyRatioParameter(tab, 0, op);
    AddOperatorKeyScaleRateToggleParameter(tab, 0, op);
    AddOperatorKeyScaleLevelParameter(tab, 0, op);
    AddOperatorWaveformParameter(tab, 1, op, maxWaveform);
    AddOperatorTremoloParameter(tab, 1, op, true);
    AddOperatorVibratoParameter(tab, 1, op, true);
    // Feedback has a single identifier, not one for each operator, so it is added once, on the
    // first operator's tab.
    if (op == 0)
        AddFeedbackParameter(tab, 0);
}

} // namespace ostra
