#pragma once
// The keyboards hold a note until its key is let go; the application plays
// it on the instrument of the selected channel.
#include <cstdint>

namespace ostra::HeldNotes {

// Long enough to count as "until released".
constexpr float HoldSeconds = 3600.0f;

void Press(int32_t noteValue);
void Release(int32_t noteValue);

} // namespace ostra::HeldNotes
