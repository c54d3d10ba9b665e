#pragma once
// The nine snap grids of the note and automation editors: fractions of a
// beat, then a whole bar.
#include <array>
#include <cstdint>

#include "editors/frame/SnapUnit.h"
#include "platform/Rational.h"

namespace ostra {

class SnapPreset {
public:
    static constexpr int32_t OneSixteenthBeat = 0;
    static constexpr int32_t OneTwelfthBeat = 1;
    static constexpr int32_t OneEightBeat = 2;
    static constexpr int32_t OneSixthBeat = 3;
    static constexpr int32_t OneQuarterBeat = 4;
    static constexpr int32_t OneThirdBeat = 5;
    static constexpr int32_t OneHalfBeat = 6;
    static constexpr int32_t OneBeat = 7;
    static constexpr int32_t OneBar = 8;
    static constexpr int32_t Count = 9;

    SnapPreset(int32_t numerator, int32_t denominator, int32_t unit) : Unit(unit), Resolution(numerator, denominator) {}

    static const std::array<SnapPreset, Count> Presets;
    static inline LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;

    int32_t Unit;
    Rational Resolution;
};

} // namespace ostra
