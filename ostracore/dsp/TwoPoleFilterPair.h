#pragma once
// Two TwoPoleFilters in series, run in the two lanes of one double vector
// with the second filter one sample behind the first. Each lane does the
// sums of TwoPoleFilter::Step, so the samples are the same bit for bit, but
// the two recursions share their instructions.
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

    // A run's first sample, through the first filter only.
    void Begin(float input) { waiting_ = StepLane<0>(input); }
    // Takes the next sample; returns the one before it through both filters.
    float Step(float input)
    {
        const Doubles x = {static_cast<double>(input), static_cast<double>(waiting_)};
        const Doubles y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        waiting_ = static_cast<float>(y[0]);
        return static_cast<float>(y[1]);
    }
    // The run's last sample through both filters.
    float End() { return StepLane<1>(waiting_); }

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
    float StepLane(float input)
    {
        const double x = input;
        const double y = b0_[kLane] * x + z1_[kLane];
        z1_[kLane] = b1_[kLane] * x - a1_[kLane] * y + z2_[kLane];
        z2_[kLane] = b2_[kLane] * x - a2_[kLane] * y;
        return static_cast<float>(y);
    }

    Doubles b0_, b1_, b2_, a1_, a2_;
    Doubles z1_, z2_;
    float waiting_ = 0.0f;
};

} // namespace oc
