/*
 * Does fraction arithmetic on int32 pairs. The operators change one field and then reduce through
 * Utils::SimplifyFraction, while construction keeps the fields as given, so equality has to reduce
 * both sides first.
 */
#include "platform/Rational.h"

#include "platform/Utils.h"

namespace ostra {

const Rational Rational::One{1, 1};

std::optional<Rational> Rational::FromStored(int32_t numerator, int32_t denominator)
{
    if (denominator == 0)
        return std::nullopt;
    return Rational(numerator, denominator);
}

float Rational::ToFloat() const
{
    if (Denominator == 0)
        return 0.0f;
    return static_cast<float>(Numerator) / static_cast<float>(Denominator);
}

std::string Rational::ToString() const
{
    if (Denominator == 1)
        return std::to_string(Numerator);
    return std::to_string(Numerator) + "/" + std::to_string(Denominator);
}

Rational Rational::Simplify() const
{
    Rational r = *this;
    Utils::SimplifyFraction(r.Numerator, r.Denominator);
    return r;
}

bool Rational::operator==(const Rational& other) const
{
    // 2/4 and 1/2 compare equal, and neither operand changes because Simplify works on a copy.
    return Simplify().Equals(other.Simplify());
}

namespace {

// 32-bit two's complement product, wrapping like the rest of the integer maths.
int32_t WrappingMultiply(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

} // namespace

Rational Rational::operator*(int32_t factor) const
{
    // 3/4 times 2 becomes 6/4, returned as 3/2.
    return Rational(WrappingMultiply(Numerator, factor), Denominator).Simplify();
}

Rational Rational::operator/(int32_t divisor) const
{
    // 3/4 divided by 3 becomes 3/12, returned as 1/4. A zero divisor does not trap but leaves a
    // zero denominator.
    return Rational(Numerator, WrappingMultiply(Denominator, divisor)).Simplify();
}

} // namespace ostra
