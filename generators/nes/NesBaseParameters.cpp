#include "generators/nes/NesBaseParameters.h"

#include "generators/nes/NesGeneratorBase.h"

namespace ostra {

const ScaledVolumeFormatter NesBaseParameters::NesVolumeFormatter(15);

void NesBaseParameters::AddNesEnvelopeParameter(const LocalizedString& tab, int32_t column)
{
    AddEnvelopeParameter(tab, column, 1.0f / 15.0f, &NesVolumeFormatter);
}

void NesBaseParameters::AddNesVolumeParameter(const LocalizedString& tab, int32_t column)
{
    AddVolumeParameter(tab, column, 1.0f / 15.0f, &NesVolumeFormatter);
}

void NesBaseParameters::AddNesBandLimitingParameters()
{
    AddBlipBufferTrebleParameters(NesGeneratorBase::DefaultBlipTrebleAtt, NesGeneratorBase::DefaultBlipTrebleFreq);
    AddBlipBufferBassParameter(NesGeneratorBase::DefaultBlipBassFreq, 0);
    AddBlipBufferCooldownParameter(true, 1);
}

void NesBaseParameters::AddNesPerNoteParameters()
{
    AddBlendParameters();
    AddPerNoteVelocityParameter(1.0f);
    AddPerNoteTuneParameter();
    AddPerNoteAfterTouchParameter();
    AddPerNoteGeneratorGroupParameter();
}

} // namespace ostra
