/*
 * Converts between a fixed table of fractions, their positions in it and their display texts.
 * Texts are generated from the table and looked up by exact match, never parsed.
 */
#include "model/song/QuarterNoteFractions.h"

#include <algorithm>
#include <stdexcept>

namespace ostra {

// Ascending order, and the positions matter: OneSixteenthBeatIndex 4 is 1/16, OneQuarterBeatIndex
// 8 is 1/4 and OneBeatIndex 11 is 1/1. Inserting an entry means updating those constants and
// Count.
const std::array<Rational, QuarterNoteFractions::Count> QuarterNoteFractions::Values{
    Rational(1, 64), Rational(1, 48), Rational(1, 32), Rational(1, 24), Rational(1, 16), Rational(1, 12),
    Rational(1, 8),  Rational(1, 6),  Rational(1, 4),  Rational(1, 3),  Rational(1, 2),  Rational(1, 1),
    Rational(2, 1),  Rational(4, 1),  Rational(8, 1),  Rational(16, 1), Rational(32, 1), Rational(64, 1),
};

// Built once on the first call and shared afterwards.
const std::array<std::string, QuarterNoteFractions::Count>& QuarterNoteFractions::ValueStrings()
{
    static const std::array<std::string, Count> strings = [] {
        std::array<std::string, Count> built;
        for (int i = 0; i < Count; ++i)
            built[size_t(i)] = GetStringForValue(Values[size_t(i)]);
        return built;
    }();
    return strings;
}

std::string QuarterNoteFractions::GetStringForValue(const Rational& value)
{
    return value.ToString() + " \u2669";
}

// Gives -1 for a fraction that is not in the table; there is no rounding to a near one.
int QuarterNoteFractions::GetIndexForValue(const Rational& value)
{
    const auto it = std::find(Values.begin(), Values.end(), value);
    return it == Values.end() ? -1 : int(it - Values.begin());
}

Rational QuarterNoteFractions::GetValueForString(const std::string& text)
{
    const auto& strings = ValueStrings();
    const auto it = std::find(strings.begin(), strings.end(), text);
    if (it == strings.end())
        throw std::invalid_argument("not a quarter-note fraction: " + text);
    // Both arrays share one order, so the text's position selects its value.
    return Values[size_t(it - strings.begin())];
}

} // namespace ostra
