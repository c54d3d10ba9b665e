#pragma once
// The parameter table of the four-operator OPN2 voice, with its LFO rates
// and modulation depth tables.
#include <array>

#include "generators/ym/YMFMGeneratorParameters.h"

namespace ostra {

class YM2612FMGeneratorParameters : public YMFMGeneratorParameters {
public:
    // LFO rate in Hz for each rate index.
    static constexpr std::array<float, 8> LfoFrequencies{3.82f, 5.33f, 5.77f, 6.11f, 6.6f, 9.23f, 46.11f, 69.22f};
    // Amplitude-modulation depth in dB for each AMS value.
    static constexpr std::array<float, 4> TremoloFrequencies{0.0f, 1.4f, 5.9f, 11.8f};
    // Pitch-modulation depth in semitones for each PMS value.
    static constexpr std::array<float, 8> VibratoSemitones{0.0f, 0.034f, 0.067f, 0.1f, 0.14f, 0.2f, 0.4f, 0.8f};

    YM2612FMGeneratorParameters();

    // Off below 0, else the index and its rate.
    static std::string LfoText(int32_t value);

private:
    void AddLfoParameter(const std::string& tab, int32_t column);
    void AddOperatorParameters(int32_t op);
};

} // namespace ostra
