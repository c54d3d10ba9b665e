/*
 * Declares a Control whose text, caret and selection live in an embedded TextBoxHandler, so the
 * accessors for them forward instead of keeping copies. The foreground colour is held both here,
 * for the border, and in the handler, for the text, and SetForeColor updates the two together.
 */
#pragma once
// A plain single-line text entry around the shared editing engine.
#include <string>

#include "controls/Control.h"
#include "controls/text/TextBoxHandler.h"

namespace ostra {

class TextBox : public Control {
public:
    using TextChangedDelegate = Event<Control*>;

    TextBox(const ControlContext& ctx, const std::string& text, int maxLen = 0);

    TextChangedDelegate TextChanged;

    std::string Text() const { return handler.Text(); }
    // Moves the caret to the start and raises TextChanged even if value equals the current text,
    // so a listener that calls this needs its own guard against recursion.
    void SetText(const std::string& value) { handler.SetText(value); }
    // Stored only: prompts are not shown on this platform.
    const std::string& Prompt() const { return prompt; }
    void SetPrompt(const std::string& value) { prompt = value; }
    Color ForeColor() const { return foreColor; }
    void SetForeColor(Color value);
    Color BackColor() const { return backColor; }
    // The handler knows nothing of the background, so the change marks this control dirty
    // directly.
    void SetBackColor(Color value) { SetAndMarkDirty(backColor, value); }
    void SelectAll() { handler.SelectAll(); }
    TextBoxHandler& Handler() { return handler; }

    void Tick(float delta) override;
    void GetCursor(Point windowPos, CursorHandle& cursor) override;
    void OnRender(GraphicsBase& g) override;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnMouseDoubleClick(PointerEventArgs& e) override;
    void OnResize(ResizeEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnKeyDown(KeyEventArgs& e) override;
    void OnLostKeyboardFocus(bool tab) override;
    void OnAcquiredKeyboardFocus(bool tab) override;

public:
    void OnChar(CharEventArgs& e) override;

private:
    std::string prompt;
    Color foreColor;
    Color backColor;
    int innerMargin;
    TextBoxHandler handler;
};

} // namespace ostra
