#include "editors/instrument/ToolPanelParts.h"

namespace ostra {

std::unique_ptr<ToolPanel> MakeToolPanel(const ControlContext& ctx)
{
    auto panel = std::make_unique<ToolPanel>(ctx, true);
    panel->SetAnchor(AnchorTopRight);
    panel->SetApplyContainerScrollX(false);
    panel->SetApplyContainerScrollY(false);
    return panel;
}

} // namespace ostra
