#pragma once
// A plain coloured rectangle with a black outline (none when transparent).
#include "controls/ClippedControl.h"
#include "render/types/Color.h"

namespace ostra {

class Panel : public ClippedControl {
public:
    Panel(const ControlContext& ctx, Color color) : ClippedControl(ctx), color(color) {}

    Color GetColor() const { return color; }
    void SetColor(Color value) { SetAndMarkDirty(color.value, value.value); }
    void OnRender(GraphicsBase& g) override;

protected:
    Color color;
};

} // namespace ostra
