/*
 * Creates a set with its first table in place and describes it through one parameter object that
 * all sets of this kind share.
 */
#include "model/samples/GenericWaveTableSet.h"

#include "model/samples/WaveTableSetParameters.h"

namespace ostra {

GenericWaveTableSet::GenericWaveTableSet(ostra::Generator* generator, int32_t id) : WaveTableSet(generator, id)
{
    CreateFirstTable();
}

WaveTableSetParameters& GenericWaveTableSet::StaticParameters()
{
    using F = WaveTableSetParametersFlags;
    // Built on the first call and reused afterwards, so changes made through the returned
    // reference reach all sets.
    static WaveTableSetParameters parameters(SetId.hash, 32,
                                             F::AllowResize | F::AllowSynth | F::AllowMultipleWaves |
                                                 F::AllowCustomBitDepth);
    return parameters;
}

ParameterSet& GenericWaveTableSet::Parameters() const
{
    return StaticParameters();
}

} // namespace ostra
