#pragma once

namespace ostra::os {

// Size in pixels of the system's arrow cursor: $XCURSOR_SIZE when it holds a
// positive number, else 32.
int SystemCursorSize();

} // namespace ostra::os
