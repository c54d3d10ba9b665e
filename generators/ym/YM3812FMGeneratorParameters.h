#pragma once
// The parameter table of the YM3812 voice, with the OPL modulation depths.
#include <array>

#include "generators/ym/YMFMGeneratorParameters.h"

namespace ostra {

class YM3812FMGeneratorParameters : public YMFMGeneratorParameters {
public:
    // Amplitude-modulation depth in dB for each depth setting.
    static constexpr std::array<float, 2> TremoloFrequencies{1.0f, 4.8f};
    // Pitch-modulation depth in semitones for each depth setting.
    static constexpr std::array<float, 2> VibratoSemitones{0.07f, 0.14f};

    YM3812FMGeneratorParameters();

private:
    void AddOperatorParameters(int32_t op);
};

} // namespace ostra
