/*
 * Turns a cutoff into coefficients already divided by a0, leaving the filter's running state as it
 * was.
 */
#include "dsp/TwoPoleFilter.h"

#include <cmath>

namespace oc {

void TwoPoleFilter::Configure(Kind kind, double frequency, double sampleRate)
{
    constexpr double kPi = 3.14159265358979323846;
    constexpr double kButterworthQ = 0.70710678118654752;
    const double w0 = 2.0 * kPi * frequency / sampleRate;
    const double cosw = std::cos(w0);
    // Needs a cutoff between zero and half the sample rate: a negative alpha puts a2_ above 1 and
    // the recursion grows.
    const double alpha = std::sin(w0) / (2.0 * kButterworthQ);
    const double a0 = 1.0 + alpha;
    const double edge = kind == Kind::LowPass ? (1.0 - cosw) / 2.0 : (1.0 + cosw) / 2.0;
    b0_ = edge / a0;
    // The minus sign makes the three sum to zero, so high-pass blocks DC.
    b1_ = (kind == Kind::LowPass ? 2.0 * edge : -2.0 * edge) / a0;
    b2_ = edge / a0;
    a1_ = -2.0 * cosw / a0;
    a2_ = (1.0 - alpha) / a0;
}

} // namespace oc
