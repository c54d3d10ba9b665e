#include "dsp/BandLimitFilter.h"

#include <cmath>

namespace oc {

void BandLimitFilter::Configure(const BandLimitSettings& s, float sampleRate)
{
    constexpr float kTwoPi = 6.28318530718f;
    trebleOn_ = s.trebleFrequency > 0.0f && s.trebleFrequency < sampleRate * 0.5f;
    if (trebleOn_) {
        trebleCoef_ = 1.0f - std::exp(-kTwoPi * s.trebleFrequency / sampleRate);
        trebleGain_ = s.trebleAttenuation;
    }
    bassOn_ = s.highPassFrequency > 0.0f;
    if (bassOn_)
        bassCoef_ = std::exp(-kTwoPi * s.highPassFrequency / sampleRate);
}

bool BandLimitFilter::IsRinging() const
{
    return std::fabs(prevOut_) >= 1e-5f;
}

void BandLimitFilter::Reset()
{
    lowState_ = prevIn_ = prevOut_ = 0.0f;
}

} // namespace oc
