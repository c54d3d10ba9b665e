#pragma once
// Band-limited steps for a chip whose output changes every chip sample: the
// FM chips put out a new level at a fixed spacing of their clock, so a run
// of levels becomes a run of steps. Drawing the run in one pass keeps the
// chip's own loop free of the step code, and the step buffer's end in
// registers from one step to the next, where a step at a time has to read
// back what the step before it has just written.
//
// The steps are the ones BandLimitedSteps::AddStep draws for each change,
// with the same times, kernel rows and order of additions, so the output is
// the same to the bit.
#include "dsp/BandLimitedSteps.h"

namespace oc {

// `count` levels, the k-th at clock firstClock + k * clockPeriod (counted by
// adding the period once per level, as a chip's sample timer counts).
struct DenseRun {
    double firstClock = 0.0;
    double clockPeriod = 1.0;
    double samplesPerClock = 1.0;
    const float* levels = nullptr;
    int count = 0;
};

// The area under the unscaled levels up to `clock`, which a caller keeps
// over a block: each change adds the level it leaves times the clocks since
// the change before.
struct DenseArea {
    double area = 0.0;
    double clock = 0.0;
};

class DenseBandLimitedSteps {
public:
    // Draws each change of the run from `from` on as a step scaled by
    // `scale` into `steps`, and adds to `area` when one is given; returns
    // the number of changes.
    static int Draw(BandLimitedSteps& steps, const DenseRun& run, float from, float scale,
                    DenseArea* area = nullptr);
    // Draw without drawing: adds to `area` as Draw does (to the rounding of
    // doubles), for a run whose steps are drawn elsewhere.
    static void AddArea(const DenseRun& run, float from, DenseArea& area);
    // Builds the kernel rows as the drawing reads them (once per process)
    // if nothing has yet: the audio system does so when it is made, so that
    // no render waits for it.
    static void PrepareKernel() { PaddedRows(); }

private:
    // The steps of a run whose times all lie inside the block (kClamp
    // false), or of any run, each time held to the block as AddStep holds it;
    // returns the number of changes.
    template <bool kClamp, bool kArea>
    static int DrawSteps(const DenseRun& run, float& level, float scale, const float* rows, float* d, double top,
                         double& target, int& end, DenseArea& area);
    // Counts the changes and keeps the area, drawing each change with
    // AddStep when given `steps`.
    static int Follow(const DenseRun& run, float from, DenseArea* area, BandLimitedSteps* steps, float scale);
    // The shared kernel's rows laid out for drawing into a window of the
    // step buffer (see DrawSteps).
    static const float* PaddedRows();
};

} // namespace oc
