#pragma once
// The filter sections of the filter and equalizer effects, shared with the
// frequency-response plots so that what is drawn is what is heard.
#include <array>

#include "dsp/Biquad.h"

namespace oc {

enum class FilterKind { None = 0, Lowpass = 1, Highpass = 2, Bandpass = 3, Notch = 4 };

struct FilterSettings {
    int type = static_cast<int>(FilterKind::Lowpass);
    float frequency = 2000.0f;
    float q = 1.0f;
};

struct EqualizerBand {
    float gain;
    float frequency;
    float q;
};

struct EqualizerSettings {
    EqualizerBand bass{1.0f, 100.0f, 1.0f};
    EqualizerBand mid{1.0f, 1000.0f, 1.0f};
    EqualizerBand treble{1.0f, 10000.0f, 1.0f};
};

BiquadCoefficients FilterCoefficients(const FilterSettings& settings, float sampleRate);
// Low shelf, peaking band, high shelf, applied in that order.
std::array<BiquadCoefficients, 3> EqualizerCoefficients(const EqualizerSettings& settings, float sampleRate);

} // namespace oc
