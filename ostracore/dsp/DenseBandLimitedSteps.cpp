#include "dsp/DenseBandLimitedSteps.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "dsp/ProcessorVariants.h"

namespace oc {

namespace {

using Octet = float __attribute__((vector_size(8 * sizeof(float))));
constexpr int kTaps = BandLimitedSteps::kTaps;
constexpr int kOctet = 8;
// The window of the step buffer that the drawing keeps in registers: three
// octets, so that a step lands in it at any offset 0..8 from its start.
constexpr int kWindow = 3 * kOctet;
constexpr int kLargestOffset = kWindow - kTaps;
// The kernel rows, each after eight zeros and spaced kWindow apart, so that
// kWindow taps read from kLargestOffset - offset past a row's start are the
// row shifted by `offset`, with zeros around it (the next row's zeros, or
// the table's last eight, follow each row).
constexpr int kRowStride = kLargestOffset + kTaps;
static_assert(kRowStride == kWindow);
constexpr std::size_t kRows = BandLimitedSteps::kPhases + 1;

struct PaddedKernel {
    float taps[kRows * kRowStride + kLargestOffset] = {};
    // rowAt(i) is the i-th kernel row's first tap.
    template <class RowAt>
    explicit PaddedKernel(RowAt&& rowAt)
    {
        for (std::size_t row = 0; row < kRows; ++row)
            std::copy_n(rowAt(row), kTaps, taps + row * kRowStride + kLargestOffset);
    }
};

// By reference, so that the octets pass the same way with or without AVX.
void LoadOctet(Octet& o, const float* at) { __builtin_memcpy(&o, at, sizeof o); }
void StoreOctet(float* at, const Octet& o) { __builtin_memcpy(at, &o, sizeof o); }

} // namespace

const float* DenseBandLimitedSteps::PaddedRows()
{
    // Built in place: it is too large for the stack of an audio thread.
    static const PaddedKernel padded([](std::size_t row) { return BandLimitedSteps::SharedKernel()[row].data(); });
    return padded.taps;
}

// Consecutive steps of a chip overlap in all but a tap or two, so a step
// drawn into memory reads back what the one before it has just written, at
// an offset the processor cannot forward from its stores: each step then
// waits for the last to reach the cache. The steps are added instead into a
// window of the buffer held in registers, which moves on an octet at a time
// as the steps do; each entry gets the same additions in the same order
// (the padding adds zeros, which leave every sum as it is), so the output is
// the same to the bit.
template <bool kClamp, bool kArea>
inline int DenseBandLimitedSteps::DrawSteps(const DenseRun& run, float& level, float scale, const float* rows,
                                            float* d, double top, double& target, int& end, DenseArea& area)
{
    // Locals, since the stores to the step buffer could otherwise alias them.
    const float* const levels = run.levels;
    const int count = run.count;
    const double period = run.clockPeriod, samplesPerClock = run.samplesPerClock, last = top - 1e-9;
    auto sampleTime = [&](double clock) {
        double time = clock * samplesPerClock;
        if constexpr (kClamp) {
            time = time < 0.0 ? 0.0 : time;
            time = time >= top ? last : time;
        }
        return time;
    };
    double sum = target;
    int changes = 0;
    int64_t latest = -1;
    float from = level;
    double under = area.area, since = area.clock;
    double t = run.firstClock;
    // The times only grow, so no step lands before the first time's sample.
    int64_t base = static_cast<int64_t>(sampleTime(t));
    Octet w0, w1, w2;
    LoadOctet(w0, d + base);
    LoadOctet(w1, d + base + kOctet);
    LoadOctet(w2, d + base + 2 * kOctet);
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
        const double time = sampleTime(t);
        const int64_t whole = static_cast<int64_t>(time);
        const int64_t phase = static_cast<int64_t>((time - static_cast<double>(whole)) * BandLimitedSteps::kPhases + 0.5);
        int64_t offset = whole - base;
        while (offset > kLargestOffset) {
            StoreOctet(d + base, w0);
            base += kOctet;
            offset -= kOctet;
            w0 = w1;
            w1 = w2;
            LoadOctet(w2, d + base + 2 * kOctet);
        }
        const float* row = rows + phase * kRowStride + kLargestOffset - offset;
        const Octet scaled = {delta, delta, delta, delta, delta, delta, delta, delta};
        Octet taps;
        LoadOctet(taps, row);
        w0 += scaled * taps;
        LoadOctet(taps, row + kOctet);
        w1 += scaled * taps;
        LoadOctet(taps, row + 2 * kOctet);
        w2 += scaled * taps;
        sum += delta;
        latest = whole;
    }
    StoreOctet(d + base, w0);
    StoreOctet(d + base + kOctet, w1);
    StoreOctet(d + base + 2 * kOctet, w2);
    // The times only grow, so the last step reaches furthest.
    if (latest >= 0 && static_cast<int>(latest) + kTaps > end)
        end = static_cast<int>(latest) + kTaps;
    level = from;
    target = sum;
    if constexpr (kArea)
        area = {under, since};
    return changes;
}

