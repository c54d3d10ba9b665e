#include "generators/SynthesisVoice.h"

#include <algorithm>

#include "dsp/PanLaw.h"

namespace oc {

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
            const float gl = leftGain_.Current(), gr = rightGain_.Current();
            for (int i = 0; i < n; ++i) {
                out[2 * i] = left_[i] * gl;
                out[2 * i + 1] = right[i] * gr;
            }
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
