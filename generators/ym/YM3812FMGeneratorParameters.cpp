/*
 * Passes the shared OPL table the settings of a two-operator voice: waveforms up to 3, no hard
 * pan, the algorithm in column 1, the depths in column 0.
 */
#include "generators/ym/YM3812FMGeneratorParameters.h"

#include "model/instruments/GeneratorType.h"

namespace ostra {

YM3812FMGeneratorParameters::YM3812FMGeneratorParameters()
    : YMOPLFMGeneratorParameters(GeneratorType::YM3812FM,
                                 {.numOperators = 2,
                                  .maxWaveform = 3,
                                  .hardPan = false,
                                  .algorithmColumn = 1,
                                  .depthsColumn = 0})
{
}

} // namespace ostra
