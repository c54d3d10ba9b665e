/*
 * Implements a button whose fill reflects hover and press and whose handlers run on release. Mouse
 * and touch reach TriggerClickEvent by separate paths, so one gesture runs the handlers once. The
 * value text is fetched from a callback at each draw instead of being stored.
 */
#include "controls/parameters/ParameterButton.h"

#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"

namespace ostra {

ParameterButton::ParameterButton(const ControlContext& ctx, std::string text)
    : ParameterControlBase(ctx, std::move(text))
{
    supportsDoubleClick = true;
}

std::string ParameterButton::GetValueInternal() const
{
    // The callback takes a non-const pointer, hence the cast in this const method.
    return GetValueString ? GetValueString(const_cast<ParameterButton*>(this)) : std::string();
}

void ParameterButton::TriggerClickEvent()
{
    // Iterates over a copy, so a handler may add or remove handlers without invalidating the loop.
    for (const auto& h : std::vector(ButtonClicked))
        h(this);
}

void ParameterButton::BaseTooltipChanged() { SetToolTip("<MouseLeft> " + baseTooltip); }

void ParameterButton::OnPointerMove(PointerEventArgs& e)
{
    ParameterControlBase::OnPointerMove(e);
    SetAndMarkDirty(hover, true);
}

void ParameterButton::OnPointerLeave()
{
    ResetIconHoverAndPress();
    SetAndMarkDirty(hover, false);
    SetAndMarkDirty(pressed, false);
}

void ParameterButton::OnPointerDown(PointerEventArgs& e)
{
    ParameterControlBase::OnPointerDown(e);
    if (e.Left())
        SetAndMarkDirty(pressed, true);
}

void ParameterButton::OnPointerUp(PointerEventArgs& e)
{
    ParameterControlBase::OnPointerUp(e);
    if (!e.Left())
        return;
    // A touch release is skipped here because OnTouchClick triggers the click for it.
    if (!e.IsTouchEvent())
        TriggerClickEvent();
    // Runs after the handlers, so the button must still exist when they return.
    SetAndMarkDirty(pressed, false);
}

void ParameterButton::OnTouchClick(PointerEventArgs&) { TriggerClickEvent(); }

void ParameterButton::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    // Pressed wins over hover: the fill is lightened by 16, 8 or 0.
    const Color fill = (dark ? Theme::DarkGreyColor1 : accentFillColor).Lighten(pressed ? 16 : hover ? 8 : 0);
    c.FillAndDrawRoundedRectangle(ClientRectangle(), GetTheme().CornerRadius, fill, accentColor);
    const std::string text = GetValueString ? caption + ": " + GetValueInternal() : caption;
    // The cast drops the fraction, so a factor of 1.5 moves the text down by one whole pixel.
    const float offset = pressed ? float(int(Dpi().Font())) : 0.0f;
    c.DrawText(text, font, 0.0f, offset, accentColor, TextMiddleCenter | TextEllipsis, float(width), float(height));
    RenderAdditionalIcons(g, pressed);
}

} // namespace ostra
