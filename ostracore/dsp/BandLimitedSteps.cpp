#include "dsp/BandLimitedSteps.h"

#include <algorithm>
#include <cmath>

namespace oc {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Cutoff as a fraction of the Nyquist frequency: low enough that the kernel's
// transition band ends soon above half the sample rate, so that a harmonic
// just above it (the 7th of the highest notes' squares) folds back at least
// 70 dB down.
constexpr double kCutoff = 0.88;

double WindowedSinc(double x, double halfWidth)
{
    if (std::fabs(x) >= halfWidth)
        return 0.0;
    double sinc = x == 0.0 ? 1.0 : std::sin(kPi * kCutoff * x) / (kPi * kCutoff * x);
    double w = 0.42 + 0.5 * std::cos(kPi * x / halfWidth) + 0.08 * std::cos(2.0 * kPi * x / halfWidth);
    return sinc * w;
}

using Row = std::array<float, BandLimitedSteps::kTaps>;

// The kernel sampled for a step `offset` samples into its sample. Each row
// sums to exactly one, so that a step settles at its height: taps on a grid
// of 2^-24 are exact in single precision and so are their sums, and a
// central tap takes up the rounding.
Row KernelRow(double offset)
{
    constexpr int taps = BandLimitedSteps::kTaps, centre = BandLimitedSteps::kLatency - 1;
    double exact[taps];
    double sum = 0.0;
    for (int t = 0; t < taps; ++t) {
        exact[t] = WindowedSinc(t - centre - offset, taps / 2.0);
        sum += exact[t];
    }
    Row row{};
    double rounded = 0.0;
    for (int t = 0; t < taps; ++t) {
        row[static_cast<std::size_t>(t)] = static_cast<float>(std::ldexp(std::round(std::ldexp(exact[t] / sum, 24)), -24));
        if (t != centre)
            rounded += row[static_cast<std::size_t>(t)];
    }
    row[centre] = static_cast<float>(1.0 - rounded);
    return row;
}

// Where a row puts its step: the centre of its taps, which sets the area
// the step adds to everything after it.
double FirstMoment(const Row& row)
{
    double moment = 0.0;
    for (int t = 0; t < BandLimitedSteps::kTaps; ++t)
        moment += t * static_cast<double>(row[static_cast<std::size_t>(t)]);
    return moment;
}

// The row for a step at `frac` whose centre lies at `target`. Sampling the
// kernel leaves the centre off the step's time by up to about 1e-4 sample,
// varying with the phase; each step's area is then off by as much, and a
// shape that integrates the steps (the triangle) turns that into spurs well
// below its fundamental. So the kernel is sampled a little early or late
// until the centre is right (a shifted kernel stays band-limited), and the
// last rounding is taken up by the two central taps.
Row CentredKernelRow(double frac, double target)
{
    // The centre moves with the offset at almost exactly one sample per
    // sample, so one correction takes the error from 1e-4 to rounding.
    const Row first = KernelRow(frac);
    Row row = KernelRow(frac - (FirstMoment(first) - target));
    constexpr int centre = BandLimitedSteps::kLatency - 1;
    const float shift = static_cast<float>(std::ldexp(std::round(std::ldexp(FirstMoment(row) - target, 24)), -24));
    row[centre] += shift;
    row[centre + 1] -= shift;
    return row;
}

} // namespace

const BandLimitedSteps::Kernel& BandLimitedSteps::SharedKernel()
{
    static const Kernel kernel = [] {
        Kernel k{};
        // Row 0 sets the latency every other row keeps.
        const double centre = FirstMoment(KernelRow(0.0));
        for (int p = 0; p <= kPhases; ++p) {
            const double frac = static_cast<double>(p) / kPhases;
            k[static_cast<std::size_t>(p)] = CentredKernelRow(frac, centre + frac);
        }
        return k;
    }();
    return kernel;
}

BandLimitedSteps::BandLimitedSteps(int maxFrames)
    : kernel_(&SharedKernel()), deltas_{}, maxFrames_(std::clamp(maxFrames, 1, kMaxFrames))
{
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
    double pending = 0.0;
    for (int i = frames; i < end; ++i)
        pending += deltas_[static_cast<std::size_t>(i)];
    level_ = target_ - pending;
    ShiftOut(frames);
}

void BandLimitedSteps::ShiftOut(int frames)
{
    const int end = std::max(used_, frames);
    const int remaining = end - frames;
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
