#pragma once
// A plain 32-bit pixel array, rows from the top. A pixel is alpha in bits 24
// to 31 and green in bits 8 to 15; red and blue take bits 16 to 23 and 0 to 7
// in the order the loader chose.
#include <cstdint>
#include <vector>

namespace ostra {

class SimpleBitmap {
public:
    SimpleBitmap(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    std::vector<uint32_t>& Data() { return data; }
    const std::vector<uint32_t>& Data() const { return data; }

    // Reads past the right or bottom edge repeat the edge pixel.
    uint32_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t pixel);

    // Bilinear scaling, each 8-bit channel on its own (no alpha premultiply).
    static SimpleBitmap Resize(const SimpleBitmap& source, int newWidth, int newHeight);

private:
    int width;
    int height;
    std::vector<uint32_t> data;
};

} // namespace ostra
