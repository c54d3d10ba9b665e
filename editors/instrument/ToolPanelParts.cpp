/*
 * Sets up the panel and the control builder that instrument editors share, leaving ownership of
 * both with the caller.
 */
#include "editors/instrument/ToolPanelParts.h"

#include "editors/frame/ActionlessParameterServices.h"
#include "render/Theme.h"

namespace ostra {

std::unique_ptr<ToolPanel> MakeToolPanel(const ControlContext& ctx)
{
    auto panel = std::make_unique<ToolPanel>(ctx, true);
    panel->SetAnchor(AnchorTopRight);
    // Without these two calls the panel would move with the editor's scrolled content.
    panel->SetApplyContainerScrollX(false);
    panel->SetApplyContainerScrollY(false);
    return panel;
}

std::unique_ptr<ParameterControlBuilder> MakeToolControlBuilder(const ControlContext& ctx,
                                                                IParameterProvider* provider)
{
    // A context without a theme is allowed here and gets a margin of 4.
    const int margin = ctx.Theme ? ctx.Theme->MarginMedium : 4;
    return std::make_unique<ParameterControlBuilder>(ctx, ActionlessParameterServices::Instance(), provider, margin,
                                                     Theme::LightGreyColor1, true);
}

} // namespace ostra
