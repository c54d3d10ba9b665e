#pragma once
// A left and a right Biquad run side by side in one vector: the same sums as
// each Biquad's Process, lane by lane, so the samples are the same bit for
// bit, but the two recursions share their instructions and the float
// coefficients are widened to double once per block instead of per sample.
#include <cstring>

#include <immintrin.h>

#include "dsp/Biquad.h"
#include "dsp/StereoBiquadFourFrames.h"

namespace oc {

class StereoBiquad {
public:
    // A frame {left, right}.
    using Floats = float __attribute__((vector_size(2 * sizeof(float))));

    StereoBiquad() = default;
    StereoBiquad(const Biquad& left, const Biquad& right)
        : b0_{left.c_.b0, right.c_.b0}, b1_{left.c_.b1, right.c_.b1}, b2_{left.c_.b2, right.c_.b2},
          a1_{left.c_.a1, right.c_.a1}, a2_{left.c_.a2, right.c_.a2}, z1_{left.z1_, right.z1_},
          z2_{left.z2_, right.z2_}
    {
    }

    // Filters one interleaved frame {left, right} in place, mixed with
    // itself unfiltered: dryGain * dry + wetGain * wet on each side.
    void ProcessFrameMixed(float* frame, float dryGain, float wetGain)
    {
        Floats x;
        std::memcpy(&x, frame, sizeof x);
        const Floats mixed = dryGain * x + wetGain * Process(x);
        std::memcpy(frame, &mixed, sizeof mixed);
    }

    // Filters a run of each side, out of place, each output scaled by
    // `gain` as `gain * Biquad::Process(x)` would be.
    void FilterRunsScaled(const float* left, const float* right, float* leftOut, float* rightOut, int n, float gain)
    {
        for (int i = 0; i < n; ++i) {
            const Floats y = Process(Floats{left[i], right[i]}) * gain;
            leftOut[i] = y[0];
            rightOut[i] = y[1];
        }
    }

    // ProcessFrameMixed over `frames` interleaved frames, four at a time
    // through `fours` (made from this pair's coefficients), the last few one
    // by one. The products of coefficients and inputs are exact, so this
    // is the one-frame filter up to the rounding of the sums in double.
    void ProcessFramesMixedInFours(const StereoBiquadFourFrames& fours, float* stereo, int frames, float dryGain,
                                   float wetGain)
    {
        // The states in locals: stores to the signal cannot then force them
        // back to memory between steps.
        Doubles u = z1_, v = z2_;
        // Counted in whole fours: with `frames` known when built, a bound of
        // i + 4 <= frames draws a spurious loop-overflow warning on the tail.
        const int whole = frames / 4 * 4;
        int i = 0;
        for (; i < whole; i += 4) {
            // Two frames per load and store, whole vectors, so that nothing
            // passes through memory in pieces of another size.
            float* frame = stereo + 2 * i;
            const __m128 first = _mm_loadu_ps(frame), second = _mm_loadu_ps(frame + 4);
            const Doubles x[4] = {WidenLow(first), WidenHigh(first), WidenLow(second), WidenHigh(second)};
            Doubles y[4];
            fours.Step(u, v, x, y);
            _mm_storeu_ps(frame, dryGain * first + wetGain * Joined(y[0], y[1]));
            _mm_storeu_ps(frame + 4, dryGain * second + wetGain * Joined(y[2], y[3]));
        }
        z1_ = u;
        z2_ = v;
        for (; i < frames; ++i) {
            Floats x;
            std::memcpy(&x, stereo + 2 * i, sizeof x);
            const Floats mixed = dryGain * x + wetGain * ProcessWithExactProducts(x);
            std::memcpy(stereo + 2 * i, &mixed, sizeof mixed);
        }
    }

    // Hands the states back to the filters they came from.
    void StoreInto(Biquad& left, Biquad& right) const
    {
        left.z1_ = z1_[0];
        left.z2_ = z2_[0];
        right.z1_ = z1_[1];
        right.z2_ = z2_[1];
    }

    // One frame through both sides' filters.
    Floats Process(Floats x)
    {
        // Each product of a float coefficient and a float input is rounded
        // to float first, as in Biquad::Process; the feedback products are
        // taken in double.
        const Doubles y = Widen(b0_ * x) + z1_;
        z1_ = Widen(b1_ * x) - a1_ * y + z2_;
        z2_ = Widen(b2_ * x) - a2_ * y;
        return __builtin_convertvector(y, Floats);
    }

private:
    using Doubles = StereoBiquadFourFrames::Doubles;

    // One frame as Process, but with the products of coefficients and
    // inputs exact in double, as the four-frame steps take them: a float
    // rounding here would be carried on and magnified by a sharp recursion.
    Floats ProcessWithExactProducts(Floats x)
    {
        const Doubles wide = Widen(x);
        const Doubles y = Widen(b0_) * wide + z1_;
        z1_ = Widen(b1_) * wide - a1_ * y + z2_;
        z2_ = Widen(b2_) * wide - a2_ * y;
        return __builtin_convertvector(y, Floats);
    }

    // Two interleaved frames {left, right, left, right} in one register, each
    // frame widened and narrowed in place: the compiler's own two-float
    // vectors pass through memory in pieces here.
    static Doubles WidenLow(__m128 frames) { return _mm_cvtps_pd(frames); }
    static Doubles WidenHigh(__m128 frames) { return _mm_cvtps_pd(_mm_movehl_ps(frames, frames)); }
    static __m128 Joined(Doubles first, Doubles second)
    {
        return _mm_movelh_ps(_mm_cvtpd_ps(first), _mm_cvtpd_ps(second));
    }

    static Doubles Widen(Floats x) { return __builtin_convertvector(x, Doubles); }

    Floats b0_{}, b1_{}, b2_{};
    Doubles a1_{}, a2_{};
    Doubles z1_{}, z2_{};
};

} // namespace oc
