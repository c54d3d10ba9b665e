#pragma once
// The waveforms an FM operator can play, as tables over one period: the six
// sine-derived presets, and custom curves decoded from their packed form
// (a signed vertex count, then x, y, shape exponent and inverse segment
// width per vertex; a negative count means smooth-step segments, a negative
// width a straight segment).
#include <array>
#include <cmath>
#include <cstdint>

namespace oc {

inline constexpr int kOperatorWaveSize = 4096;
// One extra entry holds the value at the end of the period, for interpolation.
using OperatorWave = std::array<float, kOperatorWaveSize + 1>;

inline constexpr int kOperatorWavePresets = 6; // 0 sine .. 5 |sine| twice as fast then 0
inline constexpr int kCustomCurvePreset = 6;
inline constexpr int kMaxCustomCurveFloats = 2048;

const OperatorWave& PresetOperatorWave(int preset);

// Fills `out` from a packed curve of at most kMaxCustomCurveFloats floats; a
// malformed curve (or none) gives silence.
void DecodeCustomCurve(const float* packed, OperatorWave& out);

// The value of a packed curve at a phase in 0..1 (0 outside the curve).
float EvaluatePackedCurve(const float* packed, double phase);

// Phase as a fraction of 2^32 per period: the top bits index the table.
inline float LookupOperatorWave(const OperatorWave& wave, uint32_t phase)
{
    constexpr int kFractionBits = 32 - 12;
    static_assert(kOperatorWaveSize == 1 << 12);
    const uint32_t k = phase >> kFractionBits;
    const float frac = static_cast<float>(phase & ((1u << kFractionBits) - 1)) * (1.0f / (1u << kFractionBits));
    const float a = wave[k];
    return a + frac * (wave[k + 1] - a);
}

inline float LookupOperatorWave(const OperatorWave& wave, double phase)
{
    phase -= std::floor(phase);
    const double position = phase * kOperatorWaveSize;
    const int k = static_cast<int>(position);
    const float frac = static_cast<float>(position - k);
    const float a = wave[static_cast<size_t>(k)];
    return a + frac * (wave[static_cast<size_t>(k) + 1] - a);
}

} // namespace oc
