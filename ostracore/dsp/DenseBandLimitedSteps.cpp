#include "dsp/DenseBandLimitedSteps.h"

#include <cstdint>

namespace oc {

template <bool kClamp, bool kArea>
inline int DenseBandLimitedSteps::DrawSteps(const DenseRun& run, float& level, float scale,
                                            const BandLimitedSteps::Kernel& kernel, float* d, double top,
                                            double& target, int& end, DenseArea& area)
{
    using Octet = float __attribute__((vector_size(8 * sizeof(float))));
    constexpr int kTaps = BandLimitedSteps::kTaps;
    // Locals, since the stores to the step buffer could otherwise alias them.
    const float* const levels = run.levels;
    const int count = run.count;
    const double period = run.clockPeriod, samplesPerClock = run.samplesPerClock, last = top - 1e-9;
    double sum = target;
    int changes = 0;
    int64_t latest = -1;
    float from = level;
    double under = area.area, since = area.clock;
    double t = run.firstClock;
#pragma GCC unroll 4
    for (int k = 0; k < count; ++k, t += period) {
        const float next = levels[k];
        if (next == from)
            continue;
        if constexpr (kArea) {
            under += from * (t - since);
            since = t;
        }
        // A change too small to survive the scale draws zeros: nothing
        // that AddStep, which leaves it out, would not also give.
        const float delta = (next - from) * scale;
        from = next;
        ++changes;
        double time = t * samplesPerClock;
        if constexpr (kClamp) {
            time = time < 0.0 ? 0.0 : time;
            time = time >= top ? last : time;
        }
        const int64_t whole = static_cast<int64_t>(time);
        const int64_t phase = static_cast<int64_t>((time - static_cast<double>(whole)) * BandLimitedSteps::kPhases + 0.5);
        const float* row = kernel[static_cast<std::size_t>(phase)].data();
        float* at = d + whole;
        const Octet scaled = {delta, delta, delta, delta, delta, delta, delta, delta};
        for (int i = 0; i < kTaps; i += 8) {
            Octet taps, sums;
            __builtin_memcpy(&sums, at + i, sizeof sums);
            __builtin_memcpy(&taps, row + i, sizeof taps);
            sums += scaled * taps;
            __builtin_memcpy(at + i, &sums, sizeof sums);
        }
        sum += delta;
        latest = whole;
    }
    // The times only grow, so the last step reaches furthest.
    if (latest >= 0 && static_cast<int>(latest) + kTaps > end)
        end = static_cast<int>(latest) + kTaps;
    level = from;
    target = sum;
    if constexpr (kArea)
        area = {under, since};
    return changes;
}

int DenseBandLimitedSteps::Follow(const DenseRun& run, float from, DenseArea* area)
{
    int changes = 0;
    double t = run.firstClock;
    for (int k = 0; k < run.count; ++k, t += run.clockPeriod) {
        if (run.levels[k] == from)
            continue;
        if (area) {
            area->area += from * (t - area->clock);
            area->clock = t;
        }
        from = run.levels[k];
        ++changes;
    }
    return changes;
}

// Eight taps at a time where the processor has them; the products and sums
// are the same without fused multiply-adds, so every processor gets the same
// output.
__attribute__((target_clones("avx2", "default")))
int DenseBandLimitedSteps::Draw(BandLimitedSteps& steps, const DenseRun& run, float from, float scale,
                                DenseArea* area)
{
    if (run.count <= 0)
        return 0;
    if (scale == 0.0f)
        return Follow(run, from, area);
    const double top = steps.maxFrames_;
    double target = steps.target_;
    int end = steps.used_;
    // The times only grow, so the first and the last say whether any needs
    // holding to the block. The last is estimated by a product instead of
    // the sum the drawing makes, with a period to spare for the rounding:
    // a run that may reach the end takes the path that holds each time,
    // which leaves a time inside the block as it is.
    const double lastClock = run.firstClock + run.count * run.clockPeriod;
    const bool inside = run.firstClock >= 0.0 && lastClock * run.samplesPerClock < top;
    float* const d = steps.deltas_.data();
    DenseArea none;
    DenseArea& kept = area ? *area : none;
    const BandLimitedSteps::Kernel& kernel = *steps.kernel_;
    int changes;
    if (area)
        changes = inside ? DrawSteps<false, true>(run, from, scale, kernel, d, top, target, end, kept)
                         : DrawSteps<true, true>(run, from, scale, kernel, d, top, target, end, kept);
    else
        changes = inside ? DrawSteps<false, false>(run, from, scale, kernel, d, top, target, end, kept)
                         : DrawSteps<true, false>(run, from, scale, kernel, d, top, target, end, kept);
    steps.target_ = target;
    steps.used_ = end;
    return changes;
}

} // namespace oc
