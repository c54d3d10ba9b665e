/*
 * Passes the shared OPL table the settings of a four-operator voice: waveforms up to 7, a hard
 * pan, the algorithm in column 0, the depths in column 1.
 */
#include "generators/ym/YMF262FMGeneratorParameters.h"

#include "model/instruments/GeneratorType.h"

namespace ostra {

YMF262FMGeneratorParameters::YMF262FMGeneratorParameters()
    : YMOPLFMGeneratorParameters(GeneratorType::YMF262FM,
                                 {.numOperators = 4,
                                  .maxWaveform = 7,
                                  .hardPan = true,
                                  .algorithmColumn = 0,
                                  .depthsColumn = 1})
{
}

} // namespace ostra
