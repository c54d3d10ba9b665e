#pragma once
// The output filter of band-limited generators: a first-order treble shelf
// that falls from unity at the treble frequency to the treble attenuation at
// half the sample rate, then a one-pole high-pass (bass cut).
#include "system/GeneratorUnit.h"

namespace oc {

class BandLimitFilter {
public:
    void Configure(const BandLimitSettings& settings, float sampleRate);
    float Process(float x);
    // True while the high-passed output has not yet decayed to silence.
    bool IsRinging() const;
    void Reset();

private:
    bool trebleOn_ = false;
    float trebleCoef_ = 0.0f, trebleGain_ = 1.0f, lowState_ = 0.0f;
    bool bassOn_ = false;
    float bassCoef_ = 0.0f, prevIn_ = 0.0f, prevOut_ = 0.0f;
};

} // namespace oc
