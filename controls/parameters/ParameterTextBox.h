/*
 * Declares a text parameter that reads and writes its string through callbacks and embeds an
 * editor for the time of typing. StartEditText and StopEditText enclose an edit, and input
 * overrides feed the editor in between.
 */
#pragma once
// A string parameter edited in place: double click or Tab starts editing,
// Enter or Tab out accepts, Escape or a click elsewhere restores the text.
#include <functional>

#include "controls/parameters/ParameterControlBase.h"
#include "controls/text/TextBoxHandler.h"

namespace ostra {

class ParameterTextBox : public ParameterControlBase {
public:
    static LocalizedString EditTextTooltip;

    ParameterTextBox(const ControlContext& ctx, std::string caption, const std::string& text);

    // May stay unset, in which case the value reads as an empty string.
    std::function<std::string(ParameterTextBox*)> GetValue;
    // Called inside a transaction, and also when the accepted text equals the old one.
    std::function<void(ParameterTextBox*, const std::string&)> ValueChanged;

    bool Monospace() const { return monospace; }
    void SetMonospace(bool value);
    bool IsEditing() const { return handler.Focused(); }
    TextBoxHandler& Editor() { return handler; }
    std::string GetValueInternal() const;
    void SetValueWithTransaction(const std::string& text);
    void UpdateTooltip();
    void StartEditText();
    // Does nothing unless an edit is running, so repeated calls are harmless.
    void StopEditText(bool accept);

    void Tick(float delta) override;
    void OnRender(GraphicsBase& g) override;
    void OnChar(CharEventArgs& e) override;

protected:
    void OnMouseDoubleClick(PointerEventArgs& e) override;
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    // Deliberately empty: a tap has no effect, not even that of the base class.
    void OnTouchClick(PointerEventArgs&) override {}
    void OnKeyDown(KeyEventArgs& e) override;
    void OnAcquiredKeyboardFocus(bool tab) override;
    void OnLostKeyboardFocus(bool tab) override;
    void OnResize(ResizeEventArgs& e) override;
    void OnRemovingFromWindow() override;
    void AccentColorChanged() override;

private:
    int32_t textSideMarginX;
    bool monospace = false;
    TextBoxHandler handler;
};

} // namespace ostra
