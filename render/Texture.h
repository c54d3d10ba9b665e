#pragma once
// A GL texture as command lists and controls pass it around. A record that
// owns its texture deletes it on Dispose; its id is -1 afterwards.
#include <cstddef>

#include "render/types/Point.h"

namespace ostra {

class GraphicsBase;

class Texture {
public:
    Texture(GraphicsBase& g, int id, int width, int height, bool disp = true, bool filter = false);
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Id() const { return id; }
    Point Size() const { return size; }
    bool Filtering() const { return filter; }
    bool IsAtlas() const { return atlas; }
    virtual size_t GetHashCode() const { return size_t(id); }

    void Dispose();

protected:
    int id;
    Point size;
    bool dispose;
    bool filter;
    bool atlas = false;
    GraphicsBase* graphics;
};

} // namespace ostra
