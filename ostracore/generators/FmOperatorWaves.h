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
#include <emmintrin.h>
#include <xmmintrin.h>

namespace oc {

inline constexpr int kOperatorWaveSize = 4096;
// One extra entry holds the value at the end of the period, for interpolation.
using OperatorWave = std::array<float, kOperatorWaveSize + 1>;

// Per table entry, its value and the step to the next entry scaled to one
// unit of the phase's fraction bits: the interpolation then needs one
// product where the fraction would need two, which shortens an operator's
// feedback path. Scaling by a power of two is exact, so the samples stay
// the same. Held side by side, a look-up reads both from one place (one
// cache line, one load for four lanes' pair each).
struct OperatorWaveStep {
    float value, slope;
};
using OperatorWaveSteps = std::array<OperatorWaveStep, kOperatorWaveSize>;
inline constexpr int kOperatorWaveFractionBits = 32 - 12;

inline constexpr int kOperatorWavePresets = 6; // 0 sine .. 5 |sine| twice as fast then 0
inline constexpr int kCustomCurvePreset = 6;
inline constexpr int kMaxCustomCurveFloats = 2048;

const OperatorWave& PresetOperatorWave(int preset);
const OperatorWaveSteps& PresetOperatorSteps(int preset);

// The steps of a table.
void StepsOf(const OperatorWave& wave, OperatorWaveSteps& steps);

// Fills `out` from a packed curve of at most kMaxCustomCurveFloats floats; a
// malformed curve (or none) gives silence.
void DecodeCustomCurve(const float* packed, OperatorWave& out);

// The value of a packed curve at a phase in 0..1 (0 outside the curve).
float EvaluatePackedCurve(const float* packed, double phase);

// Phase as a fraction of 2^32 per period: the top bits index the table.
inline float LookupOperatorWave(const OperatorWave& wave, uint32_t phase)
{
    constexpr int kFractionBits = kOperatorWaveFractionBits;
    static_assert(kOperatorWaveSize == 1 << (32 - kFractionBits));
    const uint32_t k = phase >> kFractionBits;
    const float frac = static_cast<float>(phase & ((1u << kFractionBits) - 1)) * (1.0f / (1u << kFractionBits));
    const float a = wave[k];
    return a + frac * (wave[k + 1] - a);
}

// The same value from the table's steps.
inline float LookupOperatorWave(const OperatorWaveSteps& steps, uint32_t phase)
{
    constexpr int kFractionBits = kOperatorWaveFractionBits;
    const OperatorWaveStep& step = steps[phase >> kFractionBits];
    return step.value + static_cast<float>(phase & ((1u << kFractionBits) - 1)) * step.slope;
}

// Asks for the cache line of the entry a phase looks up, ahead of the look-up.
inline void PrefetchOperatorWave(const OperatorWaveSteps& steps, uint32_t phase)
{
    __builtin_prefetch(&steps[phase >> kOperatorWaveFractionBits]);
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
inline PhaseQuad WrappedPhaseUnitsOfAnyOffset(OperatorQuad units)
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

// The same, in fewer steps for offsets below 2^54 units, which is every
// offset of a modulator below a million times full scale. Adding and taking
// away 1.5 * 2^55 rounds an offset to a whole multiple of 2^32 (the sum's
// spacing); what is left lies within +-2^31 and is exact, a whole number
// wherever a multiple was taken out, and the 32-bit cut of it has the low
// bits of the offset's own cut (+2^31 cuts to the top bit alone, which is
// -2^31 modulo 2^32). Only for offsets known to lie below 2^54.
inline PhaseQuad WrappedNearPhaseUnits(OperatorQuad units)
{
    constexpr float kRounder = 54043195528445952.0f; // 1.5 * 2^55
    const OperatorQuad multiple = (units + kRounder) - kRounder;
    // The processor's truncation, whose answer for +2^31 (the top bit) is
    // defined; a plain conversion of it is not.
    return reinterpret_cast<PhaseQuad>(_mm_cvttps_epi32(reinterpret_cast<__m128>(units - multiple)));
}

// WrappedPhaseUnitsOfAnyOffset for any offset, through the shorter form
// when every lane is below 2^54.
inline PhaseQuad WrappedPhaseUnits(OperatorQuad units)
{
    using Ints = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));
    const Ints signCleared = reinterpret_cast<Ints>(units) & 0x7FFFFFFF;
    const Ints near = reinterpret_cast<OperatorQuad>(signCleared) < 18014398509481984.0f; // 2^54
    if (__builtin_expect(_mm_movemask_ps(reinterpret_cast<__m128>(near)) != 0xF, 0))
        return WrappedPhaseUnitsOfAnyOffset(units);
    return WrappedNearPhaseUnits(units);
}

// LookupOperatorWave at four phases; each lane's sums are those of one.
// Each lane's pair is one 8-byte load; two unpacks and two moves turn the
// four pairs into the four values and the four slopes.
inline OperatorQuad LookupOperatorWave(const OperatorWaveSteps& steps, PhaseQuad phase)
{
    using Ints = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));
    constexpr int kFractionBits = kOperatorWaveFractionBits;
    const PhaseQuad k = phase >> kFractionBits;
    const Ints fraction = reinterpret_cast<Ints>(phase & ((1u << kFractionBits) - 1));
    auto pair = [&steps](uint32_t index) {
        return _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(&steps[index])));
    };
    const __m128 low = _mm_unpacklo_ps(pair(k[0]), pair(k[1]));  // value 0, value 1, slope 0, slope 1
    const __m128 high = _mm_unpacklo_ps(pair(k[2]), pair(k[3])); // the same of lanes 2 and 3
    const auto a = reinterpret_cast<OperatorQuad>(_mm_movelh_ps(low, high));
    const auto slope = reinterpret_cast<OperatorQuad>(_mm_movehl_ps(high, low));
    return a + __builtin_convertvector(fraction, OperatorQuad) * slope;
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
