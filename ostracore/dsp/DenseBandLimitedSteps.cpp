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

// Where the steps of a stretch of a run land: each one's clock, its sample,
// and its kernel row's place as an offset from the row for phase 0 drawn at
// its sample's start (phase * kRowStride - sample; see DrawSteps).
constexpr int kStretch = 64;
struct StepPlaces {
    double clocks[kStretch];
    // After the last step placed, a sample past any window, which ends the
    // loops over the steps in a window without a count of their own.
    int32_t wholes[kStretch + 1];
    int32_t rowOffsets[kStretch];
};

// Places the next n (at most kStretch) steps of a run from clock t on, with
// the sums, products, roundings and truncations AddStep makes for each, each
// time held to the block as AddStep holds it when kClamp; returns the clock
// after them. The clocks are summed as a chip's timer sums them; the rest
// runs four steps at a time.
template <bool kClamp>
[[gnu::always_inline]] inline double PlaceSteps(double t, double period, double samplesPerClock, double top, int n,
                                                StepPlaces& places)
{
    using Doubles4 = double __attribute__((vector_size(4 * sizeof(double))));
    using Ints4 = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));
    // The last four may reach past the run: those places are never read.
    const int rounded = (n + 3) & ~3;
    for (int k = 0; k < rounded; k += 4) {
        places.clocks[k] = t;
        places.clocks[k + 1] = t += period;
        places.clocks[k + 2] = t += period;
        places.clocks[k + 3] = t += period;
        t += period;
    }
    const Doubles4 scale = {samplesPerClock, samplesPerClock, samplesPerClock, samplesPerClock};
    const Doubles4 zero = {}, end = {top, top, top, top};
    const double lastTime = top - 1e-9;
    const Doubles4 last = {lastTime, lastTime, lastTime, lastTime};
    for (int k = 0; k < rounded; k += 4) {
        Doubles4 clock;
        __builtin_memcpy(&clock, places.clocks + k, sizeof clock);
        Doubles4 time = clock * scale;
        if constexpr (kClamp) {
            time = time < zero ? zero : time;
            time = time >= end ? last : time;
        }
        const Ints4 whole = __builtin_convertvector(time, Ints4);
        const Doubles4 fraction = time - __builtin_convertvector(whole, Doubles4);
        const Doubles4 phases = fraction * static_cast<double>(BandLimitedSteps::kPhases) + 0.5;
        const Ints4 phase = __builtin_convertvector(phases, Ints4);
        const Ints4 rowOffset = phase * kRowStride - whole;
        __builtin_memcpy(places.wholes + k, &whole, sizeof whole);
        __builtin_memcpy(places.rowOffsets + k, &rowOffset, sizeof rowOffset);
    }
    places.wholes[n] = INT32_MAX;
    return places.clocks[n - 1] + period;
}

// changes[k] = (levels[k] - the level before) * scale (`from` before the
// first), as each step's delta is taken, eight at a time; returns whether
// every level differs from the one before it, as an FM chip's levels do
// through most stretches.
[[gnu::always_inline]] inline bool ScaledChanges(const float* levels, int n, float from, float scale, float* changes)
{
    using Mask = int32_t __attribute__((vector_size(kOctet * sizeof(int32_t))));
    bool held = levels[0] == from;
    changes[0] = (levels[0] - from) * scale;
    const Octet scales = {scale, scale, scale, scale, scale, scale, scale, scale};
    Mask same = {};
    int k = 1;
    for (; k + kOctet <= n; k += kOctet) {
        Octet now, before;
        LoadOctet(now, levels + k);
        LoadOctet(before, levels + k - 1);
        same |= now == before;
        StoreOctet(changes + k, (now - before) * scales);
    }
    for (; k < n; ++k) {
        held = held || levels[k] == levels[k - 1];
        changes[k] = (levels[k] - levels[k - 1]) * scale;
    }
    uint64_t lanes[4];
    __builtin_memcpy(lanes, &same, sizeof lanes);
    return !held && (lanes[0] | lanes[1] | lanes[2] | lanes[3]) == 0;
}

