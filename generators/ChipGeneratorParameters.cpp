/*
 * Composes the closing rows of a chip kind's parameter set from the base class's helpers, with the
 * larger method built on the two smaller ones so that kinds using it share one row order.
 */
#include "generators/ChipGeneratorParameters.h"

namespace ostra {

void ChipGeneratorParameters::AddBandLimitingParameters(float trebleAtt, float trebleFreq, float bassFreq,
                                                        bool cooldown)
{
    AddBlipBufferTrebleParameters(trebleAtt, trebleFreq);
    AddBlipBufferBassParameter(bassFreq, 0);
    AddBlipBufferCooldownParameter(cooldown, 1);
}

void ChipGeneratorParameters::AddBlendAndPerNoteParameters()
{
    AddBlendParameters();
    AddPerNoteVelocityParameter(1.0f);
    AddPerNoteTuneParameter();
    AddPerNoteAfterTouchParameter();
    AddPerNoteGeneratorGroupParameter();
}

// A kind that needs other rows between these groups can call the smaller methods itself.
void ChipGeneratorParameters::AddPitchOutputAndNoteParameters(float trebleAtt, float trebleFreq, float bassFreq,
                                                              bool cooldown)
{
    AddPitchParameters();
    AddBandLimitingParameters(trebleAtt, trebleFreq, bassFreq, cooldown);
    AddBlendAndPerNoteParameters();
}

} // namespace ostra
