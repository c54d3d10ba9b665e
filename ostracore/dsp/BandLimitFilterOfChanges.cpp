#include "dsp/BandLimitFilterOfChanges.h"

#include <cmath>

#include "dsp/ProcessorVariants.h"

namespace oc {

void BandLimitFilterOfChanges::Configure(const BandLimitSettings& s, float sampleRate)
{
    // The same coefficients as BandLimitFilter, computed the same way.
    constexpr float kTwoPi = 6.28318530718f;
    trebleOn_ = s.trebleFrequency > 0.0f && s.trebleFrequency < sampleRate * 0.5f;
    if (trebleOn_) {
        const float coef = 1.0f - std::exp(-kTwoPi * s.trebleFrequency / sampleRate);
        keep_ = 1.0f - coef;
        take_ = coef;
        dry_ = s.trebleAttenuation;
        wet_ = 1.0f - s.trebleAttenuation;
    }
    pole_ = s.highPassFrequency > 0.0f ? std::exp(-kTwoPi * s.highPassFrequency / sampleRate) : 0.0f;
}

// Built for AVX2 too where the processor has it: the same four-wide sums
// in fewer instructions.
OC_PROCESSOR_VARIANTS
void BandLimitFilterOfChanges::Process(const float* changes, float* out, int n)
{
    ProcessEach(
        changes, n, [&](int i, Quad y) { __builtin_memcpy(out + i, &y, sizeof y); },
        [&](int i, float y) { out[i] = y; });
}

} // namespace oc
