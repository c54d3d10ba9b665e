#include "dsp/BandLimitedSteps.h"

#include <algorithm>
#include <cmath>

namespace oc {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Cutoff as a fraction of the Nyquist frequency: low enough that the kernel's
// transition band stays below half the sample rate.
constexpr double kCutoff = 0.90;

double WindowedSinc(double x, double halfWidth)
{
    if (std::fabs(x) >= halfWidth)
        return 0.0;
    double sinc = x == 0.0 ? 1.0 : std::sin(kPi * kCutoff * x) / (kPi * kCutoff * x);
    double w = 0.42 + 0.5 * std::cos(kPi * x / halfWidth) + 0.08 * std::cos(2.0 * kPi * x / halfWidth);
    return sinc * w;
}

} // namespace

const BandLimitedSteps::Kernel& BandLimitedSteps::SharedKernel()
{
    static const Kernel kernel = [] {
        Kernel k{};
        const double half = kTaps / 2.0;
        for (int p = 0; p <= kPhases; ++p) {
            double frac = static_cast<double>(p) / kPhases;
            double taps[kTaps];
            double sum = 0.0;
            for (int t = 0; t < kTaps; ++t) {
                taps[t] = WindowedSinc(t - kLatency + 1 - frac, half);
                sum += taps[t];
            }
            // Each phase sums to exactly one, so that a step settles at its
            // height: taps on a grid of 2^-24 are exact in single precision
            // and so are their sums, and a central tap takes up the rounding.
            double rounded = 0.0;
            for (int t = 0; t < kTaps; ++t) {
                k[p][t] = static_cast<float>(std::ldexp(std::round(std::ldexp(taps[t] / sum, 24)), -24));
                if (t != kLatency - 1)
                    rounded += k[p][t];
            }
            k[p][kLatency - 1] = static_cast<float>(1.0 - rounded);
        }
        return k;
    }();
    return kernel;
}

BandLimitedSteps::BandLimitedSteps(int maxFrames)
    : kernel_(&SharedKernel()), maxFrames_(std::clamp(maxFrames, 1, kMaxFrames))
{
    std::fill_n(deltas_.begin(), maxFrames_ + kTaps + 1, 0.0f);
}

void BandLimitedSteps::AddSmoothRun(int first, const float* deltas, int count)
{
    // Samples outside the block land on its nearest end, as with AddSmooth.
    float* __restrict d = deltas_.data() + kLatency;
    const int last = first + count;
    const int begin = std::clamp(first, 0, maxFrames_);
    const int end = std::clamp(last, begin, maxFrames_);
    for (int s = 0; s < count; ++s)
        target_ += deltas[s];
    for (int s = first; s < std::min(last, 0); ++s)
        d[0] += deltas[s - first];
    for (int s = begin; s < end; ++s)
        d[s] += deltas[s - first];
    for (int s = std::max(first, maxFrames_); s < last; ++s)
        d[maxFrames_ - 1] += deltas[s - first];
    if (count > 0)
        MarkUsed(std::clamp(last, 1, maxFrames_) + kLatency);
}

void BandLimitedSteps::StartNextBlock(int frames)
{
    const int end = std::max(used_, frames);
    const int remaining = end - frames;
    double pending = 0.0;
    for (int i = frames; i < end; ++i)
        pending += deltas_[static_cast<std::size_t>(i)];
    level_ = target_ - pending;
    std::copy(deltas_.begin() + frames, deltas_.begin() + end, deltas_.begin());
    std::fill(deltas_.begin() + remaining, deltas_.begin() + end, 0.0f);
    used_ = remaining;
}

void BandLimitedSteps::Reset()
{
    std::fill_n(deltas_.begin(), maxFrames_ + kTaps + 1, 0.0f);
    level_ = 0.0;
    target_ = 0.0;
    used_ = 0;
}

} // namespace oc
