#pragma once
// How a drag changes the selected values of a step list (sequence envelopes
// and wave tables): Absolute adds the pointer's change to every value,
// Relative scales every value by the pressed value's change.
#include <array>
#include <cstdint>

#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct SequenceValueScalingMode {
    static constexpr int32_t Absolute = 0;
    static constexpr int32_t Relative = 1;
    static constexpr int32_t Count = 2;

    static inline std::array<LocalizedString, Count> LocalizedNames;
    static inline const LocalizedTexts Texts{
        "SequenceValueScalingMode", {LocalizedArray("LocalizedNames", LocalizedNames.data(), LocalizedNames.size())}};

    // The factor of the Relative mode: the pressed frame's value f moves to
    // clamp(f + delta), and every other value keeps its ratio to it. The
    // factor is signed, so a negative pressed value scales like a positive
    // one instead of flipping the sign of every value; a pressed 0 has no
    // ratio and gives 0.
    static float RelativeFactor(float pressedValue, float delta, float min, float max);
    // The new value of one selected frame.
    static float Apply(int32_t mode, float value, float delta, float factor, float min, float max);
};

inline float SequenceValueScalingMode::RelativeFactor(float pressedValue, float delta, float min, float max)
{
    if (pressedValue == 0.0f)
        return 0.0f;
    const float moved = pressedValue + delta;
    return (moved < min ? min : moved > max ? max : moved) / pressedValue;
}

inline float SequenceValueScalingMode::Apply(int32_t mode, float value, float delta, float factor, float min,
                                             float max)
{
    const float changed = mode == Relative ? factor * value : value + delta;
    return changed < min ? min : changed > max ? max : changed;
}

} // namespace ostra