int DenseBandLimitedSteps::Follow(const DenseRun& run, float from, DenseArea* area, BandLimitedSteps* steps,
                                  float scale)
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
        if (steps)
            steps->AddStep(t * run.samplesPerClock, (run.levels[k] - from) * scale);
        from = run.levels[k];
        ++changes;
    }
    return changes;
}

// The levels are a step function of the clock, each level held for one
// period, so the area is the level before the run up to its first clock and
// then the sum of the levels times the period: a sum that runs in vectors,
// where following each change to add its stretch is a serial chain. The two
// agree to the rounding of doubles.
OC_PROCESSOR_VARIANTS
void DenseBandLimitedSteps::AddArea(const DenseRun& run, float from, DenseArea& area)
{
    using Floats4 = float __attribute__((vector_size(4 * sizeof(float))));
    using Doubles4 = double __attribute__((vector_size(4 * sizeof(double))));
    if (run.count <= 0)
        return;
    // The last level holds on past the run, so it is left to the caller.
    const int held = run.count - 1;
    Doubles4 lanes = {};
    int k = 0;
    for (; k + 4 <= held; k += 4) {
        Floats4 four;
        __builtin_memcpy(&four, run.levels + k, sizeof four);
        lanes += __builtin_convertvector(four, Doubles4);
    }
    double sum = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    for (; k < held; ++k)
        sum += run.levels[k];
    area.area += from * (run.firstClock - area.clock) + sum * run.clockPeriod;
    area.clock = run.firstClock + held * run.clockPeriod;
}

// Eight taps at a time where the processor has them; the products and sums
// are the same without fused multiply-adds, so every processor gets the same
// output.
OC_PROCESSOR_VARIANTS
int DenseBandLimitedSteps::Draw(BandLimitedSteps& steps, const DenseRun& run, float from, float scale,
                                DenseArea* area)
{
    if (run.count <= 0)
        return 0;
    if (scale == 0.0f)
        return Follow(run, from, area, nullptr, 0.0f);
    // The window reaches kWindow entries past the sample of a step, where
    // the buffer holds only kTaps + 1 past its longest block: a block too long for
    // that takes its steps one at a time.
    if (steps.maxFrames_ + kWindow > static_cast<int>(steps.deltas_.size()))
        return Follow(run, from, area, &steps, scale);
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
    const float* const rows = PaddedRows();
    int changes;
    if (area)
        changes = inside ? DrawSteps<false, true>(run, from, scale, rows, d, top, target, end, kept)
                         : DrawSteps<true, true>(run, from, scale, rows, d, top, target, end, kept);
    else
        changes = inside ? DrawSteps<false, false>(run, from, scale, rows, d, top, target, end, kept)
                         : DrawSteps<true, false>(run, from, scale, rows, d, top, target, end, kept);
    steps.target_ = target;
    steps.used_ = end;
    return changes;
}

} // namespace oc
