/*
 * Draws a numeric value as a filled bar and turns drags, taps, typing and menu choices into calls
 * to ValueChanged. The control stores no current value: it reads GetValue whenever it draws or
 * compares, so the owner's answer counts. In a drag, OnPointerDown records an anchor,
 * OnPointerMove or TouchMove derives values from it through InvokeValueChange, and StopChanging
 * closes the transaction. Typing lives in the embedded editor between StartEditText and
 * StopEditText and is written by SetValueWithTransaction. The changing flag and the editor's focus
 * decide where pointer input goes.
 */
#include "controls/parameters/ParameterSlider.h"

#include <algorithm>
#include <cmath>

#include "controls/parameters/TypingKeys.h"
#include "controls/window/ToolkitApplication.h"
#include "platform/formatters/StringFormatter.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

namespace {

// Where v lies in min..max, 0..1. A range whose maximum does not exceed its
// minimum has no extent: it reads as the start instead of dividing by zero.
float RangeFraction(float v, float min, float max)
{
    // Written as a negated comparison so that a NaN bound lands here too.
    if (!(max > min))
        return 0.0f;
    const float t = (v - min) / (max - min);
    // A NaN passes through std::clamp unchanged, hence the separate test. For 5 in 0..20 the
    // result is 0.25; 30 gives 1.
    return std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
}

// The clamp of an empty or inverted range is its minimum.
float ClampToRange(float v, float min, float max)
{
    if (!(max > min))
        return min;
    // std::clamp is undefined when its upper bound lies below its lower one, which the test above
    // rules out.
    return std::clamp(v, min, max);
}

int RoundAwayFromZero(float v) { return int(std::round(v)); }

} // namespace

ParameterSlider::ParameterSlider(const ControlContext& ctx, std::string text, float min, float max,
                                 const StringFormatter* fmt)
    : ParameterControlBase(ctx, std::move(text)), touchSlop(Dpi().ScaleForWindow(8)), fixedMin(min), fixedMax(max),
      formatter(fmt), textSideMarginX(Dpi().ScaleForWindow(4)), handler(ctx, "", 12)
{
    canFocus = true;
    supportsDoubleClick = true;
    // The editor is not a child control, so its wish to repaint has to be passed on to this one.
    handler.MarkDirty.Subscribe([this](TextBoxHandler*) { MarkDirty(); });
    handler.SetFormatter(formatter, min, max);
    handler.SetCentered();
    handler.DisableUndoRedo();
    handler.SetTextColor(accentColor);
    handler.SetRectangle(textSideMarginX, 0, width - 2 * textSideMarginX, height);
}

void ParameterSlider::GetMinMaxInternal(float& min, float& max) const
{
    // The callbacks take a non-const control, so this const getter casts. Each bound is looked up
    // independently and returned as it comes; the range helpers above deal with a maximum that is
    // not greater than the minimum.
    auto* self = const_cast<ParameterSlider*>(this);
    min = GetMin ? GetMin(self) : fixedMin;
    max = GetMax ? GetMax(self) : fixedMax;
}

const StringFormatter* ParameterSlider::GetFormatterInternal() const
{
    return GetFormatter ? GetFormatter(const_cast<ParameterSlider*>(this)) : formatter;
}

float ParameterSlider::GetValueInternal() const { return GetValue ? GetValue(const_cast<ParameterSlider*>(this)) : 0.0f; }

bool ParameterSlider::ShouldDrawSlider() const
{
    return GetSliderVisible ? GetSliderVisible(const_cast<ParameterSlider*>(this)) : true;
}

float ParameterSlider::QuantizeValueInternal(float v) const
{
    // The formatter rounds first, so QuantizeValue receives an already rounded number and has the
    // last word.
    if (const StringFormatter* f = GetFormatterInternal())
        v = f->Quantize(v);
    return QuantizeValue ? QuantizeValue(const_cast<ParameterSlider*>(this), v) : v;
}

std::string ParameterSlider::FormatValueInternal(float v, bool forEditing) const
{
    const StringFormatter* f = GetFormatterInternal();
    // Text for editing bypasses GetDisplayString, because the editor later parses it with the
    // formatter and a custom display text might not read back as a number.
    if (forEditing)
        return f ? f->Format(v, StringFormatMode::Edit) : std::to_string(v);
    if (GetDisplayString)
        return GetDisplayString(const_cast<ParameterSlider*>(this), v);
    return f ? f->Format(v, StringFormatMode::Display) : std::to_string(v);
}

