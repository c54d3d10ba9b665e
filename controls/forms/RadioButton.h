#pragma once
// A label with a round mark; checking one unchecks its sibling radio
// buttons in the same parent.
#include <string>

#include "controls/widgets/Label.h"

namespace ostra {

class RadioButton : public Label {
public:
    RadioButton(const ControlContext& ctx, const std::string& txt, bool chk, bool multi);

    // The sender and the button's index among the radio buttons of its parent.
    Event<RadioButton*, int> RadioChanged;

    bool Checked() const { return check; }
    void SetChecked(bool value) { SetAndMarkDirty(check, value); }
    bool IsHovered() const { return hover; }
    void ToggleChecked();
    void OnRender(GraphicsBase& g) override;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnTouchClick(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnPointerLeave() override;

private:
    int IndexAmongSiblings() const;

    bool check;
    bool hover = false;
    float imageScale = 1.0f;
    int scaledRadioSize;
    TextureAtlasRef bmpRadioOff;
    TextureAtlasRef bmpRadioOn;
};

} // namespace ostra
