/*
 * Drives a container's shadow, blur and alpha from one timer that falls from 1 to 0. Start makes
 * the container visible, Tick applies the effects its flags select, and a reverse run ends by
 * hiding the container and dropping the pointer to it.
 */
#include "controls/transitions/ShowTransition.h"

#include <algorithm>

#include "controls/Container.h"
#include "controls/window/TopContainer.h"

namespace ostra {

void ShowTransition::Start()
{
    ControlTransition::Start();
    timer = 1.0f;
    if (control)
        control->SetVisible(true);
}

// Linear in time; a finished show leaves shadow 0.5 and blur 1 on the layer.
bool ShowTransition::Tick(float delta)
{
    timer = std::max(0.0f, timer - delta * timeScale);
    const bool reverse = (flags & ShowTransitionReverse) != 0;
    // With the timer at 0.75 a show is at 0.25 and a hide at 0.75, so hiding plays the same ramp
    // backwards.
    const float amount = reverse ? timer : 1.0f - timer;
    if (!control)
        return timer == 0.0f;
    if (!Ticking.Empty())
        Ticking.Raise(control, amount);
    if (flags & ShowTransitionCastShadow)
        control->SetLayerShadow(amount * 0.5f);
    if (flags & ShowTransitionBlurBackground)
        control->SetLayerBlur(amount);
    if (flags & ShowTransitionFade)
        control->SetClipRegionAlpha(amount);
    if (reverse && timer == 0.0f) {
        if (flags & ShowTransitionRemoveWhenDone)
            container->RemoveControl(control);
        control->SetLayerBlur(0.0f);
        control->SetLayerShadow(0.0f);
        control->SetClipRegionAlpha(1.0f);
        control->SetVisible(false);
        control = nullptr;
    }
    return timer == 0.0f;
}

} // namespace ostra
