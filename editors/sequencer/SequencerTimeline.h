#pragma once
// The bar ruler above the arrangement: bar shades and numbers, time
// signatures, the loop point, the time selection and the play head. For
// now it draws and passes its wheel to the viewport's zoom.
#include <cstdint>

#include "controls/ClippedControl.h"
#include "editors/sequencer/Sequencer.h"

namespace ostra {

class Sequencer::Timeline : public ClippedControl {
public:
    Timeline(const ControlContext& ctx, Sequencer& sequencer);

    bool IsDraggingPlayhead() const { return false; }
    int32_t PlayheadDragTick() const { return playheadDragTick; }

    void OnRender(GraphicsBase& g) override;

protected:
    void OnMouseWheel(PointerEventArgs& e) override;

private:
    Sequencer& sequencer;
    int32_t playheadDragTick = 0;
};

} // namespace ostra
