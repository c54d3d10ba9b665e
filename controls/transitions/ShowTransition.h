#pragma once
// Shows or hides a dialog over 1 / speed seconds, fading in its shadow, the
// blur beneath it and its alpha as its flags ask.
#include "controls/dialogs/DialogFlags.h"
#include "controls/transitions/ControlTransition.h"
#include "model/base/Event.h"

namespace ostra {

class Container;

class ShowTransition : public ControlTransition {
public:
    ShowTransition(TopContainer& cont, Container* ctrl, ShowTransitionFlags f, float speed)
        : ControlTransition(cont), control(ctrl), flags(f), timeScale(speed)
    {
    }

    bool IsCrossDissolve() const override { return false; }
    void Start() override;
    bool Tick(float delta) override;
    Container* Control() const { return control; }
    ShowTransitionFlags Flags() const { return flags; }
    float Timer() const { return timer; }

    Event<Container*, float> Ticking;

private:
    Container* control;
    ShowTransitionFlags flags;
    float timer = -1.0f;
    float timeScale;
};

} // namespace ostra
