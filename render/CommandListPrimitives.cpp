// The atlas image operations: until images are drawn they record no
// geometry and only tell a listening recorder (headless tests) what was
// asked for.
#include "render/CommandList.h"
#include "render/PrimitiveRecorder.h"

namespace ostra {

void CommandList::DrawTextureAtlas(const TextureAtlasRef& image, float x, float y, float scale, Color tint)
{
    Notify(int(PrimitiveKind::DrawTextureAtlas), x, y, x + float(image.width) * scale,
           y + float(image.height) * scale, tint);
}

void CommandList::DrawTextureAtlasCentered(const TextureAtlasRef&, float x, float y, float width, float height,
                                           float, Color tint)
{
    Notify(int(PrimitiveKind::DrawTextureAtlas), x, y, x + width, y + height, tint);
}

} // namespace ostra
