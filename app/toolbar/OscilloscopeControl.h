#pragma once
// The toolbar's small oscilloscope: the latest trace of whichever player
// feeds the display, and the audio engine's load.
#include "controls/Control.h"

namespace ostra {

class OscilloscopeControl : public Control {
public:
    explicit OscilloscopeControl(const ControlContext& ctx);
    void OnRender(GraphicsBase& g) override;

private:
    int cornerRadius;
};

} // namespace ostra
