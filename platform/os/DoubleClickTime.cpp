#include "platform/os/DoubleClickTime.h"

namespace ostra::os {

float SystemDoubleClickTime()
{
    // The desktops keep this in their own settings stores, which cannot be read
    // without their libraries; half a second is their common default.
    return 0.5f;
}

} // namespace ostra::os
