#pragma once
// The parameter table of the PCM sampler.
#include "model/instruments/GeneratorParameters.h"

namespace ostra {

class PcmGeneratorParameters : public GeneratorParameters {
public:
    PcmGeneratorParameters();

    static constexpr HashName FilterMode{"FilterMode"};
    static constexpr HashName FilterFreq{"FilterFreq"};
    static constexpr HashName FilterQ{"FilterQ"};

    static inline LocalizedString FilterModeLabel, FilterModeTooltip, FilterFreqLabel, FilterFreqTooltip,
        FilterQLabel, FilterQTooltip;
    static const LocalizedTexts Texts;
};

} // namespace ostra
