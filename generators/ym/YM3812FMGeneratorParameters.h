#pragma once
// The parameter table of the YM3812 voice: two operators, four waveforms.
#include "generators/ym/YMOPLFMGeneratorParameters.h"

namespace ostra {

class YM3812FMGeneratorParameters : public YMOPLFMGeneratorParameters {
public:
    YM3812FMGeneratorParameters();
};

} // namespace ostra
