#pragma once
// A left and a right Biquad run side by side in one vector: the same sums as
// each Biquad's Process, lane by lane, so the samples are the same bit for
// bit, but the two recursions share their instructions and the float
// coefficients are widened to double once per block instead of per sample.
#include <cstring>

#include "dsp/Biquad.h"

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
    using Doubles = double __attribute__((vector_size(2 * sizeof(double))));

    static Doubles Widen(Floats x) { return __builtin_convertvector(x, Doubles); }

    Floats b0_{}, b1_{}, b2_{};
    Doubles a1_{}, a2_{};
    Doubles z1_{}, z2_{};
};

} // namespace oc
