#pragma once
// A fraction of two int32 values.
#include <cstdint>
#include <optional>
#include <string>

namespace ostra {

struct Rational {
    int32_t Numerator = 0;
    int32_t Denominator = 1;

    Rational() = default;
    Rational(int32_t numerator, int32_t denominator) : Numerator(numerator), Denominator(denominator) {}

    static const Rational One;

    // A value read from a file: nothing when the denominator is zero, which
    // no valid file holds.
    static std::optional<Rational> FromStored(int32_t numerator, int32_t denominator);

    // A zero denominator gives 0 rather than an infinity.
    float ToFloat() const;
    std::string ToString() const;
    Rational Simplify() const;

    bool operator==(const Rational& other) const;
    bool operator!=(const Rational& other) const { return !(*this == other); }
    // Field by field, without simplifying.
    bool Equals(const Rational& other) const
    {
        return Numerator == other.Numerator && Denominator == other.Denominator;
    }
    int32_t GetHashCode() const { return static_cast<int32_t>((static_cast<uint32_t>(Numerator) << 16) | static_cast<uint32_t>(Denominator)); }

    Rational operator*(int32_t factor) const;
    Rational operator/(int32_t divisor) const;
};

} // namespace ostra
