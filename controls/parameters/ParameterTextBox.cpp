/*
 * Shows a string and lets the user replace it through an embedded editor. The owner holds the
 * text: GetValue supplies it for drawing and for the start of an edit, and ValueChanged receives
 * the result. StartEditText loads and focuses the editor, which then gets pointer, key and tick
 * input, until StopEditText either writes its text as one transaction or reloads the owner's. The
 * editor's focus is the only sign that an edit is running.
 */
#include "controls/parameters/ParameterTextBox.h"

#include "controls/parameters/TypingKeys.h"
#include "platform/localization/LocalizedTexts.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"

namespace ostra {

LocalizedString ParameterTextBox::EditTextTooltip;

// Stays below the definition above: statics in one source file are initialised from top to bottom,
// so the string exists before its address is used.
static const LocalizedTexts ParameterTextBoxTexts("ParameterTextBox",
                                                  {{"EditTextTooltip", &ParameterTextBox::EditTextTooltip}});

// The given value is merely the editor's first text; drawing and editing ask GetValue.
ParameterTextBox::ParameterTextBox(const ControlContext& ctx, std::string text, const std::string& value)
    : ParameterControlBase(ctx, std::move(text)), textSideMarginX(Dpi().ScaleForWindow(4)), handler(ctx, value, 0)
{
    canFocus = true;
    supportsDoubleClick = true;
    handler.MarkDirty.Subscribe([this](TextBoxHandler*) { MarkDirty(); });
    handler.SetCentered();
    handler.SetTextColor(accentColor);
    handler.SetRectangle(textSideMarginX, 0, width - 2 * textSideMarginX, height);
}

void ParameterTextBox::SetMonospace(bool value)
{
    // The flag serves the text drawn here, while the editor keeps its own setting, so both must
    // change together.
    SetAndMarkDirty(monospace, value);
    handler.SetMonospace(value);
}

std::string ParameterTextBox::GetValueInternal() const
{
    return GetValue ? GetValue(const_cast<ParameterTextBox*>(this)) : std::string();
}

void ParameterTextBox::SetValueWithTransaction(const std::string& text)
{
    const std::string old = GetValueInternal();
    InvokeValueChangeStart();
    InvokePreValueChange();
    if (ValueChanged)
        ValueChanged(this, text);
    InvokePostValueChange();
    // Comparing with a fresh read reports a change only if the owner's text really differs
    // afterwards.
    InvokeValueChangeEnd(old != GetValueInternal());
    MarkDirty();
}

void ParameterTextBox::UpdateTooltip()
{
    if (handler.Focused()) {
        SetToolTip("");
        return;
    }
    std::string text = "<MouseLeft><MouseLeft> " + EditTextTooltip.Value();
    if (!baseTooltip.empty())
        text += "\n" + baseTooltip;
    SetToolTip(text);
}

void ParameterTextBox::StartEditText()
{
    // The text goes in before SelectAll, so the selection covers it and the first typed character
    // can replace it.
    handler.SetText(GetValueInternal());
    handler.GiveFocus(true);
    handler.SelectAll();
    GrabKeyboardFocus();
    RequestTickEnabled(true);
}

void ParameterTextBox::StopEditText(bool accept)
{
    // Ending by key also clears the keyboard focus, which may call this again; the second call
    // stops here and writes nothing.
    if (!handler.Focused())
        return;
    // The editor's focus goes first: the write below may rebuild the view.
    handler.RemoveFocus();
    RequestTickEnabled(false);
    if (accept)
        SetValueWithTransaction(handler.Text());
    else
        handler.SetText(GetValueInternal());
    MarkDirty();
}

void ParameterTextBox::OnMouseDoubleClick(PointerEventArgs& e)
{
    // Touch does not start editing here, and the pointer handlers below ignore it too.
    if (e.IsTouchEvent())
        return;
    if (handler.Focused())
        handler.MouseDoubleClick(e.Position());
    else
        StartEditText();
}

void ParameterTextBox::OnPointerDown(PointerEventArgs& e)
{
    if (e.Left() && !e.IsTouchEvent() && !e.Handled() && handler.Focused())
        handler.PointerDown(e.Position());
}

void ParameterTextBox::OnPointerMove(PointerEventArgs& e)
{
    ParameterControlBase::OnPointerMove(e);
    // Movement reaches the editor only with the left button held, as when dragging out a
    // selection.
    if (!e.IsTouchEvent() && e.Left() && handler.Focused())
        handler.PointerMove(e.Position());
    UpdateTooltip();
}

void ParameterTextBox::OnPointerUp(PointerEventArgs& e)
{
    if (e.Left() && !e.IsTouchEvent() && !e.Handled() && handler.Focused())
        handler.PointerUp(e.Position());
}

void ParameterTextBox::OnKeyDown(KeyEventArgs& e) { RouteTypingKey(*this, handler, e); }

void ParameterTextBox::OnChar(CharEventArgs& e) { RouteTypingChar(handler, e); }

void ParameterTextBox::OnAcquiredKeyboardFocus(bool tab)
{
    if (tab)
        StartEditText();
}

// Tab accepts the text, other focus losses restore it.
void ParameterTextBox::OnLostKeyboardFocus(bool tab) { StopEditText(tab); }

void ParameterTextBox::OnRemovingFromWindow() { StopEditText(false); }

void ParameterTextBox::Tick(float delta)
{
    ParameterControlBase::Tick(delta);
    if (handler.Focused())
        handler.Tick(delta);
}

void ParameterTextBox::OnResize(ResizeEventArgs&)
{
    // The margin is taken off both sides: width 100 with a margin of 4 leaves 92 for the editor.
    handler.SetRectangle(textSideMarginX, 0, width - 2 * textSideMarginX, height);
}

void ParameterTextBox::AccentColorChanged() { handler.SetTextColor(accentColor); }

void ParameterTextBox::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const Color line = GetDrawLineColor();
    c.FillAndDrawRoundedRectangle(ClientRectangle(), GetTheme().CornerRadius, Theme::DarkGreyColor1, line);
    // The editor replaces both the text and the additional icons while it has the focus.
    if (handler.Focused()) {
        handler.Render(c, Enabled());
        return;
    }
    RenderAdditionalIcons(g, false);
    const int flags = TextMiddleCenter | TextEllipsis | (monospace ? TextMonospace : 0);
    if (!caption.empty()) {
        c.DrawText(caption + ": " + GetValueInternal(), font, 0.0f, 0.0f, line, flags, float(width), float(height));
        return;
    }
    // Without a caption the text is centred between the icons instead of across the full width.
    // The lower limit of 1 keeps the width positive when icons leave no room, as with 40 and 30.
    int minX, maxX;
    GetAdditionalIconMinMaxX(minX, maxX);
    c.DrawText(GetValueInternal(), font, float(minX), 0.0f, line, flags, float(std::max(1, maxX - minX)),
               float(height));
}

} // namespace ostra
