/*
 * Mouse presses and touch taps both end in SetChecked, which stores the new state before raising
 * CheckedChanged, so a handler that reads Checked() sees the new value. The switch's sizes are
 * worked out from the control's height, at construction and again on every resize. Hit testing and
 * drawing both take the switch's place from GetCheckBoxRect, so the area that reacts is the area
 * that is shown.
 */
#include "controls/widgets/CheckBox.h"

#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

CheckBox::CheckBox(const ControlContext& ctx, bool checked, const std::string& text)
    : Control(ctx), text(text), check(checked), margin(Dpi().ScaleForWindow(4))
{
    height = Dpi().ScaleForWindow(24);
    // The height above is assigned straight to the field, so the sizes that depend on it are
    // derived here by hand.
    UpdateCheckSize();
}

void CheckBox::SetChecked(bool value)
{
    if (SetAndMarkDirty(check, value) && !CheckedChanged.Empty())
        CheckedChanged.Raise(this, check);
}

void CheckBox::Toggle() { SetChecked(!check); }

// The knob shares the height's parity so it centres on whole pixels.
void CheckBox::UpdateCheckSize()
{
    checkSizeY = height;
    checkSizeX = 2 * height;
    checkInnerSize = height * 3 / 5;
    // Height 24 gives 14, already even, and an inset of 5; height 27 gives 16, raised to 17, and
    // again an inset of 5; height 22 gives 13, lowered to 12.
    checkInnerSize = (height & 1) ? (checkInnerSize | 1) : (checkInnerSize & ~1);
}

void CheckBox::OnResize(ResizeEventArgs&) { UpdateCheckSize(); }

void CheckBox::ResizeToCheckboxSize() { Resize(checkSizeX, checkSizeY); }

Rectangle CheckBox::GetCheckBoxRect() const
{
    if (rightSideText)
        return Rectangle(0, 0, checkSizeX, checkSizeY);
    // With the text on the left the switch sits against the right edge, so its x follows the
    // control's width.
    return Rectangle(width - checkSizeX, (height - checkSizeY) / 2, checkSizeX, checkSizeY);
}

bool CheckBox::IsPointInCheckBox(int x, int y) const
{
    const Rectangle r = GetCheckBoxRect();
    // The right and bottom edges are exclusive: a switch 48 wide at x 0 accepts 0 to 47.
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

void CheckBox::OnPointerDown(PointerEventArgs& e)
{
    // Touch presses are left to OnTouchClick; acting on them here too could toggle twice for one
    // tap.
    if (!e.IsTouchEvent() && IsPointInCheckBox(e.X(), e.Y()))
        Toggle();
}

void CheckBox::OnTouchClick(PointerEventArgs&) { Toggle(); }

void CheckBox::OnPointerMove(PointerEventArgs& e) { SetAndMarkDirty(hover, IsPointInCheckBox(e.X(), e.Y())); }

void CheckBox::OnPointerLeave() { SetAndMarkDirty(hover, false); }

void CheckBox::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const bool on = Enabled();
    Color track = Theme::DarkGreyColor1;
    if (check) {
        track = Color::Lerp(Theme::DarkGreyColor2, Theme::MediumGreyColor1, 50);
        if (!on)
            track = Color::Lerp(track, Theme::DarkGreyColor2, 128);
    }
    const Color line = on ? Theme::LightGreyColor1 : Color::Lerp(Theme::LightGreyColor1, Theme::DarkGreyColor2, 128);
    const Rectangle r = GetCheckBoxRect();
    const int radius = GetTheme().CornerRadius;
    c.FillAndDrawRoundedRectangle(r, radius, track, line, RoundedRectangleSides::AllSides);
    const int inset = (checkSizeY - checkInnerSize) / 2;
    // At height 24 the switch is 48 wide and the knob 14 with inset 5, so the knob starts 5 from
    // the switch's left edge when off and 29 when on.
    const int knobX = check ? r.x + checkSizeX - inset - checkInnerSize : r.x + inset;
    c.FillAndDrawRoundedRectangle(Rectangle(knobX, r.y + inset, checkInnerSize, checkInnerSize), radius - 1, line,
                                  line, RoundedRectangleSides::AllSides);
    if (!text.empty())
        c.DrawText(text, GetFonts().FontMedium, float(rightSideText ? checkSizeX + margin : 0), 0.0f,
                   Theme::LightGreyColor1, TextMiddleLeft, 0.0f, float(height));
}

} // namespace ostra