float ParameterSlider::GetSliderValueAtPixelX(int x) const
{
    float min, max;
    GetMinMaxInternal(min, max);
    // Positions outside the bar stick to its ends, and a bar without width reads as the minimum.
    // With width 200 and range 0..10, x = 50 gives t = 0.25 and the value 2.5.
    const float t = width > 0 ? std::clamp(float(x) / float(width), 0.0f, 1.0f) : 0.0f;
    return min * (1.0f - t) + t * max;
}

// Sends one step of a gesture without opening a transaction; callers put InvokeValueChangeStart
// and InvokeValueChangeEnd around the whole gesture.
void ParameterSlider::InvokeValueChange(float v)
{
    const float q = QuantizeValueInternal(v);
    InvokePreValueChange();
    if (ValueChanged)
        ValueChanged(this, q);
    InvokePostValueChange();
}

// Makes a single write a complete transaction, used for typed and default values.
void ParameterSlider::SetValueWithTransaction(float v)
{
    const float old = GetValueInternal();
    InvokeValueChangeStart();
    InvokePreValueChange();
    if (ValueChanged) {
        float min, max;
        GetMinMaxInternal(min, max);
        // Clamping comes after quantizing, so rounding cannot carry the value past a bound: with
        // steps of 4 in 0..10, 10 may round to 12 and is brought back to 10.
        ValueChanged(this, ClampToRange(QuantizeValueInternal(v), min, max));
    }
    InvokePostValueChange();
    // The value is read back rather than assumed, since the owner may refuse or alter it; the
    // transaction then reports a change only if there was one.
    const float now = GetValueInternal();
    InvokeValueChangeEnd(old != now);
    MarkDirty();
}

// Ends a drag and tells whether there was one; calling it when idle is harmless. OnPointerUp uses
// the answer to decide whether the release belonged to a drag.
bool ParameterSlider::StopChanging()
{
    // Cleared even without a drag, because a touch press that stayed within the slop has set it.
    pointerDown = false;
    if (!changing)
        return false;
    // The flag falls before the calls below, so if one of them leads back here, for instance
    // through OnPointerCaptureLost, the transaction is not ended twice.
    changing = false;
    InvokeValueChangeEnd(captureValueTransactionStart != GetValueInternal());
    ReleasePointer();
    MarkDirty();
    return true;
}

void ParameterSlider::StartEditText()
{
    if (!ShouldDrawSlider())
        return;
    float min, max;
    GetMinMaxInternal(min, max);
    // Formatter and range may come from callbacks and differ from those given at construction, so
    // the editor gets the current ones at each start.
    handler.SetFormatter(GetFormatterInternal(), min, max);
    handler.SetText(FormatValueInternal(GetValueInternal(), true));
    handler.GiveFocus(true);
    handler.SelectAll();
    GrabKeyboardFocus();
    // Ticks are needed only while typing, where Tick forwards them to the editor; StopEditText
    // turns them off again.
    RequestTickEnabled(true);
}

void ParameterSlider::StopEditText(bool accept)
{
    // Enter and Escape call this and then clear the keyboard focus, which can arrive here again
    // through OnLostKeyboardFocus. The second call must find nothing to do.
    if (!handler.Focused())
        return;
    float value = 0.0f;
    // Text that does not parse is dropped and the value stays as it was.
    if (accept && handler.TryParseValue(value))
        SetValueWithTransaction(value);
    handler.RemoveFocus();
    RequestTickEnabled(false);
    MarkDirty();
}

void ParameterSlider::ResetParamDefaultValue()
{
    float value;
    // Without a default value no transaction is opened at all.
    if (GetDefaultValueInternal(value))
        SetValueWithTransaction(value);
}

