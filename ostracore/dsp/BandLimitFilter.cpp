#include "dsp/BandLimitFilter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "dsp/ProcessorVariants.h"
#include "system/RenderBlock.h"

namespace oc {

void BandLimitFilter::Configure(const BandLimitSettings& s, float sampleRate)
{
    constexpr float kTwoPi = 6.28318530718f;
    trebleOn_ = s.trebleFrequency > 0.0f && s.trebleFrequency < sampleRate * 0.5f;
    if (trebleOn_) {
        trebleCoef_ = 1.0f - std::exp(-kTwoPi * s.trebleFrequency / sampleRate);
        trebleGain_ = s.trebleAttenuation;
    }
    bassOn_ = s.highPassFrequency > 0.0f;
    if (bassOn_)
        bassCoef_ = std::exp(-kTwoPi * s.highPassFrequency / sampleRate);
}

namespace {

// The bass cut's flush turns an output below 1e-20 in size into +0; it
// changes nothing unless some output is that small and not +0 already (a -0
// becomes +0). Compared as bits, so that the test runs in vectors.
[[gnu::always_inline]] inline bool FlushChangesAny(const float* y, int n)
{
    constexpr uint32_t kMagnitude = 0x7fffffffu;
    const uint32_t below = std::bit_cast<uint32_t>(1e-20f);
    uint32_t any = 0;
    for (int i = 0; i < n; ++i) {
        const uint32_t bits = std::bit_cast<uint32_t>(y[i]);
        any |= static_cast<uint32_t>((bits & kMagnitude) < below) & static_cast<uint32_t>(bits != 0);
    }
    return any != 0;
}

} // namespace

template <bool kTreble, bool kBass>
[[gnu::always_inline]] inline void BandLimitFilter::ProcessBlockWith(float* block, int n)
{
    if constexpr (kBass) {
        // The flush on the bass cut's recursion makes its chain from one
        // sample to the next a compare and a select longer, though it
        // changes an output only as a sound dies away. So each piece runs
        // without it first, and again with it only when it would have
        // changed an output: the same outputs either way.
        constexpr int kPiece = 64;
        for (int done = 0; done < n; done += kPiece) {
            const int m = std::min(kPiece, n - done);
            float* const piece = block + done;
            float unflushed[kPiece];
            const Stages kept = Run<kTreble, true, false>(State(), piece, unflushed, m);
            if (FlushChangesAny(unflushed, m)) {
                SetState(Run<kTreble, true, true>(State(), piece, piece, m));
            } else {
                std::copy_n(unflushed, m, piece);
                SetState(kept);
            }
        }
    } else {
        SetState(Run<kTreble, false, false>(State(), block, block, n));
    }
}

template <bool kTreble, bool kBass, bool kFlush>
[[gnu::always_inline]] inline BandLimitFilter::Stages BandLimitFilter::Run(Stages s, const float* in, float* out, int n) const
{
    // Process rearranged so that each stage's recursion is one multiply and
    // one add long, with the state and coefficients held in registers.
    const float keep = 1.0f - trebleCoef_, take = trebleCoef_;
    const float dry = trebleGain_, wet = 1.0f - trebleGain_;
    const float pole = bassCoef_;
    // Unrolled, so that the loop's count and test are paid once per four
    // samples instead of once per sample; the sums are the same.
#pragma GCC unroll 4
    for (int i = 0; i < n; ++i) {
        float x = in[i];
        if constexpr (kTreble) {
            s.low = keep * s.low + take * x;
            x = wet * s.low + dry * x;
        }
        if constexpr (kBass) {
            float y = x - s.in + pole * s.out;
            s.in = x;
            // Flushing tiny values keeps silence from decaying into denormals.
            if constexpr (kFlush)
                y = (y < 1e-20f && y > -1e-20f) ? 0.0f : y;
            s.out = y;
            x = y;
        }
        out[i] = x;
    }
    return s;
}

[[gnu::always_inline]] inline void BandLimitFilter::ProcessBlockOf(float* block, int n)
{
    if (trebleOn_)
        bassOn_ ? ProcessBlockWith<true, true>(block, n) : ProcessBlockWith<true, false>(block, n);
    else if (bassOn_)
        ProcessBlockWith<false, true>(block, n);
}

// Built for AVX2 too where the processor has it (the same sums, without
// fused products).
OC_PROCESSOR_VARIANTS
void BandLimitFilter::ProcessBlock(float* block, int n)
{
    ProcessBlockOf(block, n);
}

// The same for a whole render block, the usual one: its loops are of a
// length known when built, and the piece's test and copy straight vectors.
OC_PROCESSOR_VARIANTS
void BandLimitFilter::ProcessWholeBlock(float* block)
{
    ProcessBlockOf(block, kBlockFrames);
}

bool BandLimitFilter::IsRinging() const
{
    return std::fabs(prevOut_) >= 1e-5f;
}

void BandLimitFilter::Reset()
{
    lowState_ = prevIn_ = prevOut_ = 0.0f;
}

} // namespace oc
