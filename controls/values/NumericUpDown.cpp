/*
 * Keeps a float within a range and edits it through two buttons, the wheel or an embedded text
 * handler. Button presses, repeats and wheel steps go through SetValue, which clamps, rewrites the
 * text and raises ValueChanged. Typed text is read back when keyboard focus is lost. captureButton
 * holds the pressed button, or -1, and decides whether a pointer release belongs to a button or to
 * the text.
 */
#include "controls/values/NumericUpDown.h"

#include <algorithm>
#include <cmath>

#include "platform/formatters/StringFormatters.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

NumericUpDown::NumericUpDown(const ControlContext& ctx, float value, float minVal, float maxVal, float increment,
                             const StringFormatter* format)
    : Control(ctx), formatter(format ? format : &StringFormatters::FloatFormatter0), handler(ctx, "", 0), val(value),
      min(minVal), max(maxVal), inc(increment), textBoxMarginX(Dpi().ScaleForWindow(4))
{
    height = Dpi().ScaleForWindow(24);
    canFocus = true;
    supportsDoubleClick = true;
    supportsLongPress = true;
    handler.SetFormatter(formatter, min, max);
    handler.MarkDirty.Subscribe([this](TextBoxHandler*) { MarkDirty(); });
    handler.SetTextColor(Theme::LightGreyColor1);
    bmp[0] = Graphics().GetTextureAtlasRef("UpDownMinus");
    bmp[1] = Graphics().GetTextureAtlasRef("UpDownPlus");
    SetTextBoxFromValue();
    UpdateHandlerRectangle();
}

// While a new range is being set the minimum may briefly exceed the
// maximum; the minimum wins then, and the second setter settles it.
float NumericUpDown::ClampToRange(float value) const { return std::max(min, std::min(value, max)); }

void NumericUpDown::SetValue(float value)
{
    // Clamping comes before the comparison, so a step beyond a limit already reached changes
    // nothing and raises no event: with value and maximum both 10, a request for 11 becomes 10
    // again.
    value = ClampToRange(value);
    if (!SetAndMarkDirty(val, value))
        return;
    SetTextBoxFromValue();
    if (!ValueChanged.Empty())
        ValueChanged.Raise(this, val);
}

void NumericUpDown::SetMinimum(float value)
{
    min = value;
    val = ClampToRange(val);
    // SetFormatter carries the range along with the format, so it is called again whenever a bound
    // changes.
    handler.SetFormatter(formatter, min, max);
    SetTextBoxFromValue();
    MarkDirty();
}

void NumericUpDown::SetMaximum(float value)
{
    max = value;
    val = ClampToRange(val);
    handler.SetFormatter(formatter, min, max);
    SetTextBoxFromValue();
    MarkDirty();
}

bool NumericUpDown::GetValueFromTextBox()
{
    float parsed = val;
    if (!handler.TryParseValue(parsed))
        return false;
    val = parsed;
    return true;
}

void NumericUpDown::SetTextBoxFromValue() { handler.SetText(formatter->Format(val, StringFormatMode::Edit)); }

// Commits what was typed: text that parses becomes the value, and the text is then rewritten from
// the value. Unreadable input thus reverts to the last number, and readable input takes the
// formatter's form.
void NumericUpDown::GetSetTextBoxValue()
{
    GetValueFromTextBox();
    SetTextBoxFromValue();
}

Rectangle NumericUpDown::GetButtonRect(int idx) const
{
    // Each button takes a quarter of the width, rounded down, and the middle gets the remainder: a
    // width of 102 gives buttons of 25 and a middle of 52.
    const int w = width / 4;
    return idx == 0 ? Rectangle(0, 0, w, height) : Rectangle(width - w, 0, w, height);
}

int NumericUpDown::IsPointInButton(int x, int y) const
{
    // A disabled control reports no hit, so its buttons can be neither pressed nor hovered.
    if (!Enabled())
        return -1;
    for (int i = 0; i < 2; i++)
        if (GetButtonRect(i).Contains(x, y))
            return i;
    return -1;
}

void NumericUpDown::UpdateHandlerRectangle()
{
    const int quarter = width / 4;
    // The text lies between the buttons, inset by the margin on both sides: width 100 with margin
    // 4 starts at 29 and is 42 wide.
    handler.SetRectangle(quarter + textBoxMarginX, 0, width - 2 * quarter - 2 * textBoxMarginX, height);
}

void NumericUpDown::OnResize(ResizeEventArgs&) { UpdateHandlerRectangle(); }

void NumericUpDown::PressButton(int button)
{
    // When this leads to OnLostKeyboardFocus, typed text is committed before the value is stepped,
    // and ticking is switched off. The request for ticks below therefore has to come after it.
    ClearKeyboardFocus();
    captureButton = button;
    numericCaptureDuration = 0.0f;
    SetValue(button == 1 ? val + inc : val - inc);
    CapturePointer();
    RequestTickEnabled(true);
}

void NumericUpDown::OnPointerDown(PointerEventArgs& e)
{
    if (!e.Left())
        return;
    const int b = IsPointInButton(e.X(), e.Y());
    if (b >= 0) {
        PressButton(b);
    } else if (!e.IsTouchEvent()) {
        handler.PointerDown(e.pos);
        CapturePointer();
    }
}