void ParameterSlider::UpdateTooltip(bool full)
{
    // No tooltip covers the bar during a drag.
    if (changing) {
        SetToolTip("");
        return;
    }
    std::string text;
    if (full) {
        if (ShouldDrawSlider())
            text = "<MouseLeft><Drag> " + ChangeValueTooltip.Value() + " - <Ctrl><MouseLeft><Drag> - " +
                   PreciseChangeValueTooltip.Value() + " - ";
        text += "<MouseRight> " + MoreOptionsTooltip.Value();
    }
    if (!baseTooltip.empty()) {
        if (!text.empty())
            text += "\n";
        text += baseTooltip;
    }
    SetToolTip(text);
}

void ParameterSlider::GetContextMenuOptions(std::vector<ContextMenuOption>& options)
{
    if (!ShouldDrawSlider())
        return;
    options.emplace_back("Type", EnterValueContext.Value(), [this] { StartEditText(); });
    float value;
    if (GetDefaultValueInternal(value))
        options.emplace_back("MenuReset", ResetDefaultValueContext.Value(), [this] { ResetParamDefaultValue(); },
                             SeparatorMobileAfter);
    // The list cannot be empty here, as the typing entry was added above.
    options.back().Separator = SeparatorAfter;
}

void ParameterSlider::ShowContextMenu(PointerEventArgs& e, bool b)
{
    // Either the control builds its own menu or the owner's event takes over, not both. In the
    // first case b merely selects whether the menu opens with vibration.
    if (handlesContextMenu) {
        std::vector<ContextMenuOption> options;
        GetContextMenuOptions(options);
        if (ToolkitApplication* app = App())
            app->ShowContextMenuAsync(std::move(options), b ? ContextMenuNone : ContextMenuNoVibration, Color());
        return;
    }
    if (ShowContextMenuEvent)
        ShowContextMenuEvent(this, e, b);
}

// A hidden slider has nothing to type into, so it declines the focus as well.
bool ParameterSlider::CanFocus() const { return Control::CanFocus() && ShouldDrawSlider(); }

void ParameterSlider::OnPointerDown(PointerEventArgs& e)
{
    // While typing, the press bypasses the base class and goes to the editor.
    const bool typing = handler.Focused();
    if (!typing)
        ParameterControlBase::OnPointerDown(e);
    if (!e.Left() || e.Handled())
        return;
    if (typing) {
        handler.PointerDown(e.Position());
        return;
    }
    if (!ClientRectangle().Contains(e.Position()))
        return;
    if (e.IsTouchEvent()) {
        if (!ShouldDrawSlider())
            return;
        // A touch press only arms the gesture. TouchMove starts the drag once the finger has left
        // the slop, and a tap is dealt with in OnTouchClick.
        captureVal = GetValueInternal();
        changing = false;
        pointerDown = true;
        captureX = e.X();
        return;
    }
    if (!ShouldDrawSlider())
        return;
    changing = true;
    // Both values must be taken before the first change below: one anchors the fine drag, the
    // other tells StopChanging whether anything changed.
    captureVal = captureValueTransactionStart = GetValueInternal();
    InvokeValueChangeStart();
    // With Ctrl held the value does not jump to the pointer; the fine drag starts from the present
    // value.
    if (!HasModifier(GetModifierKeys(), ModifierKeys::Control))
        InvokeValueChange(GetSliderValueAtPixelX(e.X()));
    CapturePointer();
    e.MarkHandled();
    MarkDirty();
    pointerDown = true;
    captureX = e.X();
}

void ParameterSlider::OnPointerMove(PointerEventArgs& e)
{
    ParameterControlBase::OnPointerMove(e);
    if (e.IsTouchEvent()) {
        TouchMove(e);
    } else if (changing) {
        float min, max;
        GetMinMaxInternal(min, max);
        float value;
        if (HasModifier(GetModifierKeys(), ModifierKeys::Control)) {
            if (e.X() == captureX)
                value = captureVal;
            else
                value = ClampToRange(float(e.X() - captureX) * (GetSliderValueAtPixelX(1) - GetSliderValueAtPixelX(0)) *
                                             0.125f +
                                         captureVal,
                                     min, max);
        } else {
            value = GetSliderValueAtPixelX(e.X());
        }
        InvokeValueChange(value);
        MarkDirty();
        e.MarkHandled();
    } else if (handler.Focused()) {
        handler.PointerMove(e.Position());
    }
    UpdateTooltip(true);
}

