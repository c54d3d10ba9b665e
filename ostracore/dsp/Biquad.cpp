/*
 * Designs second-order filters from a frequency, a Q and, for shelves and peaks, a gain. Each
 * design gets its angle terms from Prepare, forms the raw polynomials in double and hands them to
 * Normalise, which scales them and stores floats. Response evaluates those stored floats, so it
 * includes their rounding.
 */
#include "dsp/Biquad.h"

#include <algorithm>
#include <cmath>

namespace oc {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Prototype {
    double w0, cosw, alpha;
};

Prototype Prepare(float frequency, float q, float sampleRate)
{
    // Keeps w0 above 0 and at most 0.9 pi, so sin(w0) and alpha stay positive; at 48000 Hz the
    // ceiling is 21600 Hz.
    double f = std::clamp(static_cast<double>(frequency), 10.0, 0.45 * sampleRate);
    // A zero or negative q becomes 0.01, which keeps the division by 2 * qq finite.
    double qq = std::max(static_cast<double>(q), 0.01);
    double w0 = 2.0 * kPi * f / sampleRate;
    return {w0, std::cos(w0), std::sin(w0) / (2.0 * qq)};
}

// Dividing by a0 makes the leading denominator term 1, which is why it is not stored and Response
// writes it as a literal. a0 must not be zero.
BiquadCoefficients Normalise(double b0, double b1, double b2, double a0, double a1, double a2)
{
    BiquadCoefficients c;
    c.b0 = static_cast<float>(b0 / a0);
    c.b1 = static_cast<float>(b1 / a0);
    c.b2 = static_cast<float>(b2 / a0);
    c.a1 = static_cast<float>(a1 / a0);
    c.a2 = static_cast<float>(a2 / a0);
    return c;
}

double ShelfAmplitude(float gain)
{
    // The designs reach a squared at full effect, so the root makes `gain` the linear gain
    // reached: 4 gives a = 2. The floor limits cuts to -60 dB and keeps Peaking's division by a
    // finite.
    return std::sqrt(std::max(static_cast<double>(gain), 0.001));
}

} // namespace

BiquadCoefficients BiquadCoefficients::Lowpass(float frequency, float q, float sampleRate)
{
    auto p = Prepare(frequency, q, sampleRate);
    return Normalise((1 - p.cosw) / 2, 1 - p.cosw, (1 - p.cosw) / 2, 1 + p.alpha, -2 * p.cosw, 1 - p.alpha);
}

BiquadCoefficients BiquadCoefficients::Highpass(float frequency, float q, float sampleRate)
{
    auto p = Prepare(frequency, q, sampleRate);
    return Normalise((1 + p.cosw) / 2, -(1 + p.cosw), (1 + p.cosw) / 2, 1 + p.alpha, -2 * p.cosw, 1 - p.alpha);
}

BiquadCoefficients BiquadCoefficients::Bandpass(float frequency, float q, float sampleRate)
{
    auto p = Prepare(frequency, q, sampleRate);
    // Numerator and denominator both reduce to the alpha terms at w0, so the peak gain is 1
    // whatever the q.
    return Normalise(p.alpha, 0, -p.alpha, 1 + p.alpha, -2 * p.cosw, 1 - p.alpha);
}

BiquadCoefficients BiquadCoefficients::Notch(float frequency, float q, float sampleRate)
{
    auto p = Prepare(frequency, q, sampleRate);
    return Normalise(1, -2 * p.cosw, 1, 1 + p.alpha, -2 * p.cosw, 1 - p.alpha);
}

BiquadCoefficients BiquadCoefficients::LowShelf(float frequency, float q, float gain, float sampleRate)
{
    auto p = Prepare(frequency, q, sampleRate);
    double a = ShelfAmplitude(gain);
    double sq = 2 * std::sqrt(a) * p.alpha;
    return Normalise(a * ((a + 1) - (a - 1) * p.cosw + sq), 2 * a * ((a - 1) - (a + 1) * p.cosw),
                     a * ((a + 1) - (a - 1) * p.cosw - sq), (a + 1) + (a - 1) * p.cosw + sq,
                     -2 * ((a - 1) + (a + 1) * p.cosw), (a + 1) + (a - 1) * p.cosw - sq);
}

BiquadCoefficients BiquadCoefficients::HighShelf(float frequency, float q, float gain, float sampleRate)
{
    auto p = Prepare(frequency, q, sampleRate);
    double a = ShelfAmplitude(gain);
    double sq = 2 * std::sqrt(a) * p.alpha;
    // LowShelf with the sign of cosw flipped, and of both middle terms, which mirrors the response
    // so that the top end gets the gain.
    return Normalise(a * ((a + 1) + (a - 1) * p.cosw + sq), -2 * a * ((a - 1) + (a + 1) * p.cosw),
                     a * ((a + 1) + (a - 1) * p.cosw - sq), (a + 1) - (a - 1) * p.cosw + sq,
                     2 * ((a - 1) - (a + 1) * p.cosw), (a + 1) - (a - 1) * p.cosw - sq);
}

BiquadCoefficients BiquadCoefficients::Peaking(float frequency, float q, float gain, float sampleRate)
{
    auto p = Prepare(frequency, q, sampleRate);
    double a = ShelfAmplitude(gain);
    // With gain 1, a is 1 and both polynomials match, leaving the signal unchanged.
    return Normalise(1 + p.alpha * a, -2 * p.cosw, 1 - p.alpha * a, 1 + p.alpha / a, -2 * p.cosw,
                     1 - p.alpha / a);
}

BiquadCoefficients BiquadCoefficients::ForFilterType(int type, float frequency, float q, float sampleRate)
{
    switch (type) {
    case 1: return Lowpass(frequency, q, sampleRate);
    case 2: return Highpass(frequency, q, sampleRate);
    case 3: return Bandpass(frequency, q, sampleRate);
    case 4: return Notch(frequency, q, sampleRate);
    // Unlisted types leave the signal unfiltered.
    default: return PassThrough();
    }
}

std::complex<double> BiquadCoefficients::Response(double frequency, double sampleRate) const
{
    double w = 2.0 * kPi * frequency / sampleRate;
    // One sample of delay at this frequency; at half the sample rate it is -1.
    std::complex<double> z1 = std::polar(1.0, -w);
    std::complex<double> z2 = z1 * z1;
    return (static_cast<double>(b0) + static_cast<double>(b1) * z1 + static_cast<double>(b2) * z2) /
           (1.0 + static_cast<double>(a1) * z1 + static_cast<double>(a2) * z2);
}

} // namespace oc
