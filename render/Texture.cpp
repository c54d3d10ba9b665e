/*
 * Fills in a texture record and, on an explicit Dispose, deletes the texture through its graphics
 * object if the record owns it.
 */
#include "render/Texture.h"

#include "render/GraphicsBase.h"

namespace ostra {

Texture::Texture(GraphicsBase& g, int id, int width, int height, bool disp, bool filter)
    : id(id), size(width, height), dispose(disp), filter(filter), graphics(&g)
{
}

void Texture::Dispose()
{
    if (dispose && id > 0)
        graphics->DeleteTexture(id);
    // A second Dispose then deletes nothing, since id > 0 fails.
    id = -1;
}

} // namespace ostra
