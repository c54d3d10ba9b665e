#include "generators/ym/YMF262FMGeneratorParameters.h"

#include "model/BlipBufferSettings.h"
#include "model/GeneratorType.h"

namespace ostra {

YMF262FMGeneratorParameters::YMF262FMGeneratorParameters() : YMFMGeneratorParameters(GeneratorType::YMF262FM)
{
    const std::string& general = GeneralTabLabel.Value();
    AddAlgorithmControlParameter(general, -1);
    AddAlgorithmParameter(general, 0);
    AddYMHardPanParameter(general, 0);
    // The OPL depths are always in effect: the chip has no LFO switch.
    AddTremoloScaleParameter(general, 1, 1, TremoloFrequencies, true);
    AddVibratoScaleParameter(general, 1, 1, VibratoSemitones, true);
    for (int32_t op = 0; op < 4; ++op)
        AddOperatorParameters(op);
    AddPitchParameters();
    AddBlipBufferTrebleParameters(BlipBufferSettings::DefaultTrebleAtt, BlipBufferSettings::DefaultTrebleFreq);
    AddBlipBufferBassParameter(BlipBufferSettings::DefaultBassFreq, 0);
    AddBlipBufferCooldownParameter(false, 1);
    AddBlendParameters();
    AddPerNoteVelocityParameter(1.0f);
    AddPerNoteTuneParameter();
    AddPerNoteAfterTouchParameter();
    AddPerNoteGeneratorGroupParameter();
    Build();
}

void YMF262FMGeneratorParameters::AddOperatorParameters(int32_t op)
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
    AddOperatorWaveformParameter(tab, 1, op, 7);
    AddOperatorTremoloParameter(tab, 1, op, true);
    AddOperatorVibratoParameter(tab, 1, op, true);
    if (op == 0)
        AddFeedbackParameter(tab, 0);
}

} // namespace ostra
