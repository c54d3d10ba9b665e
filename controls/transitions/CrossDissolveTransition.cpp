/*
 * Runs a fade whose timer falls from 1 to 0 at four units a second, so it lasts 0.25 seconds.
 * Start arms the timer, Tick lowers it and switches a dialog as it crosses 0.5, and Render turns
 * the distance from 0.5 into the layer's alpha.
 */
#include "controls/transitions/CrossDissolveTransition.h"

#include <algorithm>
#include <cmath>

#include "controls/dialogs/Dialog.h"
#include "controls/window/TopContainer.h"
#include "render/GraphicsBase.h"

namespace ostra {

CrossDissolveTransition::CrossDissolveTransition(TopContainer& cont, Container* ctrl, int layer, bool pop)
    : ControlTransition(cont), control(ctrl), clipLayer(layer), dialogPop(pop)
{
    // A dialog being opened stays hidden until the midpoint; one being popped stays visible until
    // then.
    if (auto* dialog = dynamic_cast<Dialog*>(control))
        dialog->SetVisible(pop);
}

void CrossDissolveTransition::Start()
{
    ControlTransition::Start();
    timer = 1.0f;
}

bool CrossDissolveTransition::Tick(float delta)
{
    const float previous = timer;
    timer = std::max(0.0f, timer - 4.0f * delta);
    // Testing both sides of 0.5 makes the switch happen once, even when a long frame jumps from
    // 0.9 to 0.
    if (previous > 0.5f && timer <= 0.5f) {
        if (auto* dialog = dynamic_cast<Dialog*>(control)) {
            if (dialogPop) {
                dialog->SetVisible(false);
                container->RemoveControl(dialog);
            } else {
                dialog->SetVisible(true);
            }
            container->UpdateLayout(true);
        }
    }
    return timer <= 0.0f;
}

// The layer fades out to nothing at the switch and back in, eased.
void CrossDissolveTransition::Render(GraphicsBase& g)
{
    const float x = std::abs(timer - 0.5f) * 2.0f;
    const float a = x * x;
    if (a < 1.0f)
        g.SetLayerAlpha(clipLayer, a);
}

} // namespace ostra
