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
    // Filters a block in place. The state is flushed once at the end of the
    // block: a decaying tail needs far longer than a block to turn denormal.
    void ProcessBlock(float* block, int n)
    {
        double z1 = z1_, z2 = z2_;
        for (int i = 0; i < n; ++i) {
            const double x = block[i];
            const double y = b0_ * x + z1;
            z1 = b1_ * x - a1_ * y + z2;
            z2 = b2_ * x - a2_ * y;
            block[i] = static_cast<float>(y);
        }
        StoreState(z1, z2);
    }
    // One sample of a block processed by a caller's own loop, without the
    // per-sample flush; EndBlock() then flushes as ProcessBlock does.
    float Step(float input)
    {
        const double x = input;
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return static_cast<float>(y);
    }
    void EndBlock() { StoreState(z1_, z2_); }
    void Reset() { z1_ = z2_ = 0.0; }

private:
    friend class TwoPoleFilterPair;

    void StoreState(double z1, double z2)
    {
        if (z1 < 1e-30 && z1 > -1e-30 && z2 < 1e-30 && z2 > -1e-30)
            z1 = z2 = 0.0;
        z1_ = z1;
        z2_ = z2;
    }

    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double z1_ = 0.0, z2_ = 0.0;
};

} // namespace oc
