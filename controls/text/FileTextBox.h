/*
 * Declares a Control that owns its TextBoxHandler by value and passes Text, SetText and typed
 * characters straight to it, while its own state covers the button. The two flags choose how the
 * button is drawn, and captureButton also decides which part receives a pointer release.
 */
#pragma once
// A text entry with a folder button at its right end; the button's click
// lets the owner open a file or folder chooser.
#include <string>

#include "controls/Control.h"
#include "controls/text/TextBoxHandler.h"

namespace ostra {

class FileTextBox : public Control {
public:
    using ClickDelegate = Event<Control*>;

    // A maxLength of 0 means no limit; a positive one counts UTF-16 code units, so a character
    // beyond U+FFFF uses two.
    FileTextBox(const ControlContext& ctx, const std::string& txt, int maxLength = 0);

    ClickDelegate Click;

    std::string Text() const { return handler.Text(); }
    void SetText(const std::string& value) { handler.SetText(value); }
    // Reaches what this class does not wrap, such as the TextChanged event.
    TextBoxHandler& Handler() { return handler; }
    Rectangle ButtonRectangle() const;

    void Tick(float delta) override;
    void GetCursor(Point windowPos, CursorHandle& cursor) override;
    void OnRender(GraphicsBase& g) override;
    void OnChar(CharEventArgs& e) override { handler.Char(e); }

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnMouseDoubleClick(PointerEventArgs& e) override;
    void OnResize(ResizeEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnPointerLeave() override;
    void OnKeyDown(KeyEventArgs& e) override;
    void OnLostKeyboardFocus(bool tab) override;
    void OnAcquiredKeyboardFocus(bool tab) override;

private:
    bool IsPointInButton(Point p) const;

    TextureAtlasRef bmp;
    bool hoverButton = false;
    bool captureButton = false;
    int buttonWidth;
    int innerMargin;
    TextBoxHandler handler;
};

} // namespace ostra
