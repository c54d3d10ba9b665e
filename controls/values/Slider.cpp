/*
 * Maps a horizontal pointer position to a value in a range and draws the value as a partly filled
 * bar with text. Moves and touch clicks go through SetValueFromX to SetValue, which clamps and
 * raises ValueChanged. Two flags track a drag: dragging means a press has begun, and changing
 * means that moves now set the value.
 */
#include "controls/values/Slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

namespace {

// Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 shows as 0.3.
std::string GeneralNumber(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

} // namespace

Slider::Slider(const ControlContext& ctx, double value, double minValue, double maxValue, FormatFunction fmt)
    : Control(ctx), touchSlop(Dpi().ScaleForWindow(5)), min(minValue), max(maxValue), val(value),
      format(fmt ? std::move(fmt) : FormatFunction(GeneralNumber))
{
    height = Dpi().ScaleForWindow(24);
    supportsLongPress = true;
}

void Slider::SetValue(double value)
{
    // With the minimum above the maximum the minimum wins.
    value = std::max(min, std::min(value, max));
    if (SetAndMarkDirty(val, value) && !ValueChanged.Empty())
        ValueChanged.Raise(this, val);
}

void Slider::SetFormat(FormatFunction value)
{
    // An empty function is replaced by the default because OnRender calls format without testing
    // it, and calling an empty std::function throws.
    format = value ? std::move(value) : FormatFunction(GeneralNumber);
    MarkDirty();
}

void Slider::SetValueFromX(int x)
{
    // A captured pointer can move beyond the bar, so the fraction is held to 0 to 1. With width
    // 200 and range 10 to 20, x 50 gives 0.25 and the value 12.5.
    const double t = std::clamp(double(x) / width, 0.0, 1.0);
    SetValue(min * (1.0 - t) + max * t);
}

void Slider::OnPointerDown(PointerEventArgs& e)
{
    // A mouse captures the pointer at once, though the value waits for the first move. A touch
    // only records where it began, and captures once it has travelled further than touchSlop.
    changing = !e.IsTouchEvent();
    if (changing) {
        CapturePointer();
        e.MarkHandled();
    }
    dragging = true;
    captureX = e.X();
}

void Slider::OnPointerMove(PointerEventArgs& e)
{
    if (dragging && !changing && e.IsTouchEvent() && std::abs(e.X() - captureX) > touchSlop) {
        changing = true;
        CapturePointer();
    }
    if (!changing)
        return;
    SetValueFromX(e.X());
    e.MarkHandled();
}

void Slider::OnPointerUp(PointerEventArgs& e)
{
    if (!dragging)
        return;
    changing = false;
    dragging = false;
    ReleasePointer();
    e.MarkHandled();
}

void Slider::OnTouchClick(PointerEventArgs& e)
{
    SetValueFromX(e.X());
    e.MarkHandled();
}

// An empty or inverted range has no fill: the division would give NaN or
// infinity, whose conversion to int is undefined.
int Slider::FilledWidth() const
{
    const double range = max - min;
    if (!(range > 0.0))
        return 0;
    // With range 0 to 10, value 2.5 and width 200 this gives 50. The value can lie outside the
    // range after SetMin or SetMax, so the result is limited to half the int range, which keeps
    // the conversion defined and leaves room for the sums in OnRender.
    const double h = std::nearbyint((val - min) / range * width);
    return int(std::clamp(h, double(INT32_MIN / 2), double(INT32_MAX / 2)));
}

void Slider::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const ostra::Theme& theme = GetTheme();
    const bool on = Enabled();
    const int h = FilledWidth();
    // From half full upwards the whole bar is painted as filled and the empty rest is laid over
    // its right end; below that the bar is painted empty and the fill is laid over its left end. A
    // disabled slider shows no fill.
    const bool mostlyFilled = on && h >= width / 2;
    const Rectangle whole(0, 0, width + 1, height + 1);
    c.FillRoundedRectangle(whole, theme.CornerRadius, mostlyFilled ? Theme::DarkGreyColor3 : Theme::DarkGreyColor1);
    const int fillRadius = theme.CornerRadiusFill;
    if (mostlyFilled && h < width) {
        // A rest narrower than the corner radius cannot hold the rounded corner, so a cap of the
        // whole bar is drawn instead. With width 200, radius 5 and h 197, 3 pixels remain and the
        // cap gets 5 - 3 = 2.
        if (width - fillRadius >= h)
            c.FillRoundedRectangle(Rectangle(h, 0, width + 1 - h, height + 1), fillRadius, Theme::DarkGreyColor1,
                                   RoundedRectangleSides::RightOnly);
        else
            c.FillRoundedRectangleCap(whole, fillRadius, fillRadius - (width - h), Theme::DarkGreyColor1,
                                      RoundedRectangleSides::RightOnly);
    } else if (on && h > 0 && h < width / 2) {
        if (h >= fillRadius)
            c.FillRoundedRectangle(Rectangle(0, 0, h, height + 1), fillRadius, Theme::DarkGreyColor3,
                                   RoundedRectangleSides::LeftOnly);
        else
            c.FillRoundedRectangleCap(whole, fillRadius, fillRadius - h, Theme::DarkGreyColor3,
                                      RoundedRectangleSides::LeftOnly);
    }
    const Color text = on ? Theme::LightGreyColor1 : Color::Lerp(Theme::LightGreyColor1, Theme::DarkGreyColor2, 128);
    c.DrawRoundedRectangle(Rectangle(0, 0, width, height), theme.CornerRadius, 1, text);
    c.DrawText(format(val), GetFonts().FontMedium, 0.0f, 0.0f, text, TextMiddleCenter, float(width), float(height));
}

} // namespace ostra
