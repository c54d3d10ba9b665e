#pragma once
// The unit conversions of sound-font generator values.
#include <cstddef>
#include <cmath>

namespace ostra {

struct SoundFontMath {
    // -32768 timecents is the stored "instant".
    static float TimecentsToSeconds(float timecents)
    {
        return timecents == -32768.0f ? 0.0f : std::exp2(timecents / 1200.0f);
    }
    // Absolute cents above 8.176 Hz (MIDI key 0).
    static float AbsoluteCentsToHertz(float cents) { return 8.176f * std::exp2(cents / 1200.0f); }
    static float CentibelsToLinear(float centibels)
    {
        if (centibels == 1000.0f)
            return 0.0f;
        if (centibels < 0.0f)
            return 1.0f;
        return std::exp(-centibels * 0.1f / 20.0f * 2.3025851f);
    }
    static float KeyNumberToMultiplyingFactor(float cents, float key)
    {
        return TimecentsToSeconds(cents * (60.0f - key));
    }
};

} // namespace ostra
