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
    // A block whose eight partial sums of squares the caller gathered while
    // it read the block: `low` over the floats 8k to 8k + 3, `high` over 8k
    // + 4 to 8k + 7, as AddBlock gathers them.
    using Quad = float __attribute__((vector_size(4 * sizeof(float))));
    void AddBlockSums(Quad low, Quad high);
    void AddSilentBlock();
    // Forgets the history (a disabled output meters 0).
    void Clear();
    float Rms() const;

private:
    static double SumOf(Quad low, Quad high);
    void Push(double energy);

    float sampleRate_;
    int blockFrames_;
    float time_ = 0.05f;
    std::vector<double> blockEnergy_;
    int next_ = 0;
    int filled_ = 0;
};

} // namespace oc