void ParameterSlider::TouchMove(PointerEventArgs& e)
{
    // The distance must exceed the slop. The anchor then moves to the current x, so the slop
    // already travelled does not show up as a jump.
    if (pointerDown && !changing && std::abs(e.X() - captureX) > touchSlop) {
        changing = true;
        captureValueTransactionStart = GetValueInternal();
        captureX = e.X();
        captureDivisor = 1;
        InvokeValueChangeStart();
        CapturePointer();
        HideTouchSelectIndicator();
    }
    if (!changing)
        return;
    float min, max;
    GetMinMaxInternal(min, max);
    const int reach = height + GetTheme().MarginSmallest;
    // A finger above the bar or beyond its lower margin drags sixteen times finer. With width 160
    // and range 0..16, 10 pixels give 1 on the bar and 0.0625 outside.
    const int divisor = (e.Y() < 0 || e.Y() >= reach) ? 16 : 1;
    auto valueAt = [&] {
        const float w = width > 0 ? float(width) : 1.0f;
        return ClampToRange(float(e.X() - captureX) / w * (max - min) / float(captureDivisor) + captureVal, min, max);
    };
    // Computed with the old divisor first. When the speed changes, this value becomes the new
    // anchor, so the switch itself moves nothing and only later movement uses the new speed.
    float value = valueAt();
    if (divisor != captureDivisor) {
        captureX = e.X();
        captureVal = value;
        captureDivisor = divisor;
        value = valueAt();
    }
    InvokeValueChange(value);
    MarkDirty();
    e.MarkHandled();
}

void ParameterSlider::OnPointerUp(PointerEventArgs& e)
{
    ParameterControlBase::OnPointerUp(e);
    if (e.Handled())
        return;
    if (e.Right()) {
        // An open drag is closed before the menu appears, so a menu choice starts its own
        // transaction.
        StopChanging();
        ShowContextMenu(e, true);
        return;
    }
    if (!e.Left())
        return;
    if (StopChanging())
        e.MarkHandled();
    else if (handler.Focused())
        handler.PointerUp(e.Position());
}

void ParameterSlider::OnMouseDoubleClick(PointerEventArgs& e)
{
    if (handler.Focused())
        handler.MouseDoubleClick(e.Position());
    else if (ShouldDrawSlider())
        StartEditText();
}

void ParameterSlider::OnKeyDown(KeyEventArgs& e)
{
    const Keys key = e.Key();
    // Ctrl pressed during a drag sets a new anchor under the pointer, so the fine drag continues
    // from there. Key repeats are skipped, since they would keep moving the anchor and cancel the
    // movement. The last pointer position is in window coordinates and needs converting.
    if (changing && !e.IsRepeat() && (key == Keys::LeftControl || key == Keys::RightControl)) {
        captureX = WindowToControl(LastPointerPosition()).x;
        captureVal = GetSliderValueAtPixelX(captureX);
    }
    RouteTypingKey(*this, handler, e);
}

void ParameterSlider::OnChar(CharEventArgs& e) { RouteTypingChar(handler, e); }

void ParameterSlider::OnTouchClick(PointerEventArgs& e)
{
    ParameterControlBase::OnTouchClick(e);
    if (e.Handled() || !ShouldDrawSlider())
        return;
    // A tap is a whole transaction of its own, with the old value read before the write.
    const float old = GetValueInternal();
    InvokeValueChangeStart();
    InvokeValueChange(GetSliderValueAtPixelX(e.X()));
    InvokeValueChangeEnd(old != GetValueInternal());
    e.MarkHandled();
    MarkDirty();
}

// Leaving by Tab accepts the typed text; losing the focus in another way discards it.
void ParameterSlider::OnLostKeyboardFocus(bool tab) { StopEditText(tab); }

void ParameterSlider::OnAcquiredKeyboardFocus(bool tab)
{
    if (tab)
        StartEditText();
}

void ParameterSlider::Tick(float delta)
{
    ParameterControlBase::Tick(delta);
    if (handler.Focused())
        handler.Tick(delta);
}

void ParameterSlider::OnResize(ResizeEventArgs&)
{
    handler.SetRectangle(textSideMarginX, 0, width - 2 * textSideMarginX, height);
}

