#pragma once
// Band-limited step synthesis. A generator that changes its output level
// abruptly (pulse edges, chip DAC writes) records each change as a step at a
// fractional time; the steps are drawn with a windowed-sinc kernel and the
// result integrated, so the output has no aliasing above the kernel's cutoff.
// Output is delayed by kLatency samples. The buffer lives inside the object,
// so a generator that holds one allocates nothing when it is created.
#include <array>
#include <cstddef>
#include <cstring>

namespace oc {

class BandLimitedSteps {
public:
    // Steps are drawn with the nearest of kPhases kernel rows: within 1/2048
    // of a sample of their time. Coarser phases jitter the edges of high
    // notes enough to be heard as spurs beside every harmonic (64 phases:
    // -54 dB at note 108); 1024 keep them below -70 dB for the price of one
    // row per step (a second row to interpolate between costs chips, which
    // step every chip sample, a tenth of their speed).
    static constexpr int kPhases = 1024;
    static constexpr int kTaps = 16;
    static constexpr int kLatency = kTaps / 2;
    // The longest block any owner asks for (generators read at most 66).
    static constexpr int kMaxFrames = 256;

    // maxFrames: the longest block Read may be asked for, at most kMaxFrames.
    explicit BandLimitedSteps(int maxFrames = kMaxFrames);

    // A step of `delta` at `time` samples after the start of the current
    // block; time must lie in [0, maxFrames).
    void AddStep(double time, float delta)
    {
        if (delta == 0.0f)
            return;
        if (time < 0.0)
            time = 0.0;
        if (time >= maxFrames_)
            time = maxFrames_ - 1e-9;
        const int whole = static_cast<int>(time);
        const int phase = static_cast<int>((time - whole) * kPhases + 0.5);
        AddKernel(deltas_.data() + whole, (*kernel_)[static_cast<std::size_t>(phase)].data(), delta);
        target_ += delta;
        MarkUsed(whole + kTaps);
    }
    // A change spread over one whole sample (continuous signals such as ramps
    // need no band-limiting).
    void AddSmooth(int sample, float delta)
    {
        sample = sample < 0 ? 0 : sample >= maxFrames_ ? maxFrames_ - 1 : sample;
        deltas_[static_cast<std::size_t>(sample + kLatency)] += delta;
        target_ += delta;
        MarkUsed(sample + kLatency + 1);
    }
    // AddSmooth for a run of samples: deltas[k] lands within sample first + k.
    void AddSmoothRun(int first, const float* deltas, int count);
    // Writes `frames` output samples (every `stride`-th float of out) and
    // starts the next block.
    void Read(float* out, int frames, int stride = 1)
    {
        ReadEach(frames, [&](int i, float level) { out[i * stride] = level; });
    }
    // Hands each of `frames` output samples to sink(index, level) and starts
    // the next block: a caller that filters the output can do so in the same
    // loop, where the two recursions overlap.
    template <class Sink>
    void ReadEach(int frames, Sink&& sink)
    {
        frames = frames < maxFrames_ ? frames : maxFrames_;
        // Single precision is enough within a block: StartNextBlock sets the
        // level from the running total again.
        float level = static_cast<float>(level_);
        for (int i = 0; i < frames; ++i) {
            level += deltas_[static_cast<std::size_t>(i)];
            sink(i, level);
        }
        level_ = level;
        StartNextBlock(frames);
    }
    // The level's changes over the current block, one per sample, for a
    // caller that filters them itself; Advance then starts the next block.
    // Such a caller never reads the level, so Advance does not work it out
    // (Level stays where the last Read left it).
    const float* Changes() const { return deltas_.data(); }
    void Advance(int frames) { ShiftOutInEights(frames < maxFrames_ ? frames : maxFrames_); }
    // Builds the shared kernel table (a few milliseconds, once per process)
    // if nothing has yet: the audio system does so when it is made, so that
    // no render waits for it.
    static void PrepareKernel() { SharedKernel(); }
    // Current output level after the last Read.
    float Level() const { return static_cast<float>(level_); }
    // True while steps already added still reach into coming blocks.
    bool Pending() const { return used_ > 0; }
    void Reset();

private:
    // Draws runs of chip samples with the same kernel and bookkeeping.
    friend class DenseBandLimitedSteps;

