/*
 * Puts a rounded box around the editing handler and forwards input to it, keeping the colours and
 * margin for itself. Changes travel back through two subscriptions: MarkDirty repaints the
 * control, and TextChanged is passed on to the control's own listeners. Ticks run while the
 * control has keyboard focus, which drives the caret blink.
 */
#include "controls/text/TextBox.h"

#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

TextBox::TextBox(const ControlContext& ctx, const std::string& text, int maxLen)
    : Control(ctx), foreColor(Theme::LightGreyColor1), backColor(Theme::DarkGreyColor1),
      innerMargin(Dpi().ScaleForWindow(4)), handler(ctx, text, maxLen)
{
    canFocus = true;
    height = Dpi().ScaleForWindow(24);
    supportsDoubleClick = true;
    handler.MarkDirty.Subscribe([this](TextBoxHandler*) { MarkDirty(); });
    // Raises the event again with this control as the sender, so listeners receive a Control
    // rather than the handler. SetText triggers it as well as typing.
    handler.TextChanged.Subscribe([this](TextBoxHandler*) {
        if (!TextChanged.Empty())
            TextChanged.Raise(this);
    });
    handler.SetTextColor(foreColor);
    handler.SetRectangle(innerMargin, 0, width - 2 * innerMargin, height);
}

// Needs no dirty call of its own: the handler raises MarkDirty when its colour changes, and that
// repaints the border too.
void TextBox::SetForeColor(Color value)
{
    foreColor = value;
    handler.SetTextColor(value);
}

void TextBox::OnResize(ResizeEventArgs&) { handler.SetRectangle(innerMargin, 0, width - 2 * innerMargin, height); }

void TextBox::OnPointerDown(PointerEventArgs& e)
{
    if (!e.Left() || e.IsTouchEvent())
        return;
    handler.PointerDown(e.pos);
    CapturePointer();
}

void TextBox::OnPointerMove(PointerEventArgs& e)
{
    if (!e.IsTouchEvent())
        handler.PointerMove(e.pos);
}

void TextBox::OnPointerUp(PointerEventArgs& e)
{
    if (!e.Left() || e.IsTouchEvent())
        return;
    handler.PointerUp(e.pos);
    ReleasePointer();
}

void TextBox::OnMouseDoubleClick(PointerEventArgs& e)
{
    if (e.Left())
        handler.MouseDoubleClick(e.pos);
}

void TextBox::OnKeyDown(KeyEventArgs& e)
{
    // Escape must be caught before handler.KeyDown, which marks every key it receives as handled
    // and does nothing for this one.
    if (e.Key() == Keys::Escape) {
        ClearKeyboardFocus();
        e.MarkHandled();
        return;
    }
    handler.KeyDown(e);
}

void TextBox::OnChar(CharEventArgs& e) { handler.Char(e); }

void TextBox::OnAcquiredKeyboardFocus(bool tab)
{
    handler.GiveFocus(tab);
    RequestTickEnabled(true);
}

void TextBox::OnLostKeyboardFocus(bool)
{
    handler.RemoveFocus();
    RequestTickEnabled(false);
}

void TextBox::Tick(float delta)
{
    Control::Tick(delta);
    handler.Tick(delta);
}

void TextBox::GetCursor(Point windowPos, CursorHandle& cursor)
{
    Control::GetCursor(windowPos, cursor);
    handler.GetCursor(WindowToControl(windowPos), cursor);
}

void TextBox::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const bool on = Enabled();
    // The border alpha drops from 0xFF to 0x5C when disabled, the same fade handler.Render gives
    // the text.
    c.FillAndDrawRoundedRectangle(Rectangle(0, 0, width, height), GetTheme().CornerRadius, backColor,
                                  Color::FromArgb(on ? 0xFF : 0x5C, foreColor), RoundedRectangleSides::AllSides);
    handler.Render(c, on);
}

} // namespace ostra
