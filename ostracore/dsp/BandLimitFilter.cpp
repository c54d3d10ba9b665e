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

float BandLimitFilter::Process(float x)
{
    if (trebleOn_) {
        lowState_ += trebleCoef_ * (x - lowState_);
        x = lowState_ + trebleGain_ * (x - lowState_);
    }
    if (bassOn_) {
        float y = x - prevIn_ + bassCoef_ * prevOut_;
        prevIn_ = x;
        prevOut_ = std::fabs(y) < 1e-20f ? 0.0f : y;
        x = prevOut_;
    }
    return x;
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
