/*
 * Declares a numeric field that joins two stepping buttons to an embedded text box handler. The
 * handler holds the text being typed and val holds the number; the text box methods carry one over
 * to the other.
 */
#pragma once
// A number between a minimum and a maximum, with minus and plus buttons that
// repeat and accelerate while held, the mouse wheel, and typed entry.
#include <array>

#include "controls/Control.h"
#include "controls/text/TextBoxHandler.h"

namespace ostra {

class StringFormatter;

class NumericUpDown : public Control {
public:
    using ValueChangedDelegate = Event<Control*, float>;

    NumericUpDown(const ControlContext& ctx, float value, float minVal, float maxVal, float increment,
                  const StringFormatter* format = nullptr);

    ValueChangedDelegate ValueChanged;

    float Value() const { return val; }
    void SetValue(float value);
    float Minimum() const { return min; }
    void SetMinimum(float value);
    float Maximum() const { return max; }
    void SetMaximum(float value);
    // Returns false and leaves the value as it was when the text does not parse.
    bool GetValueFromTextBox();
    void SetTextBoxFromValue();
    void GetSetTextBoxValue();
    // Index 0 is the minus button at the left; any other index gives the plus button at the right.
    Rectangle GetButtonRect(int idx) const;
    int IsPointInButton(int x, int y) const;
    TextBoxHandler& Handler() { return handler; }
    // The held button, 0 for minus or 1 for plus, and -1 while none is held.
    int CaptureButton() const { return captureButton; }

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
    void OnMouseWheel(PointerEventArgs& e) override;
    void OnKeyDown(KeyEventArgs& e) override;
    void OnLostKeyboardFocus(bool tab) override;
    void OnAcquiredKeyboardFocus(bool tab) override;

private:
    void UpdateHandlerRectangle();
    void PressButton(int button);
    float ClampToRange(float value) const;

    // Kept as a pointer and not owned, so a formatter passed in must outlive the control.
    const StringFormatter* formatter;
    TextBoxHandler handler;
    float val;
    float min;
    float max;
    float inc;
    std::array<TextureAtlasRef, 2> bmp;
    // Seconds the current button has been held; PressButton resets it and Tick works out the
    // repeats from it.
    float numericCaptureDuration = 0.0f;
    int captureButton = -1;
    // Tracked apart from captureButton, so a held button keeps repeating when the pointer moves
    // off it.
    int hoverButton = -1;
    int textBoxMarginX;
};

} // namespace ostra
