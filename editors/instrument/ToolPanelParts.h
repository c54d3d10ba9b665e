#pragma once
// The parts the instrument editors' tool panels are made of alike.
#include <memory>

#include "controls/ToolPanel.h"
#include "controls/parameters/ParameterControlBuilder.h"

namespace ostra {

// A panel with a close button, anchored to the editor's top right and kept in
// place while the editor scrolls.
std::unique_ptr<ToolPanel> MakeToolPanel(const ControlContext& ctx);

// A builder of the panel's parameter controls: the theme's medium margin, the
// light grey accent, and edits that run no application action.
std::unique_ptr<ParameterControlBuilder> MakeToolControlBuilder(const ControlContext& ctx,
                                                                IParameterProvider* provider);

} // namespace ostra
