#pragma once
// One generator amount of a region, with the unit conversions the voice
// reads it through. A range keeps its low end in the low byte and its high
// end in the high byte of the 16 stored bits.
#include <cstddef>
#include <cstdint>

#include "soundfont/SoundFontMath.h"

namespace ostra {

struct SoundFontParameter {
    int32_t packed = 0;

    int32_t Value() const { return packed; }
    void SetValue(int32_t value) { packed = value; }
    int32_t LoByte() const { return packed & 0xFF; }
    int32_t HiByte() const { return (packed >> 8) & 0xFF; }
    void SetLoByte(int32_t value) { packed = (packed & ~0xFF) | (value & 0xFF); }
    void SetHiByte(int32_t value) { packed = (packed & ~0xFF00) | ((value & 0xFF) << 8); }
    float FromTimecents() const { return SoundFontMath::TimecentsToSeconds(float(packed)); }
    float FromFrequency() const { return SoundFontMath::AbsoluteCentsToHertz(float(packed)); }
    float FromCentibels() const { return SoundFontMath::CentibelsToLinear(float(packed)); }
    float FromCents() const { return float(packed) * 0.01f; }
    float FromTenthDegrees() const { return float(packed) * 0.1f; }
    void Clear() { packed = 0; }

    friend SoundFontParameter operator+(SoundFontParameter a, SoundFontParameter b)
    {
        return SoundFontParameter{a.packed + b.packed};
    }
};

} // namespace ostra
