/*
 * Forwards to the atlas with the stored element, so the reference must be valid.
 */
#include "render/TextureAtlasRef.h"

#include "render/TextureAtlas.h"

namespace ostra {

void TextureAtlasRef::GetElementUVs(float& u0, float& v0, float& u1, float& v1) const
{
    atlas->GetElementUVs(element, u0, v0, u1, v1);
}

} // namespace ostra
