#include "generators/gameboy/GameBoyWaveTableSet.h"

#include "model/samples/WaveTableSetParameters.h"

namespace ostra {

GameBoyWaveTableSet::GameBoyWaveTableSet(ostra::Generator* generator, int32_t id) : WaveTableSet(generator, id)
{
    CreateFirstTable();
}

WaveTableSetParameters& GameBoyWaveTableSet::StaticParameters()
{
    // The wave RAM has one fixed size and one wave, so the set offers only
    // the preset and the sample source of its table.
    static WaveTableSetParameters parameters(SetId.hash, 32, WaveTableSetParametersFlags::None);
    return parameters;
}

ParameterSet& GameBoyWaveTableSet::Parameters() const
{
    return StaticParameters();
}

} // namespace ostra
