#pragma once
// The output filter of band-limited generators: a first-order treble shelf
// that falls from unity at the treble frequency to the treble attenuation at
// half the sample rate, then a one-pole high-pass (bass cut).
#include "system/GeneratorUnit.h"

namespace oc {

class BandLimitFilter {
public:
    void Configure(const BandLimitSettings& settings, float sampleRate);
    float Process(float x)
    {
        if (trebleOn_) {
            lowState_ += trebleCoef_ * (x - lowState_);
            x = lowState_ + trebleGain_ * (x - lowState_);
        }
        if (bassOn_) {
            float y = x - prevIn_ + bassCoef_ * prevOut_;
            prevIn_ = x;
            // Flushing tiny values keeps silence from decaying into denormals.
            prevOut_ = (y < 1e-20f && y > -1e-20f) ? 0.0f : y;
            x = prevOut_;
        }
        return x;
    }
    // Process with the stage choice made by the caller (TrebleOn, BassOn),
    // for loops that choose once and filter as they go.
    template <bool kTreble, bool kBass>
    float ProcessWith(float x)
    {
        if constexpr (kTreble) {
            lowState_ += trebleCoef_ * (x - lowState_);
            x = lowState_ + trebleGain_ * (x - lowState_);
        }
        if constexpr (kBass) {
            float y = x - prevIn_ + bassCoef_ * prevOut_;
            prevIn_ = x;
            prevOut_ = (y < 1e-20f && y > -1e-20f) ? 0.0f : y;
            x = prevOut_;
        }
        return x;
    }
    bool TrebleOn() const { return trebleOn_; }
    bool BassOn() const { return bassOn_; }
    // Process over a block in place, with the stage choice made once.
    void ProcessBlock(float* block, int n);
    // ProcessBlock of a whole render block (kBlockFrames samples).
    void ProcessWholeBlock(float* block);
    // True while the high-passed output has not yet decayed to silence.
    bool IsRinging() const;
    void Reset();

private:
    // The filter's state, as a block's run carries it.
    struct Stages {
        float low, in, out;
    };
    Stages State() const { return {lowState_, prevIn_, prevOut_}; }
    void SetState(Stages s)
    {
        lowState_ = s.low;
        prevIn_ = s.in;
        prevOut_ = s.out;
    }
    void ProcessBlockOf(float* block, int n);
    template <bool kTreble, bool kBass>
    void ProcessBlockWith(float* block, int n);
    // n samples from `in` to `out` (which may be `in`) from state `s`, the
    // bass cut's flush on with kFlush; returns the state after them.
    template <bool kTreble, bool kBass, bool kFlush>
    Stages Run(Stages s, const float* in, float* out, int n) const;

    bool trebleOn_ = false;
    float trebleCoef_ = 0.0f, trebleGain_ = 1.0f, lowState_ = 0.0f;
    bool bassOn_ = false;
    float bassCoef_ = 0.0f, prevIn_ = 0.0f, prevOut_ = 0.0f;
};

} // namespace oc
