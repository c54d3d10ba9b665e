/*
 * Names the note list an arpeggiator is stepping through, if any.
 */
#pragma once
#include <cstdint>

namespace ostra {

enum class ArpeggiatorState : int32_t { Off = 0, ArpeggiatingActiveNotes = 1, ArpeggiatingReleasedNotes = 2 };

} // namespace ostra
