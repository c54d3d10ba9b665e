#pragma once
// Level meter of a chain or synth: the root of the mean of (L² + R²) / 2 over
// the last "meter time" seconds of output, kept as one energy sum per render
// block so reading it costs a short loop and rendering costs no allocation.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <immintrin.h>

namespace oc {

class Meter {
public:
    Meter(float sampleRate, int blockFrames);

    // Resizes the history; may allocate, so it is never called from a render.
    void SetTime(float seconds);
    float Time() const { return time_; }

    void AddBlock(const float* stereo, int frames);
    // A block whose eight partial sums of squares the caller gathered while
    // it read the block (`low` over the floats 8k to 8k + 3, `high` over 8k
    // + 4 to 8k + 7, as AddBlock gathers them) has this energy; meters that
    // measure the same block take it once worked out.
    using Quad = float __attribute__((vector_size(4 * sizeof(float))));
    static double BlockEnergy(Quad low, Quad high) { return SumOf(low, high) * 0.5; }
    void AddBlockEnergy(double energy) { Push(energy); }
    void AddSilentBlock();
    // Forgets the history (a disabled output meters 0).
    void Clear();
    float Rms() const;

private:
    // (lanes 0 + 1) + (lanes 2 + 3) of low + high, in double: each half
    // widened in one step and the two inner sums taken in one vector, which
    // the compiler's lane by lane form left to scalar steps.
    static double SumOf(Quad low, Quad high)
    {
        const __m128 lanes = low + high;
        const __m128d first = _mm_cvtps_pd(lanes), second = _mm_cvtps_pd(_mm_movehl_ps(lanes, lanes));
        const __m128d inner = _mm_add_pd(_mm_unpacklo_pd(first, second), _mm_unpackhi_pd(first, second));
        return _mm_cvtsd_f64(_mm_add_sd(inner, _mm_unpackhi_pd(inner, inner)));
    }
    // Every mix stage pushes a block every render: inline, with the
    // history's length at hand instead of worked out from the vector.
    void Push(double energy)
    {
        blockEnergy_[static_cast<size_t>(next_)] = energy;
        next_ = next_ + 1 == blocks_ ? 0 : next_ + 1;
        filled_ += filled_ < blocks_ ? 1 : 0;
    }

    float sampleRate_;
    int blockFrames_;
    float time_ = 0.05f;
    std::vector<double> blockEnergy_;
    int blocks_ = 0;
    int next_ = 0;
    int filled_ = 0;
};

} // namespace oc
