/*
 * A label with a radio mark in front of it. The container is the group: checking one button
 * unchecks the other radio buttons among the same controls, then raises RadioChanged with its
 * position. Two independent groups therefore need two containers.
 */
#include "controls/forms/RadioButton.h"

#include <cmath>

#include "controls/Container.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

RadioButton::RadioButton(const ControlContext& ctx, const std::string& txt, bool chk, bool multi)
    : Label(ctx, txt, multi), check(chk)
{
    bmpRadioOff = Graphics().GetTextureAtlasRef("RadioButtonOff");
    bmpRadioOn = Graphics().GetTextureAtlasRef("RadioButtonOn");
    height = Dpi().ScaleForWindow(24);
    scaledRadioSize = int(std::nearbyint(float(bmpRadioOn.Width()) * imageScale));
    // Moves the text right to clear the mark and a small gap.
    labelOffsetX = scaledRadioSize + Dpi().ScaleForWindow(4);
}

void RadioButton::ToggleChecked()
{
    // Clicking a checked button does nothing, so a click cannot leave the group empty.
    if (check)
        return;
    SetAndMarkDirty(check, true);
    if (container)
        for (Control* c : container->Controls())
            if (auto* other = dynamic_cast<RadioButton*>(c); other && other != this)
                other->SetChecked(false);
    if (!RadioChanged.Empty())
        RadioChanged.Raise(this, IndexAmongSiblings());
}

// Counts radio buttons only: after a plain label and one radio button, the next has index 1.
int RadioButton::IndexAmongSiblings() const
{
    if (!container)
        return 0;
    int index = 0;
    for (const Control* c : container->Controls()) {
        if (c == this)
            return index;
        if (dynamic_cast<const RadioButton*>(c))
            index++;
    }
    return index;
}

void RadioButton::OnPointerDown(PointerEventArgs& e)
{
    // Touch waits for OnTouchClick instead of acting on the press.
    if (!e.IsTouchEvent())
        ToggleChecked();
}

void RadioButton::OnTouchClick(PointerEventArgs&) { ToggleChecked(); }
void RadioButton::OnPointerMove(PointerEventArgs&) { SetAndMarkDirty(hover, true); }
void RadioButton::OnPointerLeave() { SetAndMarkDirty(hover, false); }

void RadioButton::OnRender(GraphicsBase& g)
{
    Label::OnRender(g);
    g.DefaultCommandList().DrawTextureAtlas(check ? bmpRadioOn : bmpRadioOff, 0.0f,
                                            float((height - scaledRadioSize) / 2), imageScale,
                                            Theme::LightGreyColor1);
}

} // namespace ostra
