#pragma once
// The on-screen piano strip along the bottom of the main window. It plays
// through the application controller and needs nothing from the shell.
#include "controls/Control.h"

namespace ostra {

class PianoPane : public Control {
public:
    using Control::Control;
};

} // namespace ostra
