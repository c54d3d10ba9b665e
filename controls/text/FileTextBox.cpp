/*
 * Splits one control into a text area and a button, sending pointer presses to whichever part was
 * hit and keys to the shared editing handler. The handler raises MarkDirty when something visible
 * changes, and a subscription turns that into a repaint of this control. Gaining focus enables
 * ticks so the caret can blink, and losing it stops them. Drawing lays down the two box halves
 * first and the handler's text on top.
 */
#include "controls/text/FileTextBox.h"

#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

FileTextBox::FileTextBox(const ControlContext& ctx, const std::string& txt, int maxLength)
    : Control(ctx), buttonWidth(Dpi().ScaleForWindow(24)), innerMargin(Dpi().ScaleForWindow(4)),
      handler(ctx, txt, maxLength)
{
    canFocus = true;
    supportsDoubleClick = true;
    height = Dpi().ScaleForWindow(24);
    bmp = Graphics().GetTextureAtlasRef("FileFolder");
    // The callback captures this, so the control must stay at one address for as long as its
    // handler lives.
    handler.MarkDirty.Subscribe([this](TextBoxHandler*) { MarkDirty(); });
    handler.SetTextColor(Theme::LightGreyColor1);
    handler.SetRectangle(innerMargin, 0, width - buttonWidth - 2 * innerMargin, height);
}

Rectangle FileTextBox::ButtonRectangle() const { return Rectangle(width - buttonWidth - 1, 0, buttonWidth, height - 1); }

// Testing Enabled here keeps a disabled button from both the hover look and Click.
bool FileTextBox::IsPointInButton(Point p) const { return Enabled() && ButtonRectangle().Contains(p); }

void FileTextBox::OnResize(ResizeEventArgs&)
{
    // With width 200, buttonWidth 24 and innerMargin 4, the text spans x 4 to 172 and the button
    // starts at 175.
    handler.SetRectangle(innerMargin, 0, width - buttonWidth - 2 * innerMargin, height);
}

void FileTextBox::OnPointerMove(PointerEventArgs& e)
{
    SetAndMarkDirty(hoverButton, IsPointInButton(e.pos));
    if (!e.IsTouchEvent())
        handler.PointerMove(e.pos);
}

void FileTextBox::OnPointerDown(PointerEventArgs& e)
{
    if (!e.Left() || e.IsTouchEvent())
        return;
    if (IsPointInButton(e.pos)) {
        SetAndMarkDirty(captureButton, true);
        // Click is raised on the press, without waiting for the release.
        if (!Click.Empty())
            Click.Raise(this);
    } else {
        handler.PointerDown(e.pos);
    }
    CapturePointer();
}

void FileTextBox::OnPointerUp(PointerEventArgs& e)
{
    if (!e.Left() || e.IsTouchEvent())
        return;
    // The part that took the press gets the release, wherever the pointer is now; testing the
    // position instead would leave captureButton set after a drag off the button.
    if (captureButton)
        SetAndMarkDirty(captureButton, false);
    else
        handler.PointerUp(e.pos);
    ReleasePointer();
}

void FileTextBox::OnPointerLeave() { SetAndMarkDirty(hoverButton, false); }

void FileTextBox::OnMouseDoubleClick(PointerEventArgs& e)
{
    if (e.Left())
        handler.MouseDoubleClick(e.pos);
}

void FileTextBox::OnKeyDown(KeyEventArgs& e)
{
    if (e.Key() == Keys::Escape) {
        ClearKeyboardFocus();
        e.MarkHandled();
        return;
    }
    handler.KeyDown(e);
}

void FileTextBox::OnAcquiredKeyboardFocus(bool tab)
{
    handler.GiveFocus(tab);
    RequestTickEnabled(true);
}

void FileTextBox::OnLostKeyboardFocus(bool)
{
    handler.RemoveFocus();
    RequestTickEnabled(false);
}

void FileTextBox::Tick(float delta)
{
    Control::Tick(delta);
    handler.Tick(delta);
}

void FileTextBox::GetCursor(Point windowPos, CursorHandle& cursor)
{
    // The base class runs first so that the handler can replace its choice. The handler compares
    // against a rectangle in control coordinates, hence the conversion.
    Control::GetCursor(windowPos, cursor);
    handler.GetCursor(WindowToControl(windowPos), cursor);
}

void FileTextBox::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const bool on = Enabled();
    const Color line = on ? Theme::LightGreyColor1 : Theme::MediumGreyColor1;
    const int radius = GetTheme().CornerRadius;
    const Rectangle button = ButtonRectangle();
    c.FillAndDrawRoundedRectangle(Rectangle(0, 0, button.x, height), radius, Theme::DarkGreyColor1, line,
                                  RoundedRectangleSides::LeftOnly);
    // Disabled wins over pressed, and pressed wins over hover.
    const Color fill = !on             ? Theme::DarkGreyColor3
                       : captureButton ? Theme::MediumGreyColor1
                       : hoverButton   ? Theme::DarkGreyColor4
                                       : Theme::DarkGreyColor3;
    c.FillAndDrawRoundedRectangle(button, radius, fill, line, RoundedRectangleSides::RightOnly);
    if (bmp)
        c.DrawTextureAtlasCentered(bmp, float(button.x), float(button.y + (captureButton ? 1 : 0)),
                                   float(button.width), float(button.height), 1.0f, line);
    handler.Render(c, on);
}

} // namespace ostra
