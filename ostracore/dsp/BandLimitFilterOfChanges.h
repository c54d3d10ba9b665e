#pragma once
// The band-limit filter (treble shelf, then bass cut) run on the changes of
// a level instead of on the level. With the bass cut on, the output depends
// on the level only through its changes: the cut's difference of successive
// shelf outputs is the shelf applied to the level's changes. So integrating
// the band-limited steps, a third recursion, drops out, and the two left
// (the shelf's low-pass and the bass cut) run four samples at a time.
#include "system/GeneratorUnit.h"

namespace oc {

class BandLimitFilterOfChanges {
public:
    using Quad = float __attribute__((vector_size(4 * sizeof(float))));

    // For settings with the bass cut on (BandLimitFilter's coefficients).
    void Configure(const BandLimitSettings& settings, float sampleRate);
    // Writes `n` filtered samples from the level's `n` changes.
    void Process(const float* changes, float* out, int n);
    // Process handing the filtered samples over instead of writing them:
    // each four at once to putQuad(index of the first, quad), the last n % 4
    // one at a time to putOne(index, value). A caller that interleaves or
    // adds them does so in the same loop, without a block in between.
    template <class PutQuad, class PutOne>
    [[gnu::always_inline]] inline void ProcessEach(const float* changes, int n, PutQuad&& putQuad, PutOne&& putOne)
    {
        trebleOn_ ? ProcessWith<true>(changes, n, putQuad, putOne) : ProcessWith<false>(changes, n, putQuad, putOne);
    }
    // True when the filter rests: no changes give no output.
    bool Resting() const { return low_ == 0.0f && out_ == 0.0f; }
    void Reset() { low_ = out_ = 0.0f; }

private:
    using QuadIndex = int __attribute__((vector_size(4 * sizeof(int))));

    // The coefficients that run y[n] = a y[n-1] + v[n] four samples at a time.
    struct QuadRecursion {
        Quad a1, a2, powers;

        explicit QuadRecursion(float a)
            : a1(Quad{a, a, a, a}), a2(Quad{a * a, a * a, a * a, a * a}),
              powers(Quad{a, a * a, a * a * a, a * a * a * a})
        {
        }
        // Four outputs from four inputs and the output before them (in every
        // lane): each lane first takes in the lane before it, then the one two
        // before (a prefix sum in two shifts), then the carried output.
        Quad Run(Quad v, Quad prior) const
        {
            const Quad zero = {};
            v += a1 * __builtin_shuffle(zero, v, QuadIndex{0, 4, 5, 6});
            v += a2 * __builtin_shuffle(zero, v, QuadIndex{0, 1, 4, 5});
            return v + powers * prior;
        }
    };
    static Quad Last(Quad v) { return __builtin_shuffle(v, QuadIndex{3, 3, 3, 3}); }
    static Quad Splat(float x) { return Quad{x, x, x, x}; }
    // Flushing tiny values keeps silence from decaying into denormals.
    static float Flushed(float x) { return (x < 1e-20f && x > -1e-20f) ? 0.0f : x; }

    template <bool kTreble, class PutQuad, class PutOne>
    [[gnu::always_inline]] inline void ProcessWith(const float* changes, int n, PutQuad& putQuad, PutOne& putOne)
    {
        const QuadRecursion shelf(keep_), bass(pole_);
        const Quad take = Splat(take_), wet = Splat(wet_), dry = Splat(dry_);
        Quad low = Splat(low_), y = Splat(out_);
        // Counted in whole quads, so that where n is known when built the
        // tail's start is known too and a tail of none is no loop at all.
        const int whole = n / 4 * 4;
        for (int i = 0; i < whole; i += 4) {
            Quad u;
            __builtin_memcpy(&u, changes + i, sizeof u);
            if constexpr (kTreble) {
                low = shelf.Run(take * u, low);
                u = wet * low + dry * u;
                low = Last(low);
            }
            y = bass.Run(u, y);
            putQuad(i, y);
            y = Last(y);
        }
        float lowLevel = low[0], last = y[0];
        for (int i = whole; i < n; ++i) {
            float u = changes[i];
            if constexpr (kTreble) {
                lowLevel = keep_ * lowLevel + take_ * u;
                u = wet_ * lowLevel + dry_ * u;
            }
            last = pole_ * last + u;
            putOne(i, last);
        }
        low_ = Flushed(lowLevel);
        out_ = Flushed(last);
    }

    bool trebleOn_ = false;
    float keep_ = 1.0f, take_ = 0.0f, wet_ = 0.0f, dry_ = 1.0f, pole_ = 0.0f;
    // The shelf's low-pass of the changes, and the last output.
    float low_ = 0.0f, out_ = 0.0f;
};

} // namespace oc