// A slider taken out of the window mid-drag closes its transaction first, so
// the host's undo step and lock never outlive the gesture.
void ParameterSlider::OnPointerCaptureLost() { StopChanging(); }

void ParameterSlider::OnRemovingFromWindow()
{
    StopChanging();
    // Half-typed text is discarded here, so removal does not write a value.
    StopEditText(false);
}

void ParameterSlider::AccentColorChanged() { handler.SetTextColor(accentColor); }

void ParameterSlider::BaseTooltipChanged() { UpdateTooltip(false); }

void ParameterSlider::RenderBar(CommandList& c, float t, bool shown) const
{
    const ostra::Theme& theme = GetTheme();
    const int radius = theme.CornerRadiusFill;
    const Color back = Theme::DarkGreyColor1;
    const Color fill = GetDrawFillColor();
    const int w = RoundAwayFromZero(float(width) * t);
    const Rectangle whole(0, 0, width + 1, height + 1);
    // The larger part is painted over the whole shape and the smaller one laid on top from its
    // side. At width 200 and t = 0.75, the fill covers everything and the background starts at x =
    // 150.
    c.FillRoundedRectangle(whole, radius, (t < 0.5f || !shown) ? back : fill);
    if (!shown)
        return;
    if (t >= 0.5f) {
        if (w >= width)
            return;
        if (width - w >= radius)
            c.FillRoundedRectangle(Rectangle(w, 0, width + 1 - w, height + 1), radius, back,
                                   RoundedRectangleSides::RightOnly);
        else
            c.FillRoundedRectangleCap(whole, radius, radius - (width - w), back, RoundedRectangleSides::RightOnly);
    } else if (w > 0) {
        if (w >= radius)
            c.FillRoundedRectangle(Rectangle(0, 0, w, height + 1), radius, fill, RoundedRectangleSides::LeftOnly);
        else
            c.FillRoundedRectangleCap(whole, radius, radius - w, fill, RoundedRectangleSides::LeftOnly);
    }
}

void ParameterSlider::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    RenderAdditionalIcons(g, false);
    const ostra::Theme& theme = GetTheme();
    if (dontDrawIfTooSmall && (width < 2 * theme.CornerRadiusFill || height < 2 * theme.CornerRadiusFill))
        return;
    float min, max;
    GetMinMaxInternal(min, max);
    const float v = GetValueInternal();
    const float t = RangeFraction(v, min, max);
    const bool shown = ShouldDrawSlider();
    const Color line = GetDrawLineColor();
    float preview[3] = {};
    int count = 0;
    if (GetPreviewValues)
        GetPreviewValues(this, std::span<float>(preview, 3), count);
    // The callback's count is limited to the array's size before the loop below relies on it.
    count = std::clamp(count, 0, 3);
    if (count == 0) {
        RenderBar(c, t, shown);
    } else {
        // The rounded clip shapes the plain rectangles and preview lines. It is pushed only on
        // this branch and popped at the end; the early return below belongs to the other branch.
        c.PushClipRegion(0.0f, 0.0f, float(width), float(height), 1.0f, theme.CornerRadius);
        c.FillRectangle(0.0f, 0.0f, float(width), float(height), Theme::DarkGreyColor1);
        if (shown)
            c.FillRectangle(0.0f, 0.0f, float(RoundAwayFromZero(float(width) * t)), float(height), GetDrawFillColor());
    }
    if (handler.Focused())
        handler.Render(c, Enabled());
    else
        c.DrawText(caption + ": " + FormatValueInternal(v, false), font, 0.0f, 0.0f, line,
                   TextMiddleCenter | TextEllipsis, float(width), float(height));
    RenderAdditionalIcons(g, false);
    if (count == 0) {
        c.DrawRoundedRectangle(Rectangle(0, 0, width, height), theme.CornerRadius, 1, line);
        return;
    }
    for (int i = 0; i < count; i++) {
        // Preview marks use the same mapping as the fill, so equal values line up and those out of
        // range sit at an edge.
        const float x = float(RoundAwayFromZero(float(width) * RangeFraction(preview[i], min, max)));
        c.DrawLine(x, 0.0f, x, float(height), line, 3);
    }
    c.PopClipRegion();
}

} // namespace ostra
