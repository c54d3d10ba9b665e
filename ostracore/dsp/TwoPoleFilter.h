#pragma once
// Two-pole Butterworth low-pass or high-pass with coefficients kept in
// double precision, so that cutoffs of a few hertz stay where they are set.
namespace oc {

class TwoPoleFilter {
public:
    enum class Kind { LowPass, HighPass };

    void Configure(Kind kind, double frequency, double sampleRate);
    float Process(float x)
    {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        // Flush the tail of a decayed signal before it turns denormal.
        if (z1_ < 1e-30 && z1_ > -1e-30 && z2_ < 1e-30 && z2_ > -1e-30)
            z1_ = z2_ = 0.0;
        return static_cast<float>(y);
    }
    void Reset() { z1_ = z2_ = 0.0; }

private:
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double z1_ = 0.0, z2_ = 0.0;
};

} // namespace oc