void NumericUpDown::OnPointerUp(PointerEventArgs& e)
{
    if (!e.Left())
        return;
    if (captureButton >= 0) {
        captureButton = -1;
        MarkDirty();
        ReleasePointer();
        RequestTickEnabled(false);
    } else if (!e.IsTouchEvent()) {
        handler.PointerUp(e.pos);
        ReleasePointer();
    }
}

void NumericUpDown::OnMouseDoubleClick(PointerEventArgs& e)
{
    const int b = IsPointInButton(e.X(), e.Y());
    if (b >= 0 && e.Left())
        PressButton(b);
    else if (e.Left() && !e.IsTouchEvent())
        handler.MouseDoubleClick(e.pos);
}

void NumericUpDown::Tick(float delta)
{
    if (captureButton >= 0) {
        const float t0 = numericCaptureDuration, t1 = t0 + delta;
        numericCaptureDuration = t1;
        const float sign = captureButton == 1 ? 1.0f : -1.0f;
        // Nothing repeats for the first half second after the step made by PressButton. Crossing
        // 0.5 gives one step, and another follows whenever the number of whole 50 ms slots since
        // then changes: going from 0.54 to 0.56 moves from slot 0 to slot 1. A long frame that
        // spans several slots still gives a single step.
        if (t0 < 0.5f && t1 >= 0.5f) {
            SetValue(val + sign * inc);
        } else if (t0 > 0.5f && int((t0 - 0.5f) * 20.0f) != int((t1 - 0.5f) * 20.0f)) {
            const float tens = 10.0f * inc;
            // After 1.5 seconds the step grows tenfold, but only from a multiple of ten
            // increments, so the value lands on round numbers first: with increment 1 it goes 17,
            // 18, 19, 20, then 30.
            const float magnitude = t0 >= 1.5f && std::fmod(val, tens) == 0.0f ? tens : inc;
            SetValue(val + sign * magnitude);
        }
    }
    handler.Tick(delta);
    Control::Tick(delta);
}

void NumericUpDown::OnAcquiredKeyboardFocus(bool tab)
{
    handler.GiveFocus(tab);
    // The handler's Tick runs from this control's Tick, so ticks are needed for as long as the
    // text has focus.
    RequestTickEnabled(true);
}

void NumericUpDown::OnLostKeyboardFocus(bool)
{
    GetSetTextBoxValue();
    handler.RemoveFocus();
    RequestTickEnabled(false);
}

void NumericUpDown::OnKeyDown(KeyEventArgs& e)
{
    // These keys only give up the focus; the text is committed in OnLostKeyboardFocus.
    if (e.Key() == Keys::Escape || e.Key() == Keys::Enter || e.Key() == Keys::KeypadEnter) {
        ClearKeyboardFocus();
        e.MarkHandled();
        return;
    }
    handler.KeyDown(e);
}

void NumericUpDown::OnMouseWheel(PointerEventArgs& e)
{
    const int x = e.X();
    // The wheel works strictly between the buttons and not while one is held, so it cannot mix
    // with a running repeat. The event is marked handled in either case.
    if (captureButton < 0 && e.ScrollY() != 0.0f && x > GetButtonRect(0).Right() && x < GetButtonRect(1).x)
        SetValue(e.ScrollY() > 0.0f ? val + inc : val - inc);
    e.MarkHandled();
}

void NumericUpDown::OnPointerMove(PointerEventArgs& e)
{
    if (e.IsTouchEvent())
        return;
    SetAndMarkDirty(hoverButton, IsPointInButton(e.X(), e.Y()));
    handler.PointerMove(e.pos);
}

void NumericUpDown::OnPointerLeave() { SetAndMarkDirty(hoverButton, -1); }

void NumericUpDown::GetCursor(Point windowPos, CursorHandle& cursor)
{
    Control::GetCursor(windowPos, cursor);
    handler.GetCursor(WindowToControl(windowPos), cursor);
}

void NumericUpDown::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const bool on = Enabled();
    const Color line = on ? Theme::LightGreyColor1 : Theme::MediumGreyColor1;
    for (int i = 0; i < 2; i++) {
        const Rectangle r = GetButtonRect(i);
        // The order sets the priority: disabled wins over pressed, and pressed over hovered.
        const Color fill = !on                  ? Theme::DarkGreyColor3
                           : captureButton == i ? Theme::MediumGreyColor1
                           : hoverButton == i   ? Theme::DarkGreyColor4
                                                : Theme::DarkGreyColor3;
        c.FillAndDrawRoundedRectangle(r, GetTheme().CornerRadius, fill, line,
                                      i == 0 ? RoundedRectangleSides::LeftOnly : RoundedRectangleSides::RightOnly);
        if (bmp[size_t(i)])
            c.DrawTextureAtlasCentered(bmp[size_t(i)], float(r.x), float(r.y + (captureButton == i ? 1 : 0)),
                                       float(r.width), float(r.height), 1.0f, line);
    }
    const int x0 = GetButtonRect(0).Right(), x1 = GetButtonRect(1).x;
    c.FillAndDrawRectangle(Rectangle(x0, 0, x1 - x0, height), Theme::DarkGreyColor1, line);
    handler.Render(c, on);
}

} // namespace ostra
