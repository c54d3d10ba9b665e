#include "app/root/OstraContainer.h"

#include "controls/dialogs/Dialog.h"

namespace ostra {

void OstraContainer::GetControlsForKeyboard(KeyboardReceivers& receivers)
{
    receivers.controls.clear();
    if (Dialog* top = TopDialog()) {
        receivers.controls.push_back(top);
        receivers.applicationTakesKeys = false;
        return;
    }
    receivers.applicationTakesKeys = true;
}

} // namespace ostra
