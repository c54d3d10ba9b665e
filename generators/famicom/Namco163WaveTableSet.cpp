/*
 * Gives a newly created Namco 163 wave set its first table and supplies the one parameter set that
 * its instances share.
 */
#include "generators/famicom/Namco163WaveTableSet.h"

#include "model/samples/WaveTableSetParameters.h"

namespace ostra {

Namco163WaveTableSet::Namco163WaveTableSet(ostra::Generator* generator, int32_t id) : WaveTableSet(generator, id)
{
    CreateFirstTable();
}

WaveTableSetParameters& Namco163WaveTableSet::StaticParameters()
{
    using F = WaveTableSetParametersFlags;
    // AllowResize is set because a wave may have 4 to 240 values; 16 matches DefaultSize.
    static WaveTableSetParameters parameters(SetId.hash, 16, F::AllowResize | F::AllowSynth | F::AllowMultipleWaves);
    return parameters;
}

ParameterSet& Namco163WaveTableSet::Parameters() const
{
    return StaticParameters();
}

} // namespace ostra