    // Adds delta times a kernel row, four taps at a time: the same products
    // and sums as one tap at a time, in a quarter of the instructions. Chips
    // add a step every chip sample, so this is much of their cost.
    //
    // The quads are read and written as floats (a vector of floats, aligned
    // as a float), not copied as bytes: a copy's stores may overwrite
    // anything, so a caller's counters and sums in memory were stored and
    // loaded again around every step; float stores leave all but floats be.
    static void AddKernel(float* d, const float* taps, float delta)
    {
        using Quad = float __attribute__((vector_size(4 * sizeof(float)), aligned(alignof(float))));
        const Quad scale = {delta, delta, delta, delta};
        for (int t = 0; t < kTaps; t += 4)
            *reinterpret_cast<Quad*>(d + t) += scale * *reinterpret_cast<const Quad*>(taps + t);
    }

    // Carries what reaches past a block of `frames` (kernel tails, steps
    // placed ahead) to the start of the next one.
    void StartNextBlock(int frames);
    // Moves what lies beyond the first `frames` samples to the start.
    void ShiftOut(int frames);
    // ShiftOut for a caller built for AVX2 (the shared chip output's read,
    // which filters the changes itself), eight floats at a time inline. The
    // usual block, 32 frames whose steps lie within it, reaches no further
    // than entry 47 (the last sample's step and its 16 taps), so a window of
    // seven eights holds it; a block reaching further takes ShiftOut. With
    // `end` within the window, entries at and beyond it are zero, so moving
    // the window's floats down by `frames` moves what remains and leaves
    // zeros behind it, and the entries past the window were zero and stay
    // so. A few straight moves, where the library's move and fill cost more
    // in their set-up than the few dozen floats take. Moving forward eight
    // at a time is safe for any shift: each eight are read before anything
    // of theirs is overwritten.
    // (Callers built for any processor keep ShiftOut: there an eight-float
    // vector goes through the stack, and four-float moves of the whole
    // window cost more than the library's of what the oscillators leave.)
    void ShiftOutInEights(int frames)
    {
        using Eight = float __attribute__((vector_size(8 * sizeof(float))));
        constexpr int kShiftWindow = 56;
        const int end = used_ > frames ? used_ : frames;
        if (end > kShiftWindow || frames + kShiftWindow > static_cast<int>(deltas_.size())) {
            ShiftOut(frames);
            return;
        }
        float* d = deltas_.data();
#pragma GCC unroll 7
        for (int i = 0; i < kShiftWindow; i += 8) {
            Eight eight;
            __builtin_memcpy(&eight, d + frames + i, sizeof eight);
            __builtin_memcpy(d + i, &eight, sizeof eight);
        }
        used_ = end - frames;
    }

    // Single precision holds the kernel and the drawn steps to 1e-7 of a
    // step; the running level is kept in double.
    using Kernel = std::array<std::array<float, kTaps>, kPhases + 1>;
    static const Kernel& SharedKernel();

    const Kernel* kernel_;
    // Steps reach only the first maxFrames_ + kTaps + 1 entries, which Reset
    // clears. DenseBandLimitedSteps' window also adds zeros to a few entries
    // past them, so the whole array starts at zero and stays there.
    std::array<float, kMaxFrames + kTaps + 1> deltas_;
    // Entries at and beyond used_ are zero, so Read shifts and clears only
    // what steps actually reached.
    void MarkUsed(int end)
    {
        if (end > used_)
            used_ = end;
    }

    double level_ = 0.0;
    // Sum of every step added: the level once all of them are read. Each
    // block sets the level so that it and the steps still to come reach it,
    // so that the rounding of the single-precision steps does not add up.
    double target_ = 0.0;
    int maxFrames_;
    int used_ = 0;
};

} // namespace oc
