/*
 * Wraps the shared row builders with the chip's volume scale and band-limiting defaults, so that
 * each voice's parameter set only chooses a tab and column.
 */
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
    // These constants also initialise NesGeneratorBase's settings, so rows and generator agree
    // unless a kind passes its own treble attenuation.
    AddBandLimitingParameters(NesGeneratorBase::DefaultBlipTrebleAtt, NesGeneratorBase::DefaultBlipTrebleFreq,
                              NesGeneratorBase::DefaultBlipBassFreq, true);
}

} // namespace ostra
