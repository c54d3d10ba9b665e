#pragma once
// The four basic oscillators: saw, square (pulse), triangle and sine.
#include "generators/BandLimitedOscillator.h"
#include "generators/SynthesisVoice.h"

namespace oc {

// Ramp from -1 to 1, or with n steps a staircase of n levels over the same
// span.
class SawGenerator final : public BandLimitedOscillator {
public:
    using BandLimitedOscillator::BandLimitedOscillator;
    bool SetFloat(uint32_t id, float value) override;

private:
    void Draw(int n, double increment) override;
    void BuildEdges();
    int steps_ = 0;
};

// +1 for the duty fraction of each period, -1 for the rest.
class SquareGenerator final : public BandLimitedOscillator {
public:
    explicit SquareGenerator(float sampleRate);
    bool SetFloat(uint32_t id, float value) override;

private:
    void Draw(int n, double increment) override;
    void BuildEdges();
    double duty_ = 0.5;
};

// Triangle from -1 up to 1 at mid-period and back, or with n steps the same
// shape quantised to n levels. The plain triangle is the integral of a
// band-limited square, so its corners are band-limited too.
class TriangleGenerator final : public BandLimitedOscillator {
public:
    explicit TriangleGenerator(float sampleRate);
    bool SetFloat(uint32_t id, float value) override;

private:
    void Draw(int n, double increment) override;
    void Shape(float* block, int n, double increment) override;
    void BuildEdges();
    int steps_ = 0;
    double integral_ = -1.0;
    double leak_;
};

// Exact sine; needs no band-limiting.
class SineGenerator final : public SynthesisVoice {
public:
    using SynthesisVoice::SynthesisVoice;
    bool SetFloat(uint32_t id, float value) override;

private:
    int Synthesize(float* left, float* right, int n) override;
    double phase_ = 0.0;
    bool inverted_ = false;
};

// Step counts arrive as floats, possibly unrounded; 1 means no stepping.
int StepCountFromValue(float value);

} // namespace oc
