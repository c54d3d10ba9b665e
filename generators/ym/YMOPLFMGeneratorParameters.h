#pragma once
// The parameter table of the OPL voices (YM3812, YMF262): the OPL modulation
// depths, sustained envelopes, key-scale toggles and waveforms. The kinds
// differ in operator count, waveforms, hard pan and column placement.
#include <array>
#include <cstdint>

#include "generators/ym/YMFMGeneratorParameters.h"

namespace ostra {

class YMOPLFMGeneratorParameters : public YMFMGeneratorParameters {
public:
    // Amplitude-modulation depth in dB for each depth setting.
    static constexpr std::array<float, 2> TremoloFrequencies{1.0f, 4.8f};
    // Pitch-modulation depth in semitones for each depth setting.
    static constexpr std::array<float, 2> VibratoSemitones{0.07f, 0.14f};

protected:
    struct Layout {
        int32_t numOperators;
        int32_t maxWaveform;
        bool hardPan;
        int32_t algorithmColumn;
        int32_t depthsColumn;
    };

    YMOPLFMGeneratorParameters(int32_t setId, const Layout& layout);

private:
    void AddOperatorParameters(int32_t op, int32_t maxWaveform);
};

} // namespace ostra
