#include "generators/SynthesisVoice.h"

#include <algorithm>
#include <cstring>

#include "dsp/PanLaw.h"
#include "dsp/ProcessorVariants.h"

namespace oc {

namespace {

// out = left * gl, right * gr, interleaved; eight frames at a time, with
// the same products as one at a time. Where AVX2 is there, its build does
// the eight in one register each.
OC_PROCESSOR_VARIANTS void InterleaveScaled(const float* left, const float* right, float gl, float gr, float* out,
                                            int n)
{
    using Eight = float __attribute__((vector_size(8 * sizeof(float))));
    using Lanes = int __attribute__((vector_size(8 * sizeof(int))));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Eight l, r;
        std::memcpy(&l, left + i, sizeof l);
        std::memcpy(&r, right + i, sizeof r);
        l *= gl;
        r *= gr;
        const Eight first = __builtin_shuffle(l, r, Lanes{0, 8, 1, 9, 2, 10, 3, 11});
        const Eight second = __builtin_shuffle(l, r, Lanes{4, 12, 5, 13, 6, 14, 7, 15});
        std::memcpy(out + 2 * i, &first, sizeof first);
        std::memcpy(out + 2 * i + 8, &second, sizeof second);
    }
    for (; i < n; ++i) {
        out[2 * i] = left[i] * gl;
        out[2 * i + 1] = right[i] * gr;
    }
}

} // namespace

void SynthesisVoice::Render(float* stereo, int frames)
{
    if (frames <= 0)
        return;
    BeginFrame(frames);
    const StereoGains pan = BalanceGains(pan_);
    leftGain_.Begin(gain_ * pan.left, frames);
    rightGain_.Begin(gain_ * pan.right, frames);
    for (int done = 0; done < frames;) {
        const int n = std::min(kBlock, frames - done);
        const int channels = Synthesize(left_, right_, n);
        const float* right = channels == 2 ? right_ : left_;
        float* out = stereo + 2 * done;
        if (leftGain_.Flat() && rightGain_.Flat()) {
            InterleaveScaled(left_, right, leftGain_.Current(), rightGain_.Current(), out, n);
        } else {
            // Stepped in local copies, which the stores to `out` cannot
            // touch: the ramps then stay in registers across the frames.
            GainRamp leftRamp = leftGain_, rightRamp = rightGain_;
            for (int i = 0; i < n; ++i) {
                out[2 * i] = left_[i] * leftRamp.Next();
                out[2 * i + 1] = right[i] * rightRamp.Next();
            }
            leftGain_ = leftRamp;
            rightGain_ = rightRamp;
        }
        done += n;
    }
    leftGain_.End();
    rightGain_.End();
}

} // namespace oc
