#include "system/DcBlocker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oc {

void DcBlocker::Configure(float frequency, float sampleRate)
{
    const bool wasOn = on_;
    on_ = std::isfinite(frequency) && frequency > 0.0f;
    if (!on_)
        return;
    pole_ = std::exp(-2.0 * std::numbers::pi * std::min(frequency, sampleRate * 0.25f) / sampleRate);
    if (!wasOn)
        lastIn_[0] = lastIn_[1] = lastOut_[0] = lastOut_[1] = 0.0;
}

void DcBlocker::Process(float* stereo, int frames)
{
    if (!on_)
        return;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < 2; ++c) {
            const double x = stereo[2 * i + c];
            double y = x - lastIn_[c] + pole_ * lastOut_[c];
            if (std::fabs(y) < 1e-30)
                y = 0.0;
            lastIn_[c] = x;
            lastOut_[c] = y;
            stereo[2 * i + c] = static_cast<float>(y);
        }
    }
}

} // namespace oc
