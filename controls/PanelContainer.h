#pragma once
// A container with a fill colour (0 fills nothing) and an optional black border.
#include "controls/Container.h"
#include "render/types/Color.h"

namespace ostra {

class PanelContainer : public Container {
public:
    PanelContainer(const ControlContext& ctx, Color color, bool border)
        : Container(ctx), color(color), border(border)
    {
    }

    Color GetColor() const { return color; }
    void SetColor(Color value) { SetAndMarkDirty(color.value, value.value); }
    bool Border() const { return border; }
    void SetBorder(bool value) { SetAndMarkDirty(border, value); }
    void OnRender(GraphicsBase& g) override;

protected:
    Color color;
    bool border;
};

} // namespace ostra
