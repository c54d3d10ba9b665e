#pragma once
// Fades a clip layer out, switches a container at the midpoint and fades the
// layer back in, over a quarter second.
#include "controls/transitions/ControlTransition.h"

namespace ostra {

class Container;

class CrossDissolveTransition : public ControlTransition {
public:
    CrossDissolveTransition(TopContainer& cont, Container* ctrl, int layer, bool pop);

    void Start() override;
    bool Tick(float delta) override;
    void Render(GraphicsBase& g) override;
    float Timer() const { return timer; }

private:
    Container* control;
    int clipLayer;
    float timer = -1.0f;
    bool dialogPop;
};

} // namespace ostra
