/*
 * Keeps an accordion panel as high as its content and tells the header about it. Each child's
 * Resized event leads to AdjustHeight, which fits the panel and then calls the header. In the
 * other direction, drawing reads the ratio, blink and corner radius from the header, so the panel
 * stores no animation state.
 */
#include "controls/accordion/AccordionExpandablePanel.h"

#include <algorithm>

#include "controls/accordion/AccordionButton.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"

namespace ostra {

AccordionExpandablePanel::AccordionExpandablePanel(const ControlContext& ctx, AccordionButton* parent, Color c0,
                                                   Color c1)
    : Container(ctx), color0(c0), color1(c1), parentButton(parent)
{
    clipRegion = true;
}

AccordionExpandablePanel::~AccordionExpandablePanel()
{
    // The handlers capture this panel, so a child that outlives it must not keep them.
    for (auto& [ctrl, token] : subscriptions)
        ctrl->Resized.Unsubscribe(token);
}

Color AccordionExpandablePanel::CurrentColor() const
{
    // Without a header the panel counts as fully open and never blinks.
    const float ratio = parentButton ? parentButton->ExpandRatio() : 1.0f;
    const int blink = parentButton ? parentButton->BlinkLightening() : 0;
    return Color::Lerp(color0, color1, ratio).Lighten(blink);
}

void AccordionExpandablePanel::OnRender(GraphicsBase& g)
{
    g.DefaultCommandList().FillRectangle(ClientRectangle(), CurrentColor());
    Container::OnRender(g);
}

void AccordionExpandablePanel::Render(GraphicsBase& g)
{
    if (parentButton) {
        clipAlpha = parentButton->ExpandRatio();
        // Half the height bounds the radius while the panel is still low: at height 5 a radius of
        // 4 becomes 2.
        clipCornerRadius = std::min(parentButton->RoundedBottom() ? parentButton->CornerRadius() : 0, height / 2);
    }
    Container::Render(g);
}

void AccordionExpandablePanel::OnControlAdded(Control* ctrl)
{
    subscriptions[ctrl] = ctrl->Resized.Subscribe([this](Control*, ResizeEventArgs&) { AdjustHeight(); });
    AdjustHeight();
}

void AccordionExpandablePanel::OnControlRemoved(Control* ctrl)
{
    if (const auto it = subscriptions.find(ctrl); it != subscriptions.end()) {
        // Removal leaves the height as it is; the next added or resized child refits it.
        ctrl->Resized.Unsubscribe(it->second);
        subscriptions.erase(it);
    }
}

void AccordionExpandablePanel::AdjustHeight()
{
    // The header reads this panel's height in the call below, so the fit has to come first.
    ResizeToContent(0, false, true, true);
    if (parentButton)
        parentButton->ExpandableContainerResized();
}

bool AccordionExpandablePanel::Enabled() const
{
    // When set, the delegate decides alone and the value stored by SetEnabled is not consulted.
    if (EnabledEvent)
        return EnabledEvent(const_cast<AccordionExpandablePanel*>(this));
    return Container::Enabled();
}

void AccordionExpandablePanel::SetEnabled(bool value)
{
    SetAndMarkDirty(enabled, value);
    ClearFocusIfInvisibleOrDisabled();
}

} // namespace ostra
