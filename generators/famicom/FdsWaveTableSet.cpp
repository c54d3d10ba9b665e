/*
 * Gives a newly created FDS wave set its first table and supplies the one parameter set that its
 * instances share.
 */
#include "generators/famicom/FdsWaveTableSet.h"

#include "model/samples/WaveTableSetParameters.h"

namespace ostra {

FdsWaveTableSet::FdsWaveTableSet(ostra::Generator* generator, int32_t id) : WaveTableSet(generator, id)
{
    CreateFirstTable();
}

WaveTableSetParameters& FdsWaveTableSet::StaticParameters()
{
    using F = WaveTableSetParametersFlags;
    // Built on the first call. AllowResize is left out because the wave size is fixed at 64.
    static WaveTableSetParameters parameters(SetId.hash, 64, F::AllowSynth | F::AllowMultipleWaves);
    return parameters;
}

ParameterSet& FdsWaveTableSet::Parameters() const
{
    return StaticParameters();
}

} // namespace ostra
