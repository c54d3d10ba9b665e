#pragma once
// How a parameter of a run-time controller state is driven.
#include <cstdint>

namespace ostra {

enum class ParameterControlGroup : int32_t {
    // Sent from its fixed model value when the state is created and after edits.
    Uncontrolled = 0,
    // Driven by an envelope, high-frequency or not.
    Envelope = 1,
    // Holds no parameter: its bit only records that a high-frequency
    // envelope exists.
    EnvelopeHighFrequency = 2,
    AutomationTrack = 3,
    PerNote = 4,
    // Per-note values that carry a curve; filled per note by the generator state.
    PerNoteCurve = 5,
};

inline constexpr int32_t ParameterControlGroupCount = 6;

} // namespace ostra
