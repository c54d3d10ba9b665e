#pragma once

namespace ostra::os {

// The double-click interval in seconds.
float SystemDoubleClickTime();

} // namespace ostra::os
