#pragma once
// The two rounding rules of shown and quantized numbers.
#include <cmath>
#include <cstdint>
#include <limits>

namespace ostra::text {

// Halves away from zero, as shown numbers round: add just under one half with
// the sign of x and truncate.
inline float RoundHalfAway(float x)
{
    return std::trunc(x + std::copysign(0.49999997f, x));
}

// Float to int32 the way every conversion in the program behaves: NaN gives 0,
// anything at or above 2^31 the largest integer, anything below -2^31 the smallest.
inline int32_t SaturatingToInt32(float x)
{
    if (std::isnan(x))
        return 0;
    if (x >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (x < -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

inline int32_t RoundHalfAwayToInt(float x) { return SaturatingToInt32(RoundHalfAway(x)); }

// Exact halves away from zero in double precision, saturating at the int32
// range; NaN gives 0 (sample counts and dumps computed from rates).
inline int32_t RoundToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    if (rounded >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (rounded <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(rounded);
}

// Halves to even, as quantizing rounds (the default floating-point rounding mode).
inline float RoundHalfEven(float x) { return std::nearbyint(x); }
inline double RoundHalfEven(double x) { return std::nearbyint(x); }

} // namespace ostra::text
