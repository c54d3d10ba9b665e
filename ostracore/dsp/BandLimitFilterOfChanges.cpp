#include "dsp/BandLimitFilterOfChanges.h"

#include <cmath>

#include "dsp/ProcessorVariants.h"

namespace oc {

namespace {

using Quad = float __attribute__((vector_size(4 * sizeof(float))));
using QuadIndex = int __attribute__((vector_size(4 * sizeof(int))));

// The coefficients that run y[n] = a y[n-1] + v[n] four samples at a time.
struct QuadRecursion {
    Quad a1, a2, powers;

    explicit QuadRecursion(float a)
        : a1(Quad{a, a, a, a}), a2(Quad{a * a, a * a, a * a, a * a}),
          powers(Quad{a, a * a, a * a * a, a * a * a * a})
    {
    }
    // Four outputs from four inputs and the output before them (in every
    // lane): each lane first takes in the lane before it, then the one two
    // before (a prefix sum in two shifts), then the carried output.
    Quad Run(Quad v, Quad prior) const
    {
        const Quad zero = {};
        v += a1 * __builtin_shuffle(zero, v, QuadIndex{0, 4, 5, 6});
        v += a2 * __builtin_shuffle(zero, v, QuadIndex{0, 1, 4, 5});
        return v + powers * prior;
    }
};

Quad Last(Quad v) { return __builtin_shuffle(v, QuadIndex{3, 3, 3, 3}); }

Quad Splat(float x) { return Quad{x, x, x, x}; }

// Flushing tiny values keeps silence from decaying into denormals.
float Flushed(float x) { return (x < 1e-20f && x > -1e-20f) ? 0.0f : x; }

} // namespace

void BandLimitFilterOfChanges::Configure(const BandLimitSettings& s, float sampleRate)
{
    // The same coefficients as BandLimitFilter, computed the same way.
    constexpr float kTwoPi = 6.28318530718f;
    trebleOn_ = s.trebleFrequency > 0.0f && s.trebleFrequency < sampleRate * 0.5f;
    if (trebleOn_) {
        const float coef = 1.0f - std::exp(-kTwoPi * s.trebleFrequency / sampleRate);
        keep_ = 1.0f - coef;
        take_ = coef;
        dry_ = s.trebleAttenuation;
        wet_ = 1.0f - s.trebleAttenuation;
    }
    pole_ = s.highPassFrequency > 0.0f ? std::exp(-kTwoPi * s.highPassFrequency / sampleRate) : 0.0f;
}

template <bool kTreble>
inline __attribute__((always_inline)) void BandLimitFilterOfChanges::ProcessWith(const float* changes, float* out, int n)
{
    const QuadRecursion shelf(keep_), bass(pole_);
    const Quad take = Splat(take_), wet = Splat(wet_), dry = Splat(dry_);
    Quad low = Splat(low_), y = Splat(out_);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Quad u;
        __builtin_memcpy(&u, changes + i, sizeof u);
        if constexpr (kTreble) {
            low = shelf.Run(take * u, low);
            u = wet * low + dry * u;
            low = Last(low);
        }
        y = bass.Run(u, y);
        __builtin_memcpy(out + i, &y, sizeof y);
        y = Last(y);
    }
    float lowLevel = low[0], last = y[0];
    for (; i < n; ++i) {
        float u = changes[i];
        if constexpr (kTreble) {
            lowLevel = keep_ * lowLevel + take_ * u;
            u = wet_ * lowLevel + dry_ * u;
        }
        last = pole_ * last + u;
        out[i] = last;
    }
    low_ = Flushed(lowLevel);
    out_ = Flushed(last);
}

// Built for AVX2 too where the processor has it: the same four-wide sums
// in fewer instructions.
OC_PROCESSOR_VARIANTS
void BandLimitFilterOfChanges::Process(const float* changes, float* out, int n)
{
    trebleOn_ ? ProcessWith<true>(changes, out, n) : ProcessWith<false>(changes, out, n);
}

} // namespace oc
