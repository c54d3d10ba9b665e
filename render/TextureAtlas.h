#pragma once
// One texture holding many images of one size class, found by name. The
// names are sorted, so a lookup is a binary search.
#include <string>
#include <string_view>
#include <vector>

#include "render/Texture.h"
#include "render/types/Rectangle.h"

namespace ostra {

class TextureAtlas : public Texture {
public:
    TextureAtlas(GraphicsBase& g, int id, int atlasSizeX, int atlasSizeY, std::vector<std::string> names,
                 std::vector<Rectangle> rects, bool filter = false);

    // The element's index, or a negative number when the atlas lacks it.
    int GetElementIndex(std::string_view name) const;
    Point GetElementSize(int index) const;
    Rectangle GetElementRect(int index) const { return elementRects[size_t(index)]; }
    void GetElementUVs(int elementIndex, float& u0, float& v0, float& u1, float& v1) const;
    const std::vector<std::string>& ElementNames() const { return elementNames; }

private:
    std::vector<std::string> elementNames;
    std::vector<Rectangle> elementRects;
};

} // namespace ostra
