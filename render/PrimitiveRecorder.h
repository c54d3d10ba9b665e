#pragma once
// A listener the command lists and the renderer tell about every primitive,
// clip region and layer effect of a frame. Headless tests set one to see what
// the controls drew; the program leaves it unset.
#include <string_view>

#include "render/types/Color.h"
#include "render/types/RectangleF.h"

namespace ostra {

class CommandList;

enum class PrimitiveKind {
    FillRectangle,
    DrawRectangle,
    FillRoundedRectangle,
    FillAndDrawRoundedRectangle,
    FillClipRegion,
    FillCircle,
    DrawLine,
    DrawText,
    DrawTextureAtlas,
};

enum class LayerEffect { Shadow, Blur, Alpha };

class PrimitiveRecorder {
public:
    virtual ~PrimitiveRecorder() = default;
    // rect is in the list's current (translated) coordinates, before the
    // transform; the recorder applies the list's transform itself.
    virtual void OnPrimitive(CommandList& list, PrimitiveKind kind, RectangleF rect, Color color,
                             std::string_view text) = 0;
    virtual void OnPushClipRegion(RectangleF rect, float alpha, int layer) = 0;
    virtual void OnPopClipRegion() = 0;
    virtual void OnLayerEffect(LayerEffect effect, int layer, float amount) = 0;
};

} // namespace ostra
