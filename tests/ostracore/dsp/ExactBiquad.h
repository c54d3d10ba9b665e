#pragma once
// The one-frame biquad recursion carried in long double with every product
// exact: the reference that filters taking their sums in double (or their
// products in float) are measured against.
#include <algorithm>
#include <cmath>

#include "dsp/Biquad.h"

namespace oc::test {

class ExactBiquad {
public:
    void SetCoefficients(const BiquadCoefficients& c) { c_ = c; }
    float Process(float x)
    {
        const long double wide = x;
        const long double y = c_.b0 * wide + z1_;
        z1_ = c_.b1 * wide - c_.a1 * y + z2_;
        z2_ = c_.b2 * wide - c_.a2 * y;
        return static_cast<float>(y);
    }

private:
    BiquadCoefficients c_;
    long double z1_ = 0.0L, z2_ = 0.0L;
};

// A difference measured against the size of the value, counting anything
// within full scale as full scale: a resonance's loud transient is only
// held to the rounding of its own size.
inline float RelativeDifference(float value, float reference)
{
    return std::fabs(value - reference) / std::max(1.0f, std::fabs(reference));
}

} // namespace oc::test
