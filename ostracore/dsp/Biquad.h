#pragma once
// Second-order IIR sections with the usual audio-EQ coefficient recipes.
#include <complex>

namespace oc {

struct BiquadCoefficients {
    // Normalised so that a0 = 1.
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;

    static BiquadCoefficients PassThrough() { return {}; }
    static BiquadCoefficients Lowpass(float frequency, float q, float sampleRate);
    static BiquadCoefficients Highpass(float frequency, float q, float sampleRate);
    // Constant 0 dB peak gain.
    static BiquadCoefficients Bandpass(float frequency, float q, float sampleRate);
    static BiquadCoefficients Notch(float frequency, float q, float sampleRate);
    // Gains are linear amplitude factors (1 = unity).
    static BiquadCoefficients LowShelf(float frequency, float q, float gain, float sampleRate);
    static BiquadCoefficients HighShelf(float frequency, float q, float gain, float sampleRate);
    static BiquadCoefficients Peaking(float frequency, float q, float gain, float sampleRate);
    // Filter type index as the program sends it: 0 none, 1 low-pass,
    // 2 high-pass, 3 band-pass, 4 notch. The frequency is clamped to
    // 10 Hz .. 0.45 × sample rate, since stored values can be anything.
    static BiquadCoefficients ForFilterType(int type, float frequency, float q, float sampleRate);

    // Complex response at `frequency` Hz.
    std::complex<double> Response(double frequency, double sampleRate) const;
};

// Transposed direct form II; state in double to keep low frequencies clean.
class Biquad {
public:
    void SetCoefficients(const BiquadCoefficients& c) { c_ = c; }
    const BiquadCoefficients& Coefficients() const { return c_; }
    float Process(float x)
    {
        double y = c_.b0 * x + z1_;
        z1_ = c_.b1 * x - c_.a1 * y + z2_;
        z2_ = c_.b2 * x - c_.a2 * y;
        return static_cast<float>(y);
    }
    void Reset() { z1_ = z2_ = 0.0; }

private:
    friend class StereoBiquad;

    BiquadCoefficients c_;
    double z1_ = 0.0, z2_ = 0.0;
};

} // namespace oc
