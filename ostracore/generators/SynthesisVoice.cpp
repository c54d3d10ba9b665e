#include "generators/SynthesisVoice.h"

#include <algorithm>
#include <cstring>

#include "dsp/PanLaw.h"

namespace oc {

namespace {

// out = left * gl, right * gr, interleaved; four frames at a time, with the
// same products as one at a time.
void InterleaveScaled(const float* left, const float* right, float gl, float gr, float* out, int n)
{
    using Quad = float __attribute__((vector_size(4 * sizeof(float))));
    using Lanes = int __attribute__((vector_size(4 * sizeof(int))));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Quad l, r;
        std::memcpy(&l, left + i, sizeof l);
        std::memcpy(&r, right + i, sizeof r);
        l *= gl;
        r *= gr;
        const Quad first = __builtin_shuffle(l, r, Lanes{0, 4, 1, 5});
        const Quad second = __builtin_shuffle(l, r, Lanes{2, 6, 3, 7});
        std::memcpy(out + 2 * i, &first, sizeof first);
        std::memcpy(out + 2 * i + 4, &second, sizeof second);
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
            for (int i = 0; i < n; ++i) {
                out[2 * i] = left_[i] * leftGain_.Next();
                out[2 * i + 1] = right[i] * rightGain_.Next();
            }
        }
        done += n;
    }
    leftGain_.End();
    rightGain_.End();
}

} // namespace oc
