#pragma once
// Guards for values that circulate in a feedback loop.
#include <cmath>

namespace oc {

// Tiny values would decay into denormals and slow the loop down.
inline constexpr float kFlushBelow = 1e-15f;
inline float FlushDenormal(float x)
{
    return std::fabs(x) < kFlushBelow ? 0.0f : x;
}

// Transparent up to full scale, then bends smoothly towards ±2, so a loop
// with a gain of one or more stays bounded instead of running away. A
// non-finite value (from a non-finite input) is dropped rather than kept
// circulating.
inline float LimitFeedback(float x)
{
    float a = std::fabs(x);
    if (a <= 1.0f)
        return FlushDenormal(x);
    if (!std::isfinite(a))
        return 0.0f;
    float bent = 1.0f + std::tanh(a - 1.0f);
    return x < 0.0f ? -bent : bent;
}

// LimitFeedback over a run of values. Runs within full scale, by far the
// usual case, only need the flush, in a loop that vectorises.
inline void LimitFeedbackRun(float* values, int n)
{
    bool beyond = false;
    for (int i = 0; i < n; ++i)
        beyond |= !(std::fabs(values[i]) <= 1.0f); // NaN counts as beyond
    if (beyond) {
        for (int i = 0; i < n; ++i)
            values[i] = LimitFeedback(values[i]);
    } else {
        for (int i = 0; i < n; ++i)
            values[i] = FlushDenormal(values[i]);
    }
}

} // namespace oc