// terms[k], the area each change adds: the level it leaves times the clocks
// since the change before (`from` since `since` for the first), four at a
// time.
[[gnu::always_inline]] inline void AreaTerms(const float* levels, int n, float from, double since,
                                             const double* clocks, double* terms)
{
    using Floats4 = float __attribute__((vector_size(4 * sizeof(float))));
    using Doubles4 = double __attribute__((vector_size(4 * sizeof(double))));
    terms[0] = from * (clocks[0] - since);
    int k = 1;
    for (; k + 4 <= n; k += 4) {
        Floats4 before;
        Doubles4 now, then;
        __builtin_memcpy(&before, levels + k - 1, sizeof before);
        __builtin_memcpy(&now, clocks + k, sizeof now);
        __builtin_memcpy(&then, clocks + k - 1, sizeof then);
        const Doubles4 term = __builtin_convertvector(before, Doubles4) * (now - then);
        __builtin_memcpy(terms + k, &term, sizeof term);
    }
    for (; k < n; ++k)
        terms[k] = levels[k - 1] * (clocks[k] - clocks[k - 1]);
}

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
//
// Where each step lands hangs only on its clock, not on the levels, so the
// sample and kernel row of a stretch of steps are worked out first, four at
// a time (the same products, differences and truncations as one at a time),
// and the drawing reads them.
template <bool kClamp, bool kArea>
[[gnu::always_inline]] inline int DenseBandLimitedSteps::DrawSteps(const DenseRun& run, float& level, float scale,
                                                                   const float* rows, float* d, double top,
                                                                   double& target, int& end, DenseArea& area)
{
    // Locals, since the stores to the step buffer could otherwise alias them.
    const float* const levels = run.levels;
    const int count = run.count;
    const double period = run.clockPeriod;
    double sum = target;
    int changes = 0;
    int64_t latest = -1;
    float from = level;
    double under = area.area, since = area.clock;
    double t = run.firstClock;
    StepPlaces places;
    int n = std::min(count, kStretch);
    t = PlaceSteps<kClamp>(t, period, run.samplesPerClock, top, n, places);
    // The times only grow, so no step lands before the first time's sample.
    int64_t base = places.wholes[0];
    const float* rowBase = rows + kLargestOffset + base;
    // The last sample a step may land in for the window as it stands.
    int32_t last = static_cast<int32_t>(base) + kLargestOffset;
    Octet w0, w1, w2;
    LoadOctet(w0, d + base);
    LoadOctet(w1, d + base + kOctet);
    LoadOctet(w2, d + base + 2 * kOctet);
    for (int first = 0; first < count;) {
        const float* const stretch = levels + first;
        // The window moves on between the steps that land in it, not in
        // their loop, where the compiler turned its three octets over in
        // every step; moving on ahead of a step that leaves the level as it
        // is only stores the window sooner.
        auto moveOn = [&] {
            StoreOctet(d + base, w0);
            base += kOctet;
            last += kOctet;
            rowBase += kOctet;
            w0 = w1;
            w1 = w2;
            LoadOctet(w2, d + base + 2 * kOctet);
        };
        auto addStep = [&](int k, float delta) __attribute__((always_inline)) {
            const float* row = rowBase + places.rowOffsets[k];
            const Octet scaled = {delta, delta, delta, delta, delta, delta, delta, delta};
            Octet taps;
            LoadOctet(taps, row);
            w0 += scaled * taps;
            LoadOctet(taps, row + kOctet);
            w1 += scaled * taps;
            LoadOctet(taps, row + 2 * kOctet);
            w2 += scaled * taps;
        };
        float deltas[kStretch];
        if (ScaledChanges(stretch, n, from, scale, deltas)) {
            // Every step is drawn, so the deltas, their sum and the area
            // come apart from the drawing, in the same order of sums.
            [[maybe_unused]] double terms[kStretch];
            if constexpr (kArea) {
                AreaTerms(stretch, n, from, since, places.clocks, terms);
                since = places.clocks[n - 1];
            }
            for (int k = 0; k < n;) {
                for (; places.wholes[k] <= last; ++k) {
                    addStep(k, deltas[k]);
                    sum += deltas[k];
                    if constexpr (kArea)
                        under += terms[k];
                }
                if (k < n)
                    moveOn();
            }
            from = stretch[n - 1];
            changes += n;
            latest = places.wholes[n - 1];
        } else {
            for (int k = 0; k < n;) {
                for (; places.wholes[k] <= last; ++k) {
                    const float next = stretch[k];
                    if (next == from)
                        continue;
                    if constexpr (kArea) {
                        const double clock = places.clocks[k];
                        under += from * (clock - since);
                        since = clock;
                    }
                    // A change too small to survive the scale draws zeros:
                    // nothing that AddStep, which leaves it out, would not
                    // also give.
                    const float delta = (next - from) * scale;
                    from = next;
                    ++changes;
                    addStep(k, delta);
                    sum += delta;
                    latest = places.wholes[k];
                }
                if (k < n)
                    moveOn();
            }
        }
        first += n;
        n = std::min(count - first, kStretch);
        if (n > 0)
            t = PlaceSteps<kClamp>(t, period, run.samplesPerClock, top, n, places);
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
