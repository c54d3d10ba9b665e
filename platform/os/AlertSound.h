#pragma once

namespace ostra::os {

// Rings the terminal bell when standard error is a terminal; there is no
// desktop alert sound to play otherwise. Always succeeds.
bool PlayAlertSound();

} // namespace ostra::os
