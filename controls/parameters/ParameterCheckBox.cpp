/*
 * Draws a two-position switch and toggles it through callbacks, keeping no checked state of its
 * own. A press or tap reads the current value, then reports the inverted one inside a start, pre,
 * post and end notification sequence. Geometry is derived from the row height and must be
 * recomputed when that changes; drawing relies on those cached sizes.
 */
#include "controls/parameters/ParameterCheckBox.h"

#include "platform/localization/LocalizedTexts.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"

namespace ostra {

LocalizedString ParameterCheckBox::ToggleValueTooltip;

// Takes the address of the string above; definition order within the file ensures that string is
// constructed first.
static const LocalizedTexts ParameterCheckBoxTexts("ParameterCheckBox",
                                                   {{"ToggleValueTooltip", &ParameterCheckBox::ToggleValueTooltip}});

ParameterCheckBox::ParameterCheckBox(const ControlContext& ctx, std::string text, bool mobile)
    : ParameterControlBase(ctx, std::move(text)), checkMarginX(Dpi().ScaleForWindow(6)), forceMobileStyle(mobile),
      fillAccentColor(Theme::DarkGreyColor4)
{
    // The base constructor has already set the default height, which these sizes depend on.
    UpdateSizes();
}

// The knob keeps the parity of the row so it sits centred on whole pixels.
void ParameterCheckBox::UpdateSizes()
{
    checkSizeX = 2 * height;
    checkSizeY = height;
    // Integer maths: height 23 gives 13, both odd, so it stays. Height 22 also gives 13, which is
    // raised to 14 to match the even row. The margin (height - knob) / 2 then has no remainder: 5
    // and 4.
    checkInnerSize = height * 3 / 5;
    if ((checkInnerSize & 1) != (height & 1))
        checkInnerSize += 1;
}

void ParameterCheckBox::OnResize(ResizeEventArgs&) { UpdateSizes(); }

Rectangle ParameterCheckBox::GetCheckBoxRect() const
{
    if (forceMobileStyle)
        return ClientRectangle();
    // Leaves one pixel free at the right: width 200 and height 23 give x = 200 - 46 - 1 = 153.
    return Rectangle(width - checkSizeX - 1, 0, checkSizeX, checkSizeY);
}

bool ParameterCheckBox::GetCheckedInternal() const
{
    return GetChecked ? GetChecked(const_cast<ParameterCheckBox*>(this)) : false;
}

void ParameterCheckBox::InvokeValueChanged(bool checked)
{
    if (CheckedChanged)
        CheckedChanged(this, checked);
}

// The old value is read before any handler runs. The end call reads the value again, so a callback
// that refuses the change is reported as unchanged.
void ParameterCheckBox::ToggleCheck()
{
    const bool old = GetCheckedInternal();
    InvokeValueChangeStart();
    InvokePreValueChange();
    InvokeValueChanged(!old);
    InvokePostValueChange();
    InvokeValueChangeEnd(old != GetCheckedInternal());
    MarkDirty();
}

void ParameterCheckBox::OnPointerDown(PointerEventArgs& e)
{
    // Touch presses are left to OnTouchClick; without that test a tap could toggle twice and end
    // where it began.
    if (e.Left() && !e.IsTouchEvent() && !e.Handled())
        ToggleCheck();
}

void ParameterCheckBox::OnTouchClick(PointerEventArgs& e)
{
    if (!e.Handled())
        ToggleCheck();
}

void ParameterCheckBox::AccentColorChanged()
{
    fillAccentColor = Color::Lerp(Theme::DarkGreyColor4, accentColor, 0.15f);
}

void ParameterCheckBox::BaseTooltipChanged()
{
    std::string text = "<MouseLeft> " + ToggleValueTooltip.Value();
    if (!baseTooltip.empty())
        text += "\n" + baseTooltip;
    SetToolTip(text);
}

void ParameterCheckBox::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    RenderAdditionalIcons(g, false);
    const Color line = GetDrawLineColor();
    const int radius = GetTheme().CornerRadius;
    const bool checked = GetCheckedInternal();
    const Rectangle r = GetCheckBoxRect();
    c.FillAndDrawRoundedRectangle(r, radius, checked ? fillAccentColor : Theme::DarkGreyColor1, line);
    const int m = (checkSizeY - checkInnerSize) / 2;
    // For a switch at x 153, 46 wide, with margin 5 and knob 13, checked gives 181 and unchecked
    // 158.
    const int knobX = checked ? r.x + r.width - m - checkInnerSize : r.x + m;
    const Rectangle knob(knobX, r.y + m, checkInnerSize, checkInnerSize);
    c.FillAndDrawRoundedRectangle(knob, radius - 1, line, line);
    if (caption.empty())
        return;
    // In the normal style the caption ends checkMarginX before the switch. In the mobile style it
    // is centred in the space the knob leaves free, so it changes sides with the value.
    if (!forceMobileStyle) {
        c.DrawText(caption, font, 0.0f, 0.0f, line, TextMiddleRight, float(r.x - checkMarginX), float(height));
    } else if (checked) {
        c.DrawText(caption, font, 0.0f, 0.0f, line, TextMiddleCenter, float(knob.x), float(height));
    } else {
        c.DrawText(caption, font, float(knob.Right()), 0.0f, line, TextMiddleCenter, float(width - knob.Right()),
                   float(height));
    }
}

} // namespace ostra
