#pragma once
// The general controllers a modulator source can name, and the shapes and
// output transforms of a modulator.
#include <cstddef>
#include <cstdint>

namespace ostra {

enum class SoundFontController : int32_t {
    NoController = 0,
    NoteOnVelocity = 2,
    NoteOnKeyNumber = 3,
    PolyPressure = 10,
    ChannelPressure = 13,
    PitchWheel = 14,
    PitchWheelSensitivity = 15,
    Link = 17,
    Count = 18,
};

enum class SoundFontModulatorContinuity : int32_t { Linear = 0, Concave = 1, Convex = 2, Switch = 3 };

enum class SoundFontTransformType : int32_t { Linear = 0, AbsoluteValue = 2 };

} // namespace ostra
