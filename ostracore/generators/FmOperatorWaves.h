#pragma once
// The waveforms an FM operator can play, as tables over one period: the six
// sine-derived presets, and custom curves decoded from their packed form
// (a signed vertex count, then x, y, shape exponent and inverse segment
// width per vertex; a negative count means smooth-step segments, a negative
// width a straight segment).
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// Four samples side by side: float lanes and phase lanes (2^32 per period).
using OperatorQuad = float __attribute__((vector_size(4 * sizeof(float))));
using PhaseQuad = uint32_t __attribute__((vector_size(4 * sizeof(uint32_t))));

// Phase offsets in phase units to whole units modulo 2^32, lane by lane: the
// low 32 bits of each offset cut to a 64-bit integer towards zero, as the
// one-sample path takes them. Offsets the 64-bit cut cannot hold (NaN, 2^63
// and beyond) give 0, as that cut does on this machine. Below 2^31 the
// 32-bit cut is the answer; from there on an offset is a whole number, and
// what remains after taking out whole multiples of 2^32 is exact in float.
inline PhaseQuad WrappedPhaseUnits(OperatorQuad units)
{
    using Ints = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));
    constexpr float kWrap = 4294967296.0f;
    const Ints signCleared = reinterpret_cast<Ints>(units) & 0x7FFFFFFF;
    const OperatorQuad magnitude = reinterpret_cast<OperatorQuad>(signCleared);
    const Ints small = magnitude < 2147483648.0f;
    const Ints representable = magnitude < 9223372036854775808.0f;
    const Ints direct = __builtin_convertvector(units, Ints);
    const OperatorQuad periods = units * (1.0f / kWrap);
    const OperatorQuad cut = __builtin_convertvector(__builtin_convertvector(periods, Ints), OperatorQuad);
    // The comparison's all-ones lanes convert to -1: the floor of the periods.
    const OperatorQuad floor = cut + __builtin_convertvector(cut > periods, OperatorQuad);
    const OperatorQuad rest = units - floor * kWrap;
    const Ints wrapped = __builtin_convertvector(rest - 2147483648.0f, Ints) ^ static_cast<int32_t>(0x80000000u);
    return reinterpret_cast<PhaseQuad>((direct & small) | (wrapped & ~small & representable));
}

// LookupOperatorWave at four phases; each lane's sums are those of one.
inline OperatorQuad LookupOperatorWave(const OperatorWave& wave, PhaseQuad phase)
{
    using Ints = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));
    constexpr int kFractionBits = 32 - 12;
    const PhaseQuad k = phase >> kFractionBits;
    const Ints fraction = reinterpret_cast<Ints>(phase & ((1u << kFractionBits) - 1));
    const OperatorQuad frac = __builtin_convertvector(fraction, OperatorQuad) * (1.0f / (1u << kFractionBits));
    // Each lane's two neighbouring entries in one load, then sorted into
    // the four first and the four second entries.
    using Pair = float __attribute__((vector_size(2 * sizeof(float))));
    Pair p[4];
    for (int l = 0; l < 4; ++l)
        std::memcpy(&p[l], wave.data() + k[l], sizeof(Pair));
    using Lanes = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));
    const OperatorQuad low = __builtin_shufflevector(p[0], p[1], 0, 1, 2, 3);
    const OperatorQuad high = __builtin_shufflevector(p[2], p[3], 0, 1, 2, 3);
    const OperatorQuad a = __builtin_shuffle(low, high, Lanes{0, 2, 4, 6});
    const OperatorQuad b = __builtin_shuffle(low, high, Lanes{1, 3, 5, 7});
    return a + frac * (b - a);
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
