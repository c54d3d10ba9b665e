#pragma once
// The parts the instrument editors' tool panels are made of alike.
#include <memory>

#include "controls/ToolPanel.h"

namespace ostra {

// A panel with a close button, anchored to the editor's top right and kept in
// place while the editor scrolls.
std::unique_ptr<ToolPanel> MakeToolPanel(const ControlContext& ctx);

} // namespace ostra
