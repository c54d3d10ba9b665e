/*
 * Computes in uint32_t, where overflow wraps modulo 2^32, since overflow in int32_t is undefined;
 * divisors and shift counts are guarded so that each input pair has a defined result.
 */
#pragma once
// The operators of the formula language on 32-bit two's complement values.
#include <cstdint>

namespace oc::arithmetic {

inline int32_t Wrap(uint32_t v)
{
    return static_cast<int32_t>(v);
}

inline uint32_t Bits(int32_t v)
{
    return static_cast<uint32_t>(v);
}

inline int32_t Negate(int32_t a)
{
    return Wrap(0u - Bits(a));
}

inline int32_t Divide(int32_t a, int32_t b)
{
    if (b == 0)
        return 0;
    if (b == -1)
        return Negate(a); // INT_MIN / -1 wraps back to INT_MIN
    return a / b;
}

// INT_MIN % -1 is undefined although a remainder by -1 is 0, so that case is answered without
// dividing.
inline int32_t Remainder(int32_t a, int32_t b)
{
    if (b == 0 || b == -1)
        return 0;
    return a % b;
}

inline int32_t Multiply(int32_t a, int32_t b) { return Wrap(Bits(a) * Bits(b)); }
inline int32_t Add(int32_t a, int32_t b) { return Wrap(Bits(a) + Bits(b)); }
inline int32_t Subtract(int32_t a, int32_t b) { return Wrap(Bits(a) - Bits(b)); }
// A count of 33 shifts by 1.
inline int32_t ShiftLeft(int32_t a, int32_t b) { return Wrap(Bits(a) << (Bits(b) & 31u)); }
inline int32_t ShiftRight(int32_t a, int32_t b) { return a >> (Bits(b) & 31u); }

} // namespace oc::arithmetic
