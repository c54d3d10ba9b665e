/*
 * Turns filter and equalizer settings into biquad coefficients, first limiting or replacing values
 * unfit for the recipes. Each Q passes through SafeQ and each frequency a recipe receives through
 * SafeFrequency; the equalizer's gains also pass through SafeGain. Nothing here keeps state, so a
 * caller must ask again after changing a setting.
 */
#include "effects/EffectCoefficients.h"

#include <algorithm>
#include <cmath>

namespace oc {

namespace {

constexpr float kLowestQ = 0.25f;
constexpr float kHighestQ = 8.0f;
constexpr float kHighestGain = 4.0f;

float SafeQ(float q)
{
    // The finite test comes first because std::clamp does not catch NaN. A Q of 20 becomes 8, but
    // NaN or infinity becomes 1.
    return std::isfinite(q) ? std::clamp(q, kLowestQ, kHighestQ) : 1.0f;
}

float SafeGain(float gain)
{
    return std::isfinite(gain) ? std::clamp(gain, 0.0f, kHighestGain) : 1.0f;
}

// The biquad recipes clamp the frequency themselves; only NaN needs a value.
float SafeFrequency(float frequency, float fallback)
{
    return std::isnan(frequency) ? fallback : frequency;
}

} // namespace

BiquadCoefficients FilterCoefficients(const FilterSettings& s, float sampleRate)
{
    return BiquadCoefficients::ForFilterType(s.type, SafeFrequency(s.frequency, 2000.0f), SafeQ(s.q), sampleRate);
}

namespace {

using BandRecipe = BiquadCoefficients (*)(float frequency, float q, float gain, float sampleRate);

// A band at unity is left out exactly rather than approximated in rounding.
BiquadCoefficients Band(BandRecipe recipe, const EqualizerBand& band, float fallbackFrequency, float sampleRate)
{
    float gain = SafeGain(band.gain);
    // A NaN or infinite gain also ends here, since SafeGain has turned it into exactly 1.
    if (gain == 1.0f)
        return BiquadCoefficients::PassThrough();
    return recipe(SafeFrequency(band.frequency, fallbackFrequency), SafeQ(band.q), gain, sampleRate);
}

} // namespace

std::array<BiquadCoefficients, 3> EqualizerCoefficients(const EqualizerSettings& s, float sampleRate)
{
    return {
        Band(BiquadCoefficients::LowShelf, s.bass, 100.0f, sampleRate),
        Band(BiquadCoefficients::Peaking, s.mid, 1000.0f, sampleRate),
        Band(BiquadCoefficients::HighShelf, s.treble, 10000.0f, sampleRate),
    };
}

} // namespace oc
