/*
 * The setters here pass through the SetAndMarkDirty helpers, so a state change and its redraw
 * request stay together, while the sizes are private and derived from the height.
 */
#pragma once
// A switch-shaped toggle with a text beside it; only the switch toggles.
#include <string>

#include "controls/Control.h"

namespace ostra {

class CheckBox : public Control {
public:
    CheckBox(const ControlContext& ctx, bool checked, const std::string& text);

    // Raised with the control and its new state, whether the change came from the user or from
    // SetChecked.
    Event<CheckBox*, bool> CheckedChanged;

    bool Checked() const { return check; }
    void SetChecked(bool value);
    const std::string& Text() const { return text; }
    void SetText(const std::string& value) { SetAndMarkDirtyString(text, value); }
    bool RightSideText() const { return rightSideText; }
    void SetRightSideText(bool value) { SetAndMarkDirty(rightSideText, value); }
    bool IsHovered() const { return hover; }
    int CheckInnerSize() const { return checkInnerSize; }

    void ResizeToCheckboxSize();
    Rectangle GetCheckBoxRect() const;
    bool IsPointInCheckBox(int x, int y) const;
    void OnRender(GraphicsBase& g) override;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnPointerLeave() override;
    void OnTouchClick(PointerEventArgs& e) override;
    void OnResize(ResizeEventArgs& e) override;

private:
    void UpdateCheckSize();
    void Toggle();

    std::string text;
    bool check;
    bool hover = false;
    // False puts the text at the left edge and the switch at the right; true swaps them.
    bool rightSideText = false;
    int margin;
    // These three are results of UpdateCheckSize; a value written elsewhere is lost at the next
    // resize.
    int checkSizeX = 0;
    int checkSizeY = 0;
    int checkInnerSize = 0;
};

} // namespace ostra
