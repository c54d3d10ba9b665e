#pragma once
// The note lengths, in quarter notes, offered as grid and rate choices.
#include <array>
#include <string>

#include "platform/Rational.h"

namespace ostra {

class QuarterNoteFractions {
public:
    static constexpr int Count = 18;
    static constexpr int OneBeatIndex = 11;
    static constexpr int OneQuarterBeatIndex = 8;
    static constexpr int OneSixteenthBeatIndex = 4;

    static const std::array<Rational, Count> Values;
    // The display text of each value, in the same order.
    static const std::array<std::string, Count>& ValueStrings();

    static std::string GetStringForValue(const Rational& value);
    static int GetIndexForValue(const Rational& value);
    // The text must be one of ValueStrings.
    static Rational GetValueForString(const std::string& text);
};

} // namespace ostra
