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
    // For settings with the bass cut on (BandLimitFilter's coefficients).
    void Configure(const BandLimitSettings& settings, float sampleRate);
    // Writes `n` filtered samples from the level's `n` changes.
    void Process(const float* changes, float* out, int n);
    // True when the filter rests: no changes give no output.
    bool Resting() const { return low_ == 0.0f && out_ == 0.0f; }
    void Reset() { low_ = out_ = 0.0f; }

private:
    template <bool kTreble>
    void ProcessWith(const float* changes, float* out, int n);

    bool trebleOn_ = false;
    float keep_ = 1.0f, take_ = 0.0f, wet_ = 0.0f, dry_ = 1.0f, pole_ = 0.0f;
    // The shelf's low-pass of the changes, and the last output.
    float low_ = 0.0f, out_ = 0.0f;
};

} // namespace oc
