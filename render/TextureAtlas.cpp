/*
 * Finds an image by name and turns its pixel rectangle into a size or texture coordinates. The
 * index from GetElementIndex keys the other lookups, so names and rectangles must be parallel
 * lists.
 */
#include "render/TextureAtlas.h"

#include <algorithm>

namespace ostra {

TextureAtlas::TextureAtlas(GraphicsBase& g, int id, int atlasSizeX, int atlasSizeY, std::vector<std::string> names,
                           std::vector<Rectangle> rects, bool filter)
    : Texture(g, id, atlasSizeX, atlasSizeY, true, filter), elementNames(std::move(names)),
      elementRects(std::move(rects))
{
    atlas = true;
}

int TextureAtlas::GetElementIndex(std::string_view name) const
{
    const auto it = std::lower_bound(elementNames.begin(), elementNames.end(), name,
                                     [](const std::string& a, std::string_view b) { return a < b; });
    // The search stops at the first name not less than the one sought, which can be the end or a
    // different name.
    if (it == elementNames.end() || *it != name)
        return -1;
    return int(it - elementNames.begin());
}

Point TextureAtlas::GetElementSize(int index) const
{
    const Rectangle& r = elementRects[size_t(index)];
    return Point(r.width, r.height);
}

void TextureAtlas::GetElementUVs(int elementIndex, float& u0, float& v0, float& u1, float& v1) const
{
    // The index must be one that was found; the -1 of a failed lookup is not handled here.
    const Rectangle& r = elementRects[size_t(elementIndex)];
    const float w = float(size.x), h = float(size.y);
    // Pixel edges over the atlas size: x 64 and width 32 in an atlas 256 wide give u0 0.25 and u1
    // 0.375.
    u0 = float(r.x) / w;
    v0 = float(r.y) / h;
    u1 = float(r.x + r.width) / w;
    v1 = float(r.y + r.height) / h;
}

} // namespace ostra
