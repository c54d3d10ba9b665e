#pragma once
// Two TwoPoleFilters in series, run in the two lanes of one double vector
// with the second filter one sample behind the first. Each lane does the
// sums of TwoPoleFilter::Step, so the samples are the same bit for bit, but
// the two recursions share their instructions.
#include <emmintrin.h>

#include "dsp/TwoPoleFilter.h"

namespace oc {

class TwoPoleFilterPair {
public:
    TwoPoleFilterPair(const TwoPoleFilter& first, const TwoPoleFilter& second)
        : b0_{first.b0_, second.b0_}, b1_{first.b1_, second.b1_}, b2_{first.b2_, second.b2_},
          a1_{first.a1_, second.a1_}, a2_{first.a2_, second.a2_}, z1_{first.z1_, second.z1_},
          z2_{first.z2_, second.z2_}
    {
    }

    // A run's first sample, through the first filter only. Inputs come as
    // doubles: a caller holding several floats converts them at once.
    void Begin(double input) { waiting_ = static_cast<float>(StepLane<0>(input)); }
    // Takes the next sample; returns the one before it through both filters.
    float Step(double input)
    {
        const Doubles x = {input, waiting_};
        const Doubles y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        // Both lanes rounded to float in one conversion, and back in one:
        // the first filter's output enters the second as the float it is.
        const __m128 rounded = _mm_cvtpd_ps(reinterpret_cast<__m128d>(y));
        waiting_ = reinterpret_cast<Doubles>(_mm_cvtps_pd(rounded))[0];
        return _mm_cvtss_f32(_mm_shuffle_ps(rounded, rounded, 1));
    }
    // The run's last sample through both filters.
    float End() { return static_cast<float>(StepLane<1>(waiting_)); }

    // Hands the states back; EndBlock() on each then flushes as usual.
    void StoreInto(TwoPoleFilter& first, TwoPoleFilter& second) const
    {
        first.z1_ = z1_[0];
        first.z2_ = z2_[0];
        second.z1_ = z1_[1];
        second.z2_ = z2_[1];
    }

private:
    using Doubles = double __attribute__((vector_size(2 * sizeof(double))));

    template <int kLane>
    double StepLane(double x)
    {
        const double y = b0_[kLane] * x + z1_[kLane];
        z1_[kLane] = b1_[kLane] * x - a1_[kLane] * y + z2_[kLane];
        z2_[kLane] = b2_[kLane] * x - a2_[kLane] * y;
        return y;
    }

    Doubles b0_, b1_, b2_, a1_, a2_;
    Doubles z1_, z2_;
    // The first filter's last output, waiting for the second: a float,
    // held as the double it converts to.
    double waiting_ = 0.0;
};

} // namespace oc
