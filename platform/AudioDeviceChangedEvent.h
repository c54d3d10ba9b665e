#pragma once
// The audio back end's "default output device changed" notification, raised
// on the back end's own thread.
#include "platform/EmptyEvent.h"

namespace ostra {

using AudioDeviceChangedEvent = EmptyEvent;

} // namespace ostra
