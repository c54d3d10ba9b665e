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

void BandLimitFilter::ProcessBlock(float* block, int n)
{
    if (trebleOn_)
        bassOn_ ? ProcessBlockWith<true, true>(block, n) : ProcessBlockWith<true, false>(block, n);
    else if (bassOn_)
        ProcessBlockWith<false, true>(block, n);
}

template <bool kTreble, bool kBass>
void BandLimitFilter::ProcessBlockWith(float* block, int n)
{
    // Process rearranged so that each stage's recursion is one multiply and
    // one add long, with the state and coefficients held in registers.
    const float keep = 1.0f - trebleCoef_, take = trebleCoef_;
    const float dry = trebleGain_, wet = 1.0f - trebleGain_;
    const float pole = bassCoef_;
    float low = lowState_, in = prevIn_, out = prevOut_;
    for (int i = 0; i < n; ++i) {
        float x = block[i];
        if constexpr (kTreble) {
            low = keep * low + take * x;
            x = wet * low + dry * x;
        }
        if constexpr (kBass) {
            const float y = x - in + pole * out;
            in = x;
            // Flushing tiny values keeps silence from decaying into denormals.
            out = (y < 1e-20f && y > -1e-20f) ? 0.0f : y;
            x = out;
        }
        block[i] = x;
    }
    lowState_ = low;
    prevIn_ = in;
    prevOut_ = out;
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
