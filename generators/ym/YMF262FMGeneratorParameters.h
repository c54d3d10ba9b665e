#pragma once
// The parameter table of the YMF262 voice: four operators, eight waveforms and a
// hard pan.
#include "generators/ym/YMOPLFMGeneratorParameters.h"

namespace ostra {

class YMF262FMGeneratorParameters : public YMOPLFMGeneratorParameters {
public:
    YMF262FMGeneratorParameters();
};

} // namespace ostra
