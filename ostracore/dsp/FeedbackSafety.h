#pragma once
// Guards for values that circulate in a feedback loop.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "dsp/FeedbackBendInVectors.h"

namespace oc {

// Tiny values would decay into denormals and slow the loop down.
inline constexpr float kFlushBelow = 1e-15f;
inline float FlushDenormal(float x)
{
    return std::fabs(x) < kFlushBelow ? 0.0f : x;
}

// 1 + tanh(a - 1) for a magnitude a above 1, as 2 / (1 + e^(-2 (a - 1))):
// one float exponential instead of the much slower float tanh, within
// 2.5e-7 of the exact curve. Every step can only keep or raise the value as
// a grows (the exponential falls, the sum and the quotient follow it), so
// the bend never turns back, and it stays within [1, 2].
inline float BentAboveFullScale(float a)
{
    const float fall = std::exp(-2.0f * (a - 1.0f));
    return static_cast<float>(2.0 / (1.0 + static_cast<double>(fall)));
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
    float bent = BentAboveFullScale(a);
    return x < 0.0f ? -bent : bent;
}

// True when a value's magnitude is above 1 or it is not finite. Asked on
// the bit patterns, which vectorises where the float test did not: every
// magnitude above 1, the infinities and every NaN have their bits, sign
// cleared, above those of 1.0f.
inline int32_t BeyondFullScaleBit(float x)
{
    constexpr int32_t kOneBits = 0x3F800000;
    int32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return static_cast<int32_t>((bits & 0x7FFFFFFF) > kOneBits);
}

inline bool AnyBeyondFullScale(const float* values, int n)
{
    int32_t beyond = 0;
    for (int i = 0; i < n; ++i)
        beyond |= BeyondFullScaleBit(values[i]);
    return beyond != 0;
}

// FlushDenormal that also notes, in `beyond`, a value that LimitFeedback
// would bend or drop: a loop can then store flushed values straight away and
// pass the run through BendFlushedRun only when something was noted, with
// the same result as limiting each value as it is made.
inline float FlushNotingBeyond(float x, int32_t& beyond)
{
    beyond |= BeyondFullScaleBit(x);
    return FlushDenormal(x);
}

// Whether any of eight values is beyond full scale, asked of their bits in
// vectors (one test for the eight instead of a branch on each).
inline bool AnyOfEightBeyondFullScale(const float* values)
{
    using Bits = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));
    const Bits magnitude = {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};
    const Bits one = {0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000};
    Bits low, high;
    std::memcpy(&low, values, sizeof low);
    std::memcpy(&high, values + 4, sizeof high);
    const Bits beyond = ((low & magnitude) > one) | ((high & magnitude) > one);
    int64_t halves[2];
    std::memcpy(halves, &beyond, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// LimitFeedback over a run already flushed: only the values beyond full
// scale or not finite change, the rest are left as they are. A run that
// needs bending has only a few such values, so eight values at a time are
// passed over on one test unless one of them is beyond.
inline void BendFlushedRunOneByOne(float* values, int n)
{
    auto bend = [values](int from, int to) {
        for (int j = from; j < to; ++j)
            if (BeyondFullScaleBit(values[j]))
                values[j] = LimitFeedback(values[j]);
    };
    int i = 0;
    for (; i + 8 <= n; i += 8)
        if (AnyOfEightBeyondFullScale(values + i))
            bend(i, i + 8);
    bend(i, n);
}

// BendFlushedRunOneByOne, with the eight bent in vectors where the processor
// allows, to the same bits: the exponential called one value at a time, and
// the spills around each call, cost more than all the rest of the bend.
inline void BendFlushedRun(float* values, int n)
{
    if (BendsInVectors())
        BendFlushedRunInVectors(values, n);
    else
        BendFlushedRunOneByOne(values, n);
}

// LimitFeedback over a run of values. Runs within full scale, by far the
// usual case, only need the flush, in a loop that vectorises.
inline void LimitFeedbackRun(float* values, int n)
{
    int32_t beyond = 0;
    for (int i = 0; i < n; ++i)
        values[i] = FlushNotingBeyond(values[i], beyond);
    if (beyond)
        BendFlushedRun(values, n);
}

} // namespace oc
