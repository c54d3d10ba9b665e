#pragma once
// Level meter of a chain or synth: the root of the mean of (L² + R²) / 2 over
// the last "meter time" seconds of output, kept as one energy sum per render
// block so reading it costs a short loop and rendering costs no allocation.
#include <cstdint>
#include <vector>

namespace oc {

class Meter {
public:
    Meter(float sampleRate, int blockFrames);

    // Resizes the history; may allocate, so it is never called from a render.
    void SetTime(float seconds);
    float Time() const { return time_; }

    void AddBlock(const float* stereo, int frames);
    void AddSilentBlock();
    // Forgets the history (a disabled output meters 0).
    void Clear();
    float Rms() const;

private:
    void Push(double energy);

    float sampleRate_;
    int blockFrames_;
    float time_ = 0.05f;
    std::vector<double> blockEnergy_;
    int next_ = 0;
    int filled_ = 0;
};

} // namespace oc
